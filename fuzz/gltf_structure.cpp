// The workbench's glTF reader from documents that stay documents: the
// mutator (fuzz/gltf_mutator.h) changes a valid file's numbers and
// references rather than its bytes, so that what it makes passes the JSON
// parser and meets the reader's own checks. The input is the whole file,
// .gltf with its buffers in data URIs or .glb (figure.bin beside it holds a
// few bytes, for images in files); a document read is opened,
// saved and encoded again as fuzz/gltf_checks.h says, and must reopen from
// each save with the same dump.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "fuzz/gltf_checks.h"
#include "fuzz/gltf_mutator.h"
#include "workbench/gltf/gltf_container.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                        std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  // Now and then the bytes too, for the parsers' sake; and whatever is no
  // document any more.
  const std::optional<std::vector<std::uint8_t>> mutated =
      seed % 16 == 0 ? std::nullopt : jolvent::fuzz::mutatedDocument(data, size, seed);
  if (!mutated || mutated->size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, mutated->data(), mutated->size());
  return mutated->size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file beside it: the start of a picture, for images in files.
  static const jolvent::workbench::gltf::Bytes beside = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
  jolvent::fuzz::checkDocument(jolvent::workbench::gltf::Bytes(data, data + size),
                               jolvent::fuzz::serving(beside));
  return 0;
}
