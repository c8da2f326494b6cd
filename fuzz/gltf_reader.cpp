// The workbench's glTF reader from a file's bytes, .gltf or .glb (the reader
// tells them by their first bytes), with the files its URIs name served from
// memory: one of them holds the input's own bytes, so that nothing is read
// from the disk. A document read is then opened, saved and encoded again as
// fuzz/gltf_checks.h says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/failure.h"
#include "fuzz/fuzzed_input.h"
#include "fuzz/gltf_checks.h"
#include "workbench/gltf/gltf_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jolvent;
  using namespace jolvent::workbench;
  try {
    // The file, then what the one external file it may name holds.
    fuzz::FuzzedInput input(data, size);
    const std::size_t fileSize = input.word() % (size + 1);
    const gltf::Bytes all = input.rest();
    const std::size_t split = std::min(fileSize, all.size());
    const gltf::Bytes file(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(split));
    const gltf::Bytes served(all.begin() + static_cast<std::ptrdiff_t>(split), all.end());
    GltfDocument document;
    const OpenResult result = document.readBytes(file, fuzz::serving(served));
    if (!result.ok()) {
      fuzz::refusalIsClear(result.error);
      return 0;
    }
    fuzz::openAsTheWorkbenchDoes(document);
    fuzz::readsAgain(document.container());
  } catch (const std::exception& e) {
    fuzz::fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
