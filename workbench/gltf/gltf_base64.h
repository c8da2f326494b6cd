// Base64, as data URIs and the extras that hold stream bytes write it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jolvent::workbench::gltf {

std::string base64Encode(const std::uint8_t* bytes, std::size_t length);
// False, and bytes unspecified, when text is not padded base64.
bool base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
bool isBase64(std::string_view text);

}  // namespace jolvent::workbench::gltf
