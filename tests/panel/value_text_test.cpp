#include "panel/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace jolvent {
namespace {

TEST(ValueText, BoxesShowSixDecimalsAndLabelsTwo) {
  const struct {
    float value;
    const char* box;
    const char* label;
  } cases[] = {
      {12.5F, "12.500000", "12.50"},
      {0.0F, "0.000000", "0.00"},
      {-0.0F, "-0.000000", "-0.00"},
      {-180.0F, "-180.000000", "-180.00"},
      {0.1F, "0.100000", "0.10"},
      {1e30F, "1000000015047466219876688855040.000000",
       "1000000015047466219876688855040.00"},
  };
  for (const auto& entry : cases) {
    EXPECT_STREQ(boxText(entry.value).text, entry.box);
    EXPECT_STREQ(labelText(entry.value).text, entry.label);
  }
  // The widest float still fits the buffer.
  EXPECT_EQ(std::string(boxText(-std::numeric_limits<float>::max()).text).size(), 47U);
}

std::string printed(float value) {
  char text[kNumberTextSize];
  std::snprintf(text, sizeof text, "%6f", static_cast<double>(value));
  return text;
}

// The box texts are written without printf below 2^33; they must be the
// same texts printf writes, rounding included.
TEST(ValueText, BoxesShowWhatPrintfWrites) {
  const float cases[] = {
      // Ties between two millionths (odd multiples of 1/128) go to the even one.
      0.0078125F, 0.0234375F, -0.0078125F, 1.0078125F, 359.9921875F, 12345.0078125F,
      // Next to a tie, and values that round up to the next whole number.
      0.007812501F, 0.0078124995F, 0.9999995F, 0.99999994F, 179.9999999F, -0.9999996F,
      // Below half a millionth, signed; the smallest floats.
      4.9e-7F, 5.1e-7F, -1e-9F, 1e-45F, -1e-45F, std::numeric_limits<float>::min(),
      // Around 2^33, where printf takes over.
      8589933568.0F, 8589934592.0F, -8589933568.0F, 4294967296.0F, 16777217.0F,
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()};
  for (float value : cases) EXPECT_EQ(boxText(value).text, printed(value)) << value;
  // Floats of every exponent, both signs.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 65521) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(boxText(value).text, printed(value)) << std::hexfloat << value;
  }
  // Every step of an angle slider's box, in hundredths and thousandths.
  for (int step = -360000; step <= 360000; step += 7) {
    const float value = static_cast<float>(step) / 1000.0F;
    ASSERT_EQ(boxText(value).text, printed(value)) << value;
  }
}

TEST(ValueText, ANumberStartsWithADigitOrMinusAndGoesOnWithDigitsAndPoints) {
  const struct {
    const char* text;
    bool number;
    float value;
  } cases[] = {
      {"200", true, 200.0F},
      {"-", true, 0.0F},
      {"1.2.3", true, 1.2F},
      {"-.5", true, -0.5F},
      {"0012", true, 12.0F},
      {"90.", true, 90.0F},
      {"", false, 0},
      {"a", false, 0},
      {"+5", false, 0},
      {".5", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"1e3", false, 0},
      {"--1", false, 0},
      {"1-2", false, 0},
      // Code page 932 digits are not digits.
      {"\x82\x4f", false, 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(isNumberText(entry.text), entry.number);
    if (entry.number) {
      EXPECT_EQ(numberOfText(entry.text), entry.value);
    }
  }
  EXPECT_FALSE(isNumberText(nullptr));
}

}  // namespace
}  // namespace jolvent
