#include "panel/value_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jolvent {

namespace {

// Below this magnitude a float in millionths is an integer below 2^53, so
// "%6f" is written exactly in integer arithmetic; printf's own conversion
// costs some two thousand instructions, more than the rest of a slider
// message. Larger values, infinities and NaNs still go to printf.
constexpr float kExactBelow = 8589934592.0F;  // 2^33
constexpr std::uint64_t kMillion = 1000000;

// value's magnitude in millionths, rounded as printf rounds: to the nearest,
// a tie to the even one.
std::uint64_t millionths(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int exponentBits = static_cast<int>((bits >> 23U) & 0xFFU);
  std::uint64_t mantissa = bits & 0x7FFFFFU;
  int exponent = -149;  // subnormal
  if (exponentBits != 0) {
    mantissa |= 0x800000U;
    exponent = exponentBits - 150;
  }
  // |value| is mantissa * 2^exponent.
  if (exponent >= 0) return (mantissa << exponent) * kMillion;
  const int shift = -exponent;
  const std::uint64_t scaled = mantissa * kMillion;  // below 2^44
  if (shift > 44) return 0;                          // below half a millionth
  const std::uint64_t whole = scaled >> shift;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return rest > half || (rest == half && (whole & 1U) != 0) ? whole + 1 : whole;
}

void writeExactly(float value, char* out) {
  const std::uint64_t total = millionths(value);
  if (std::signbit(value)) *out++ = '-';
  char digits[20];
  int count = 0;
  std::uint64_t whole = total / kMillion;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (count > 0) *out++ = digits[--count];
  *out++ = '.';
  auto fraction = static_cast<std::uint32_t>(total % kMillion);
  for (int i = 5; i >= 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out[6] = '\0';
}

}  // namespace

NumberText boxText(float value) {
  NumberText result;
  if (std::fabs(value) < kExactBelow) {
    writeExactly(value, result.text);
  } else {
    std::snprintf(result.text, sizeof result.text, "%6f", static_cast<double>(value));
  }
  return result;
}

NumberText labelText(float value) {
  NumberText result;
  std::snprintf(result.text, sizeof result.text, "%1.2f", static_cast<double>(value));
  return result;
}

bool isNumberText(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  if (std::strchr("0123456789-", text[0]) == nullptr) return false;
  for (const char* at = text + 1; *at != '\0'; ++at) {
    if (std::strchr("0123456789.", *at) == nullptr) return false;
  }
  return true;
}

float numberOfText(const char* text) {
  return static_cast<float>(std::atof(text));
}

}  // namespace jolvent
