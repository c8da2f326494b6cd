// The numbers of a document's accessors as one open uses them: each accessor
// decoded once and shared by every use, and every byte the open decodes or
// makes of them counted against one cap. Private to the library.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_size.h"

namespace jolvent::workbench::gltf {

// The most bytes one document's data may take once decoded: the accessors'
// numbers and what the reader makes of them (positions, triangles, weights).
// A file of a few hundred bytes can ask for any amount; beyond this it is
// refused with the number, before the bytes are allocated.
inline constexpr std::uint64_t kMostDecodedBytes = std::uint64_t{1} << 30;

// A document whose decoded data would take more than its cap; what() says
// how much.
class TooMuchData : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class DecodedData {
public:
  using Values = std::shared_ptr<const AccessorValues>;

  // The container outlives this; most is the cap (a test's may be smaller).
  explicit DecodedData(const Container& container,
                       std::uint64_t most = kMostDecodedBytes);

  const Container& container() const { return container_; }

  // "" and the accessor's values, decoded at its first use and shared by
  // every later one, or why it cannot be read (as readAccessor). Throws
  // TooMuchData when its numbers would pass the cap.
  std::string accessor(const Json& index, Values& out);
  // Counts the accessor's numbers before anything is decoded, once however
  // often it is claimed; answers its element count (0 when it cannot be
  // read). Throws TooMuchData as accessor does.
  std::uint64_t claim(const Json& index);
  // Counts bytes about to be made of decoded data; throws TooMuchData
  // beyond the cap.
  void charge(const Size& bytes);

  // What has been counted so far.
  std::uint64_t bytes() const { return bytes_; }

private:
  struct Entry {
    bool charged = false;
    bool decoded = false;
    std::string problem;
    Values values;
  };
  // The entry of a valid accessor index, or null.
  Entry* entryOf(const Json& index);

  const Container& container_;
  std::uint64_t most_;
  std::uint64_t bytes_ = 0;
  std::map<std::uint64_t, Entry> entries_;  // by accessor index
};

}  // namespace jolvent::workbench::gltf
