// File access with UTF-8 paths on both systems, and saving that replaces a
// file only with a complete new one. Private to the library.
#pragma once

#include <filesystem>
#include <string>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

std::filesystem::path fsPath(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);
std::string lowerExtension(const std::string& path);

// Reads the whole file; "" and the bytes, or the reason it cannot be read.
std::string readFile(const std::filesystem::path& path, Bytes& bytes);

// Writes bytes under a temporary name beside path, then renames it into
// place: the target is either the old file or the complete new one.
std::string writeReplacing(const std::string& path, const std::string& bytes);

}  // namespace jolvent::workbench::gltf
