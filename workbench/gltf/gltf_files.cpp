// File access for the reader and the writer, with UTF-8 paths on both systems.
#include "workbench/gltf/gltf_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

#ifdef _WIN32
std::wstring systemPath(const std::filesystem::path& path) {
  const std::wstring text = path.wstring();
  if (text.rfind(L"\\\\?\\", 0) == 0) return text;
  const DWORD length = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  if (length == 0) return text;
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(text.c_str(), length, full.data(), nullptr));
  // The limit of a folder's path, less than a file's: a shorter path stays
  // as the person gave it.
  constexpr std::size_t kShortPath = MAX_PATH - 12;
  if (full.size() < kShortPath) return text;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}
#endif

namespace {

// Chunks small enough that a wrong declared length costs no memory up front.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

#ifdef _WIN32

std::string windowsReason(DWORD error) {
  std::string text = std::system_category().message(static_cast<int>(error));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text.empty() ? "unknown failure" : text;
}

// The file, opened for reading and known to be a file on a disk: a pipe, a
// console or another device could block the reader or never end.
class ReadSource {
public:
  ReadSource() = default;
  ReadSource(const ReadSource&) = delete;
  ReadSource& operator=(const ReadSource&) = delete;
  std::string open(const std::filesystem::path& path) {
    // Backup semantics open a folder too, so that it is named as one.
    handle_ = CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return windowsReason(GetLastError());
    if (GetFileType(handle_) != FILE_TYPE_DISK) return "it is not a regular file";
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_, &info)) return windowsReason(GetLastError());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a folder";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
      return "it is not a regular file";
    size_ = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return {};
  }
  ~ReadSource() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  std::uint64_t size() const { return size_; }
  // The bytes read into at, 0 at the end, or -1 with why.
  long long read(std::uint8_t* at, std::size_t most, std::string& why) {
    DWORD got = 0;
    if (!ReadFile(handle_, at, static_cast<DWORD>(most), &got, nullptr)) {
      why = windowsReason(GetLastError());
      return -1;
    }
    return got;
  }

private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::uint64_t size_ = 0;
};

#else

class ReadSource {
public:
  ReadSource() = default;
  ReadSource(const ReadSource&) = delete;
  ReadSource& operator=(const ReadSource&) = delete;
  std::string open(const std::filesystem::path& path) {
    // Not blocking: a pipe with no writer opens at once and is refused.
    errno = 0;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return systemReason(errno);
    struct stat info {};
    if (fstat(fd_, &info) != 0) return systemReason(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    size_ = static_cast<std::uint64_t>(info.st_size);
    return {};
  }
  ~ReadSource() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::uint64_t size() const { return size_; }
  long long read(std::uint8_t* at, std::size_t most, std::string& why) {
    for (;;) {
      const ssize_t got = ::read(fd_, at, most);
      if (got >= 0) return got;
      if (errno != EINTR) {
        why = systemReason(errno);
        return -1;
      }
    }
  }

private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

#endif

std::string tooLong(std::uint64_t size, std::uint64_t most) {
  return "it is " + std::to_string(size) + " bytes, more than the " +
         std::to_string(most) + " expected";
}

}  // namespace

std::string readFile(const std::filesystem::path& path, Bytes& bytes,
                     std::uint64_t most) {
  bytes.clear();
  ReadSource source;
  if (std::string why = source.open(path); !why.empty()) return why;
  if (source.size() > most) return tooLong(source.size(), most);
  // The size said is only a hint (the file may grow while it is read): never
  // more than one byte past most is read, to tell a longer file.
  const std::uint64_t limit =
      most == std::numeric_limits<std::uint64_t>::max() ? most : most + 1;
  bytes.reserve(static_cast<std::size_t>(source.size()));
  for (;;) {
    const std::uint64_t left = limit - bytes.size();
    if (left == 0) break;
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadChunk));
    const std::size_t at = bytes.size();
    bytes.resize(at + chunk);
    std::string why;
    const long long got = source.read(bytes.data() + at, chunk, why);
    if (got < 0) {
      bytes.clear();
      return "reading failed (" + why + ")";
    }
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  if (bytes.size() > most) {
    bytes.clear();
    return "it holds more than the " + std::to_string(most) + " bytes expected";
  }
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
  std::FILE* file = _wfopen(systemPath(path).c_str(), L"wb");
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

// What a save does to the files, with paths of any length on both systems.
#ifdef _WIN32
DWORD attributesOf(const std::filesystem::path& path) {
  return GetFileAttributesW(systemPath(path).c_str());
}
bool isFolder(const std::filesystem::path& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool pathExists(const std::filesystem::path& path) {
  return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}
void renamePath(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& ec) {
  ec.clear();
  if (!MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING))
    ec = std::error_code(static_cast<int>(GetLastError()), std::system_category());
}
void removePath(const std::filesystem::path& path) {
  DeleteFileW(systemPath(path).c_str());
}
#else
bool isFolder(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}
bool pathExists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}
void renamePath(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& ec) {
  std::filesystem::rename(from, to, ec);
}
void removePath(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}
#endif

// A rename that a test may make fail.
void renameStep(const char* step, const std::filesystem::path& from,
                const std::filesystem::path& to, std::error_code& ec) {
  if (faulted(step)) {
    ec = std::make_error_code(std::errc::io_error);
    return;
  }
  renamePath(from, to, ec);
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
  const auto removeFresh = [&] {
    for (const Step& step : steps) removePath(step.fresh);
  };
  for (const auto& [path, bytes] : files) {
    Step step;
    step.target = fsPath(path);
    if (isFolder(step.target)) {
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
      std::error_code ignored;
      if (step->replaced) removePath(step->target);
      if (step->hadOld) renamePath(step->backup, step->target, ignored);
    }
    removeFresh();
  };
  for (Step& step : steps) {
    std::error_code ec;
    step.hadOld = pathExists(step.target);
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
  for (const Step& step : steps) removePath(step.backup);
  return {};
}

}  // namespace jolvent::workbench::gltf
