// The document's files as the system has them: paths past MAX_PATH, and
// buffers that are no regular file, on Linux and under Wine.
#include "workbench/gltf/gltf_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "standin_host/standin_host.h"
#include "tests/common/temp_folder.h"
#include "workbench/core/sample_figure.h"
#include "workbench/gltf/gltf_document.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace jolvent::workbench {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A document whose one buffer is the file bin beside it.
std::string documentWithBuffer(const test::TempFolder& folder, const std::string& bin) {
  const std::string path = folder.file("scene.gltf");
  writeText(path, R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":8,"uri":")" +
                      bin + R"("}]})");
  return path;
}

// Removes what the test made under a deep path, deepest first: the
// temporary folder's own removal stops at MAX_PATH on Windows.
class DeepTree {
public:
  explicit DeepTree(fs::path top) : top_(std::move(top)) {}
  ~DeepTree() {
#ifdef _WIN32
    for (fs::path at = deepest_; !at.empty() && at != top_; at = at.parent_path()) {
      for (const char* name : {"figure.gltf", "figure.bin"})
        DeleteFileW(gltf::systemPath(at / name).c_str());
      RemoveDirectoryW(gltf::systemPath(at).c_str());
    }
#endif
  }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;
  // One folder more under the deepest; false when it cannot be made.
  bool grow(const std::string& name) {
    deepest_ = (deepest_.empty() ? top_ : deepest_) / name;
#ifdef _WIN32
    return CreateDirectoryW(gltf::systemPath(deepest_).c_str(), nullptr) != FALSE;
#else
    return fs::create_directory(deepest_);
#endif
  }
  const fs::path& deepest() const {
    return deepest_;
  }

private:
  fs::path top_;
  fs::path deepest_;
};

// A path of more than 300 characters opens and saves, the .bin beside the
// .gltf; the dialogs and the W functions alone would stop at 260.
TEST(GltfFiles, ADocumentUnderAPathPastMaxPathSavesAndOpens) {
  const test::TempFolder folder;
  DeepTree tree(folder.path());
  fs::path deep = folder.path();
  for (int level = 0; deep.native().size() <= 320; ++level) {
    ASSERT_TRUE(
        tree.grow("folder-" + std::to_string(level) + "-of-a-deep-tree-of-documents"))
        << gltf::utf8Of(tree.deepest());
    deep = tree.deepest();
  }
  const std::string path = gltf::utf8Of(deep / "figure.gltf");
  ASSERT_GT(path.size(), 300U);

  standin::StandInHost host;
  ReadDocument read = GltfDocument::adopt(sampleFigure());
  ASSERT_TRUE(read.ok());
  GltfDocument document(std::move(read), host.scene());
  ASSERT_EQ(document.save(host.scene(), path), "");

  gltf::Bytes bin;
  EXPECT_EQ(gltf::readFile(deep / "figure.bin", bin), "");
  EXPECT_FALSE(bin.empty());
  ReadDocument opened = GltfDocument::read(path);
  EXPECT_EQ(opened.error, "");
  standin::StandInHost again;
  GltfDocument reopened(std::move(opened), again.scene());
  EXPECT_EQ(again.scene().shapesInOrder().size(), host.scene().shapesInOrder().size());
  // Saved again over itself: the old files are set aside and replaced.
  EXPECT_EQ(reopened.save(again.scene(), path), "");
}

TEST(GltfFiles, AFolderIsNamedAsOne) {
  const test::TempFolder folder;
  fs::create_directory(folder.path() / "x.bin");
  EXPECT_NE(GltfDocument::read(documentWithBuffer(folder, "x.bin"))
                .error.find("buffer 0: x.bin: it is a folder"),
            std::string::npos);
}

#ifdef _WIN32

// What the system calls a file but holds no disk's bytes: the null device,
// a pipe; under Wine a Linux device as well.
TEST(GltfFiles, DevicesAndPipesAreRefusedByName) {
  const std::wstring pipeName = L"\\\\.\\pipe\\jolvent-gltf-files-test";
  HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                 PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::vector<fs::path> paths = {fs::path(pipeName), fs::path(L"NUL")};
  if (GetFileAttributesW(L"Z:\\dev\\zero") != INVALID_FILE_ATTRIBUTES)
    paths.emplace_back(L"Z:\\dev\\zero");
  for (const fs::path& path : paths) {
    SCOPED_TRACE(gltf::utf8Of(path));
    gltf::Bytes bytes;
    EXPECT_EQ(gltf::readFile(path, bytes, 8), "it is not a regular file");
    EXPECT_TRUE(bytes.empty());
  }
  CloseHandle(pipe);
}

#else

// A pipe would block the reader until someone writes, a link to an endless
// device would be read until memory runs out: both are refused at once.
TEST(GltfFiles, PipesAndDevicesAsBuffersAreRefusedByName) {
  const struct {
    const char* what;
    void (*make)(const fs::path& at);
  } cases[] = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a link to /dev/zero",
       [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a link to /dev/null",
       [](const fs::path& at) { fs::create_symlink("/dev/null", at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempFolder folder;
    c.make(folder.path() / "x.bin");
    const auto start = std::chrono::steady_clock::now();
    const std::string error =
        GltfDocument::read(documentWithBuffer(folder, "x.bin")).error;
    EXPECT_NE(error.find("buffer 0: x.bin: it is not a regular file"), std::string::npos)
        << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

// A file whose size says nothing of its bytes (the system's own, here) is
// read one byte past what is wanted, and no further.
TEST(GltfFiles, ReadingStopsOneBytePastTheMost) {
  struct stat info {};
  ASSERT_EQ(stat("/proc/self/maps", &info), 0);
  ASSERT_EQ(info.st_size, 0);
  gltf::Bytes bytes;
  EXPECT_EQ(gltf::readFile("/proc/self/maps", bytes, 16),
            "it holds more than the 16 bytes expected");
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(gltf::readFile("/proc/self/maps", bytes), "");
  EXPECT_GT(bytes.size(), 16U);
}

#endif

}  // namespace
}  // namespace jolvent::workbench
