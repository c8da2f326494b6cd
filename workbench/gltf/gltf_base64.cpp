/*
 * Encodes bytes as padded base64 and decodes it back. isBase64 checks the whole text first (a
 * length divisible by 4, only alphabet digits, '=' only in the last two places), so base64Decode
 * can read each four-character group without further checks, taking '=' as zero bits and dropping
 * one output byte per '='.
 */
#include "workbench/gltf/gltf_base64.h"

namespace jolvent::workbench::gltf {

namespace {

constexpr char kDigits[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's six-bit value, the inverse of kDigits; -1 for '=' and anything else.
int digitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64Encode(const std::uint8_t* bytes, std::size_t length) {
  std::string text;
  // Every started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((length + 2) / 3 * 4);
  for (std::size_t i = 0; i < length; i += 3) {
    const std::size_t left = length - i;
    // A last group of one or two bytes reads its missing bytes as zero, and their characters
    // become '='.
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 |
                                (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0U) |
                                (left > 2 ? std::uint32_t{bytes[i + 2]} : 0U);
    text.push_back(kDigits[group >> 18 & 63]);
    text.push_back(kDigits[group >> 12 & 63]);
    text.push_back(left > 1 ? kDigits[group >> 6 & 63] : '=');
    text.push_back(left > 2 ? kDigits[group & 63] : '=');
  }
  return text;
}

bool base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
  if (!isBase64(text)) return false;
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const int value = digitValue(text[i + j]);
      // Only '=' can be negative once isBase64 passed: "QQ==" gives group 0x410000, padding 2, and
      // the single byte 0x41.
      if (value < 0) ++padding;
      group = group << 6 | static_cast<std::uint32_t>(value < 0 ? 0 : value);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return true;
}

bool isBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // Padding only at the very end.
      if (i + 2 < text.size()) return false;
      ++padding;
      continue;
    }
    // A digit after an '=' fails, so "AB=C" is refused.
    if (digitValue(c) < 0 || padding != 0) return false;
  }
  return padding <= 2;
}

}  // namespace jolvent::workbench::gltf
