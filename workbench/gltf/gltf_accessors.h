// Reading a container's accessors as numbers, and adding accessors of the
// workbench's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

struct AccessorValues {
  std::size_t count = 0;  // elements
  int components = 0;     // numbers an element
  // Exactly count × components numbers: floats as they are, normalized
  // integers mapped to 0..1 or -1..1, other integers as their values.
  std::vector<float> values;
  bool wholeNumbers = false;  // of an integer type, not normalized
};

// The most numbers an accessor without a buffer view may ask for: 64 MB of
// zeros.
inline constexpr std::uint64_t kMostZeros = std::uint64_t{1} << 24;

// What an accessor decodes to, its sizes checked.
struct AccessorSize {
  std::uint64_t count = 0;    // elements
  int components = 0;         // numbers an element
  std::uint64_t numbers = 0;  // count × components
};

// "" and the accessor's size, or what is wrong with it, without reading any
// of its bytes: every size, offset and end it gives is checked against its
// buffer views and buffers.
std::string accessorSize(const Container& container, const Json& index,
                         AccessorSize& out);

// "" and the values, or what is wrong with the accessor (named by index).
// Checked before anything is allocated, as accessorSize: an accessor can
// ask for no more than its buffer view holds.
std::string readAccessor(const Container& container, const Json& index,
                         AccessorValues& out);

// An accessor of whole numbers (indices, joint numbers) as unsigned values.
std::string readIntegers(const Container& container, const Json& index,
                         std::vector<std::uint32_t>& out, int& components);
// The same of values already read from the accessor index.
std::string wholeNumbersOf(const AccessorValues& values, const Json& index,
                           std::vector<std::uint32_t>& out);

// What an accessor holds: per-vertex attributes, whose buffer views say so,
// or anything else (matrices, key times and values).
enum class AccessorUse { vertices, other };

// Adds a float accessor of values, components a number, with its bounds, in
// a buffer view of its own at the end of the last buffer; answers its index.
// A name, when given, marks it.
std::size_t addFloatAccessor(Container& container, const std::vector<float>& values,
                             const char* type, int components, AccessorUse use,
                             const char* name = nullptr);
// Adds a VEC4 accessor of unsigned 16-bit joint numbers (a skin's JOINTS_0).
std::size_t addJointAccessor(Container& container,
                             const std::vector<std::uint16_t>& joints);
// Adds an accessor of unsigned 32-bit indices for a primitive.
std::size_t addIndexAccessor(Container& container,
                             const std::vector<std::uint32_t>& indices);

}  // namespace jolvent::workbench::gltf
