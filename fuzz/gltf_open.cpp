// Opens glTF files from the disk as the workbench does, with the checks of
// fuzz/gltf_checks.h: prints "opened" or the reader's refusal for each, and
// exits 1 when any was refused. A broken check aborts.
//   gltf_open FILE...
#include <cstdio>
#include <string>

#include "fuzz/gltf_checks.h"
#include "workbench/gltf/gltf_document.h"

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    jolvent::workbench::ReadDocument result =
        jolvent::workbench::GltfDocument::read(argv[i]);
    if (result.ok()) {
      jolvent::fuzz::openAsTheWorkbenchDoes(std::move(result));
      std::printf("%s: opened\n", argv[i]);
    } else {
      std::printf("%s: refused: %s\n", argv[i], result.error.c_str());
      status = 1;
    }
  }
  return status;
}
