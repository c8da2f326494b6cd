// Taking objects out of a document and renumbering every place the core of
// glTF names one of those that stay, so that the rest of the file is carried
// through unchanged. Private to the library.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <vector>

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

// Whether an entry (its number, its object) may go when nothing names it.
using Drop = std::function<bool(std::size_t, const Json&)>;

// Nodes taken out, the rest renumbered wherever the document names a node.
// Answers the new number of every old one, -1 for those gone. The document's
// arrays scenes, nodes, skins and animations exist.
std::vector<int> removeNodes(Json& json, const std::set<int>& gone);

// Samplers no channel uses go; the channels' numbers follow.
void pruneSamplers(Json& samplers, Json& channels);

// Whether every extension the document uses is one that names no accessor
// and no buffer view, so that renumbering those cannot break it.
bool extensionsNameNothingRenumbered(const Json& json);

// The meshes given go, with the accessors, materials and buffer views only
// they used; nothing goes where an extension might name what is renumbered.
// The document's arrays nodes, meshes, materials, accessors, bufferViews,
// skins and animations exist.
void dropMeshes(Json& json, const std::set<std::size_t>& meshes);

// The accessors (buffer views) drop allows that nothing names go, the rest
// renumbered wherever named. Answers whether any went.
bool dropUnusedAccessors(Json& json, const Drop& drop);
bool dropUnusedBufferViews(Json& json, const Drop& drop);

}  // namespace jolvent::workbench::gltf
