// The workbench's glTF reader from a file's bytes, .gltf or .glb (the reader
// tells them by their first bytes), with the files its URIs name served from
// memory: one of them holds the input's own bytes, so that nothing is read
// from the disk. A document read is then opened, saved and encoded again as
// fuzz/gltf_checks.h says.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzed_input.h"
#include "fuzz/gltf_checks.h"
#include "workbench/gltf/gltf_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using jolvent::workbench::gltf::Bytes;
  // The file, then what the one external file it may name holds.
  jolvent::fuzz::FuzzedInput input(data, size);
  const std::size_t fileSize = input.word() % (size + 1);
  const Bytes all = input.rest();
  const auto split = static_cast<std::ptrdiff_t>(std::min(fileSize, all.size()));
  const Bytes served(all.begin() + split, all.end());
  jolvent::fuzz::checkDocument(Bytes(all.begin(), all.begin() + split),
                               jolvent::fuzz::serving(served));
  return 0;
}
