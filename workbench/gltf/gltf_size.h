// Sizes, counts, offsets and ends worked out from a file's numbers. Every
// step is checked: a result beyond 64 bits is no size at all, and the
// refusal names what overflowed, e.g. "accessor 3: count x components
// overflows". Private to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace jolvent::workbench::gltf {

// Sizes become allocations and pointer offsets as they are.
static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "a 64-bit target");

class Size {
public:
  // A number of the file's (or one of the reader's own), named as a refusal
  // would name it.
  Size(std::uint64_t value, std::string name) : value_(value), name_(std::move(name)) {}

  // Once a step overflows, the size stays overflowed and keeps the name of
  // the step that did.
  Size times(const Size& factor) const {
    if (overflows_ || factor.overflows_) return overflowed(factor);
    Size result(0, name_ + " x " + factor.name_);
    result.overflows_ = __builtin_mul_overflow(value_, factor.value_, &result.value_);
    return result;
  }
  Size plus(const Size& term) const {
    if (overflows_ || term.overflows_) return overflowed(term);
    Size result(0, name_ + " + " + term.name_);
    result.overflows_ = __builtin_add_overflow(value_, term.value_, &result.value_);
    return result;
  }

  bool overflows() const { return overflows_; }
  // The size; only when it does not overflow.
  std::uint64_t value() const { return overflows_ ? 0 : value_; }
  // What overflowed, e.g. "count x components overflows", and the same for
  // the object named.
  std::string overflow() const { return name_ + " overflows"; }
  std::string refusal(const std::string& object) const {
    return object + ": " + overflow();
  }

private:
  Size overflowed(const Size& other) const { return overflows_ ? *this : other; }

  std::uint64_t value_ = 0;
  std::string name_;
  bool overflows_ = false;
};

}  // namespace jolvent::workbench::gltf
