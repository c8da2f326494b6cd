/*
 * Decodes each accessor at most once per open and counts decoded bytes against one cap. entries_
 * is keyed by accessor index. claim charges an entry's numbers once, and accessor claims before
 * decoding, then caches either the values or the failure. charge adds other bytes made from the
 * data and throws TooMuchData before the total passes most_.
 */
#include "workbench/gltf/gltf_decoded.h"

#include "workbench/gltf/gltf_json.h"

namespace jolvent::workbench::gltf {

DecodedData::DecodedData(const Container& container, std::uint64_t most)
    : container_(container), most_(most) {}

DecodedData::Entry* DecodedData::entryOf(const Json& index) {
  if (!isIndexInto(index, arrayOf(container_.json, "accessors"))) return nullptr;
  // operator[] creates the entry on its first valid lookup.
  return &entries_[index.get<std::uint64_t>()];
}

std::uint64_t DecodedData::claim(const Json& index) {
  AccessorSize size;
  Entry* entry = entryOf(index);
  if (entry == nullptr || !accessorSize(container_, index, size).empty()) return 0;
  if (!entry->charged) {
    // With 4-byte floats, an accessor of 300 numbers is charged 1200 bytes.
    charge(Size(size.numbers, "numbers").times(Size(sizeof(float), "float size")));
    entry->charged = true;
  }
  return size.count;
}

std::string DecodedData::accessor(const Json& index, Values& out) {
  out = nullptr;
  Entry* entry = entryOf(index);
  if (entry == nullptr) {
    AccessorValues none;
    // An invalid index is still passed to readAccessor, only for its reason.
    return readAccessor(container_, index, none);
  }
  if (!entry->decoded) {
    claim(index);  // counted before anything is allocated
    auto values = std::make_shared<AccessorValues>();
    // A failure is kept too, so later uses get the same reason without reading again.
    entry->problem = readAccessor(container_, index, *values);
    if (entry->problem.empty()) entry->values = std::move(values);
    entry->decoded = true;
  }
  out = entry->values;
  return entry->problem;
}

void DecodedData::charge(const Size& bytes) {
  const Size total = Size(bytes_, "bytes").plus(bytes);
  // Checked before bytes_ changes, so after a throw the count stays as it was.
  if (total.overflows() || total.value() > most_) {
    throw TooMuchData("its data would take " +
                      (total.overflows() ? std::string("more than 2^64")
                                         : std::to_string(total.value())) +
                      " bytes decoded, more than the " + std::to_string(most_) +
                      " a document may take");
  }
  bytes_ = total.value();
}

}  // namespace jolvent::workbench::gltf
