// Opening: the meshes and skins of the opened nodes, as the viewport draws
// them. Private to the library.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "workbench/gltf/geometry.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_decoded.h"

namespace jolvent::workbench::gltf {

// What cannot be read is left out and named in warnings, once a kind; the
// file's meshes are carried all the same.
Geometry readGeometry(const Container& container, const std::set<int>& openedNodes,
                      std::vector<std::string>& warnings);
// The same, decoding through (and counted by) an open's decoded data.
Geometry readGeometry(DecodedData& decoded, const std::set<int>& openedNodes,
                      std::vector<std::string>& warnings);

}  // namespace jolvent::workbench::gltf
