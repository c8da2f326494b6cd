// File access with UTF-8 paths on both systems, and saving that replaces a
// file only with a complete new one. Private to the library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

std::filesystem::path fsPath(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);
std::string lowerExtension(const std::string& path);

#ifdef _WIN32
// The path as the W functions take it: one longer than a folder's limit
// becomes whole with the "\\?\" prefix, which lifts MAX_PATH; a shorter one
// stays as it is.
std::wstring systemPath(const std::filesystem::path& path);
#endif

// Reads the whole file; "" and the bytes, or the reason it cannot be read.
// Only a regular file on a disk is read ("it is not a regular file" for a
// pipe, a device or a socket; "it is a folder"), as the file itself says once
// opened, never by its name. A file of more than most bytes is refused: by
// its size before it is read, and reading stops one byte past most, so an
// endless or growing file costs no more memory than most.
std::string readFile(const std::filesystem::path& path, Bytes& bytes,
                     std::uint64_t most = std::numeric_limits<std::uint64_t>::max());

// Writes bytes under a temporary name beside path, on the disk, then renames
// it into place: the target is either the old file or the complete new one.
std::string writeReplacing(const std::string& path, const std::string& bytes);

// The same for files that belong together (a .gltf and its .bin): every new
// file is written before any old one is touched, and a failure on the way
// puts every old one back, so the targets are either all old or all new.
std::string writeAllReplacing(
    const std::vector<std::pair<std::string, std::string>>& files);

// Every step of a save that can fail (opening, writing, flushing and closing
// a new file, setting an old one aside, renaming a new one into place) asks
// this first, named; true makes the step fail as the system would. Tests set
// it to break a save at each step in turn; empty, nothing is asked.
using SaveFault = std::function<bool(const char* step)>;
void setSaveFault(SaveFault fault);

}  // namespace jolvent::workbench::gltf
