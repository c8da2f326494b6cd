// The fuzzer's bytes read as the choices of one run: numbers, picks from a
// list and texts, in the order a target asks for them. Past the end every
// read answers zero or empty, so any input is a whole run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace jolvent::fuzz {

class FuzzedInput {
public:
  FuzzedInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return next_ >= size_; }

  std::uint8_t byte() { return empty() ? 0 : data_[next_++]; }
  bool flag() { return (byte() & 1U) != 0; }
  // 0 .. count - 1.
  std::size_t pick(std::size_t count) { return count == 0 ? 0 : byte() % count; }

  std::uint32_t word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
  }
  // Any bit pattern: NaNs, infinities and denormals included.
  float anyFloat() {
    const std::uint32_t bits = word();
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // Up to limit bytes, as many as the next byte says.
  std::vector<std::uint8_t> bytes(std::size_t limit) {
    const std::size_t count = std::min<std::size_t>(byte(), limit);
    std::vector<std::uint8_t> out;
    while (out.size() < count && !empty()) out.push_back(byte());
    return out;
  }
  // A text of up to limit bytes, any byte but the terminating zero.
  std::string text(std::size_t limit) {
    std::string out;
    for (std::uint8_t b : bytes(limit)) {
      if (b != 0) out.push_back(static_cast<char>(b));
    }
    return out;
  }
  // Everything not read yet.
  std::vector<std::uint8_t> rest() {
    std::vector<std::uint8_t> out(data_ + next_, data_ + size_);
    next_ = size_;
    return out;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

}  // namespace jolvent::fuzz
