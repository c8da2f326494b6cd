#include "fuzz/gltf_checks.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "fuzz/failure.h"
#include "standin_host/standin_host.h"
#include "workbench/core/scene_dump.h"
#include "workbench/view/camera.h"
#include "workbench/view/framing.h"
#include "workbench/view/mesh_rasteriser.h"
#include "workbench/view/posed_scene.h"

namespace jolvent::fuzz {

using namespace jolvent::workbench;

namespace {

// A folder of this process's own in memory (/dev/shm where there is one)
// for one input's saves, removed once they are read again.
class SaveFolder {
public:
  // The error code only covers the /dev/shm probe; create_directories has no error_code, so
  // failing to make the folder throws.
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
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, error);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  std::string file(const char* name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// The first line where two dumps part, for the failure's text.
std::string firstDifference(const std::string& before, const std::string& after) {
  // Compares whole lines, newline included, until one differs. For "a\nb\n" against "a\nc\n" it
  // passes "a\n", stops at start 2, and answers "\"b\" became \"c\"".
  std::size_t start = 0;
  while (start < before.size() && start < after.size()) {
    const std::size_t end = before.find('\n', start);
    const std::size_t length =
        end == std::string::npos ? std::string::npos : end - start + 1;
    if (before.compare(start, length, after, start, length) != 0) break;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const auto line = [start](const std::string& text) {
    // A dump that ended before start shows as "(the end)"; an unterminated last line is taken to
    // the end.
    return start >= text.size() ? std::string("(the end)")
                                : text.substr(start, text.find('\n', start) - start);
  };
  return "\"" + line(before) + "\" became \"" + line(after) + "\"";
}

// The scene saved over its document in both forms, as File > Save does:
// each file saved opens again, into a scene with the same dump.
void savesAgain(GltfDocument& document, const standin::StandInScene& scene,
                const std::string& dump) {
  const SaveFolder folder;
  for (const char* name : {"saved.glb", "saved.gltf"}) {
    const std::string path = folder.file(name);
    const std::string error = document.save(scene, path);
    if (!error.empty()) fail("saving failed: " + error);
    ReadDocument read = GltfDocument::read(path);
    if (!read.ok()) fail("what was saved did not open: " + read.error);
    standin::StandInHost host;
    // A fresh host per reopening, so the dump holds only what this save read back.
    const GltfDocument reopened(std::move(read), host.scene());
    const std::string again = dumpScene(host.scene(), reopened);
    if (again != dump)
      fail(std::string("saved as ") + name +
           ", it reopened with another dump: " + firstDifference(dump, again));
  }
}

}  // namespace

workbench::gltf::UriReader serving(const gltf::Bytes& served) {
  return [&served](const std::string& relative, std::uint64_t most,
                   gltf::Bytes& bytes) -> std::string {
    if (relative != kServedName) return relative + ": no such file";
    // A file of exactly most bytes is served; a larger one is refused rather than cut.
    if (served.size() > most) return relative + ": more bytes than its buffer";
    bytes = served;
    return {};
  };
}

GltfDocument openAsTheWorkbenchDoes(ReadDocument read) {
  standin::StandInHost host;
  GltfDocument document(std::move(read), host.scene());
  const std::string dump = dumpScene(host.scene(), document);
  const PosedScene posed = poseScene(host.scene(), document);
  // The small frame keeps rasterising cheap; the pixels are drawn only to exercise the rasteriser
  // and are never read.
  constexpr int kWidth = 32, kHeight = 24;
  const Camera camera = framed(Camera{}, posed.bounds, kWidth, kHeight);
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  MeshRasteriser rasteriser;
  rasteriser.begin({pixels.data(), kWidth, kHeight}, 0);
  const ViewTransform view = viewTransform(camera, kWidth, kHeight);
  for (const PosedMesh& mesh : posed.meshes)
    rasteriser.draw(view, mesh.positions, *mesh.mesh->triangles, mesh.mesh->colour);
  // The dump was taken before posing and drawing, so each save must reproduce the scene as it was
  // first opened.
  savesAgain(document, host.scene(), dump);
  const std::string problems = host.problems();
  if (!problems.empty()) fail("the opened scene's host found: " + problems);
  return document;
}

void readsAgain(const gltf::Container& container) {
  // The empty temporary lives to the end of this statement, which covers the whole read.
  const OpenResult glb = GltfDocument::readBytes(gltf::encodeGlb(container), serving({}));
  if (!glb.ok()) fail("its .glb did not read again: " + glb.error);
  const gltf::EncodedGltf encoded = gltf::encodeGltf(container, kServedName);
  const OpenResult gltf = GltfDocument::readBytes(
      gltf::Bytes(encoded.json.begin(), encoded.json.end()), serving(encoded.bin));
  if (!gltf.ok()) fail("its .gltf did not read again: " + gltf.error);
}

void refusalIsClear(const std::string& error) {
  // Fewer than eight characters counts as unclear: "bad" fails, "no scene" passes.
  if (error.size() < 8) fail("an unclear error: \"" + error + "\"");
}

void checkDocument(const gltf::Bytes& file, const gltf::UriReader& readUri) {
  try {
    ReadDocument read = GltfDocument::readBytes(file, readUri);
    if (!read.ok()) {
      refusalIsClear(read.error);
      return;
    }
    const GltfDocument document = openAsTheWorkbenchDoes(std::move(read));
    readsAgain(document.container());
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
}

}  // namespace jolvent::fuzz
