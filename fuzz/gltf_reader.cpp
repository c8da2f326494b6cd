// The workbench's glTF reader from a file's bytes, .gltf or .glb (the reader
// tells them by their first bytes), with the files its URIs name served from
// memory: one of them holds the input's own bytes, so that nothing is read
// from the disk. A document read is then opened as File > Open does (the
// scene made, dumped, posed and drawn into a small picture), saved as both
// forms into a folder in memory, and encoded as both forms in memory; each
// must read again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/failure.h"
#include "fuzz/fuzzed_input.h"
#include "standin_host/standin_host.h"
#include "workbench/app/camera.h"
#include "workbench/app/framing.h"
#include "workbench/app/mesh_rasteriser.h"
#include "workbench/app/scene_dump.h"
#include "workbench/app/skeleton_view.h"
#include "workbench/app/skinning.h"
#include "workbench/gltf/gltf_document.h"

namespace {

using namespace jolvent;
using namespace jolvent::workbench;
using fuzz::fail;

// The name the seeds' external buffer has; any other name is missing.
constexpr const char* kServedName = "figure.bin";

gltf::UriReader serving(const gltf::Bytes& served) {
  return [&served](const std::string& relative, std::uint64_t most,
                   gltf::Bytes& bytes) -> std::string {
    if (relative != kServedName) return relative + ": no such file";
    if (served.size() > most) return relative + ": more bytes than its buffer";
    bytes = served;
    return {};
  };
}

// A folder of this process's own in memory (/dev/shm where there is one)
// for one input's saves, removed once they are read again.
class SaveFolder {
public:
  SaveFolder() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    path_ = (std::filesystem::is_directory(shm, error)
                 ? shm
                 : std::filesystem::temp_directory_path()) /
            ("jolvent_fuzz_gltf_" + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
  }
  ~SaveFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  std::string file(const char* name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// The scene saved over its document in both forms, as File > Save does:
// each file saved opens again.
void savesAgain(GltfDocument& document, const standin::StandInScene& scene) {
  const SaveFolder folder;
  for (const char* name : {"saved.glb", "saved.gltf"}) {
    const std::string path = folder.file(name);
    const std::string error = document.save(scene, path);
    if (!error.empty()) fail("saving failed: " + error);
    standin::StandInHost host;
    const OpenResult reopened = openGltf(host.scene(), path);
    if (!reopened.ok()) fail("what was saved did not open: " + reopened.error);
  }
}

// What the workbench does with a document it opened.
void openAsTheWorkbenchDoes(GltfDocument& document) {
  standin::StandInHost host;
  document.build(host.scene());
  dumpScene(host.scene(), document);
  const std::vector<PosedMesh> meshes =
      posedMeshes(document.geometry(), document.nodeWorlds(host.scene()));
  const SkeletonView skeleton = viewOf(host.scene(), document);
  constexpr int kWidth = 32, kHeight = 24;
  const Camera camera = framed(Camera{}, boundsOf(meshes, skeleton), kWidth, kHeight);
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  MeshRasteriser rasteriser;
  rasteriser.begin({pixels.data(), kWidth, kHeight}, 0);
  const ViewTransform view = viewTransform(camera, kWidth, kHeight);
  for (const PosedMesh& mesh : meshes)
    rasteriser.draw(view, mesh.positions, mesh.mesh->triangles, mesh.mesh->colour);
  savesAgain(document, host.scene());
  const std::string problems = host.problems();
  if (!problems.empty()) fail("the opened scene's host found: " + problems);
}

// What was read is written again in both forms, and reads again.
void readsAgain(const gltf::Container& container) {
  GltfDocument binary;
  const OpenResult glb = binary.readBytes(gltf::encodeGlb(container), serving({}));
  if (!glb.ok()) fail("its .glb did not read again: " + glb.error);
  const gltf::EncodedGltf encoded = gltf::encodeGltf(container, kServedName);
  GltfDocument json;
  const OpenResult gltf = json.readBytes(
      gltf::Bytes(encoded.json.begin(), encoded.json.end()), serving(encoded.bin));
  if (!gltf.ok()) fail("its .gltf did not read again: " + gltf.error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // The file, then what the one external file it may name holds.
    fuzz::FuzzedInput input(data, size);
    const std::size_t fileSize = input.word() % (size + 1);
    const gltf::Bytes all = input.rest();
    const std::size_t split = std::min(fileSize, all.size());
    const gltf::Bytes file(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(split));
    const gltf::Bytes served(all.begin() + static_cast<std::ptrdiff_t>(split), all.end());
    GltfDocument document;
    const OpenResult result = document.readBytes(file, serving(served));
    if (!result.ok()) {
      // A clear error: it names what is wrong.
      if (result.error.size() < 8) fail("an unclear error: \"" + result.error + "\"");
      return 0;
    }
    openAsTheWorkbenchDoes(document);
    readsAgain(document.container());
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
