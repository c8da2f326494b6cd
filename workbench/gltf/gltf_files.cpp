// File access for the reader and the writer, with UTF-8 paths on both systems.
#include "workbench/gltf/gltf_files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jolvent::workbench::gltf {

namespace {

std::string systemReason(int error) {
  return error != 0 ? std::generic_category().message(error) : "unknown failure";
}

}  // namespace

std::filesystem::path fsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string lowerExtension(const std::string& path) {
  std::string extension = utf8Of(fsPath(path).extension());
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

std::string readFile(const std::filesystem::path& path, Bytes& bytes,
                     std::uint64_t most) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return "it is a folder";
  // A device or a pipe could block the reader for ever or never end.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return "it is not a plain file";
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > most) {
    return "it is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(most) + " expected";
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return systemReason(errno);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return "reading failed";
  return {};
}

namespace {

SaveFault& saveFault() {
  static SaveFault fault;
  return fault;
}

// Whether this step of a save is to fail; errno is then set as a failing
// disk sets it.
bool faulted(const char* step) {
  if (!saveFault() || !saveFault()(step)) return false;
  errno = EIO;
  return true;
}

// A name beside target that no other save uses at the same time.
std::filesystem::path besideTarget(const std::filesystem::path& target,
                                   const char* what) {
  static std::atomic<unsigned> counter{0};
  static const unsigned process = std::random_device{}();
  std::filesystem::path name = target;
  name += "." + std::to_string(process) + "-" + std::to_string(counter++) + what;
  return name;
}

// The bytes in a new file, on the disk before this answers: a rename that
// follows never puts an empty or partial file in place after a crash.
std::string writeThrough(const std::filesystem::path& path, const std::string& bytes) {
  errno = 0;
#ifdef _WIN32
  std::FILE* file = _wfopen(path.c_str(), L"wb");
#else
  std::FILE* file = std::fopen(path.c_str(), "wb");
#endif
  if (file == nullptr || faulted("open")) {
    const int error = errno;
    if (file != nullptr) std::fclose(file);
    return systemReason(error);
  }
  bool written = !faulted("write") &&
                 std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = written && !faulted("flush") && std::fflush(file) == 0;
#ifdef _WIN32
  written = written && _commit(_fileno(file)) == 0;
#else
  written = written && fsync(fileno(file)) == 0;
#endif
  const int error = errno;
  written = std::fclose(file) == 0 && !faulted("close") && written;
  return written ? std::string() : systemReason(error != 0 ? error : errno);
}

// A rename that a test may make fail.
void renameStep(const char* step, const std::filesystem::path& from,
                const std::filesystem::path& to, std::error_code& ec) {
  if (faulted(step)) {
    ec = std::make_error_code(std::errc::io_error);
    return;
  }
  std::filesystem::rename(from, to, ec);
}

}  // namespace

void setSaveFault(SaveFault fault) {
  saveFault() = std::move(fault);
}

std::string writeReplacing(const std::string& path, const std::string& bytes) {
  return writeAllReplacing({{path, bytes}});
}

std::string writeAllReplacing(
    const std::vector<std::pair<std::string, std::string>>& files) {
  struct Step {
    std::filesystem::path target;
    std::filesystem::path fresh;   // the new bytes, beside the target
    std::filesystem::path backup;  // the old file while the new one goes in
    bool hadOld = false;
    bool replaced = false;
  };
  std::vector<Step> steps;
  std::error_code ignored;
  const auto removeFresh = [&] {
    for (const Step& step : steps) std::filesystem::remove(step.fresh, ignored);
  };
  for (const auto& [path, bytes] : files) {
    Step step;
    step.target = fsPath(path);
    if (std::filesystem::is_directory(step.target, ignored)) {
      removeFresh();
      return path + ": cannot be replaced (it is a folder)";
    }
    step.fresh = besideTarget(step.target, ".saving");
    step.backup = besideTarget(step.target, ".previous");
    steps.push_back(step);
    const std::string reason = writeThrough(step.fresh, bytes);
    if (!reason.empty()) {
      removeFresh();
      return path + ": cannot be written (" + reason + ")";
    }
  }
  // Every new file is complete; only renames are left. A failure puts back
  // every old file the save had set aside.
  const auto rollBack = [&] {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
      if (step->replaced) std::filesystem::remove(step->target, ignored);
      if (step->hadOld) std::filesystem::rename(step->backup, step->target, ignored);
    }
    removeFresh();
  };
  for (Step& step : steps) {
    std::error_code ec;
    step.hadOld = std::filesystem::exists(step.target, ec);
    if (step.hadOld) {
      renameStep("set aside", step.target, step.backup, ec);
      if (ec) {
        step.hadOld = false;
        rollBack();
        return utf8Of(step.target) + ": cannot be replaced (" + ec.message() + ")";
      }
    }
    renameStep("rename", step.fresh, step.target, ec);
    if (ec) {
      rollBack();
      return utf8Of(step.target) + ": cannot be replaced (" + ec.message() + ")";
    }
    step.replaced = true;
  }
  for (const Step& step : steps) std::filesystem::remove(step.backup, ignored);
  return {};
}

}  // namespace jolvent::workbench::gltf
