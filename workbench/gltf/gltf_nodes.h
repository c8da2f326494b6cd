// The node tree of a glTF document: each node's transform, its parent, and
// its place in the world, on the project's row-vector matrices.
#pragma once

#include <string>
#include <vector>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "workbench/gltf/geometry.h"
#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench::gltf {

// A node's own transform: its matrix, or scale, then rotation, then
// translation. rotation, when given, stands for the node's own (the
// plug-in's quaternion, as a joint is turned).
Matrix4 localMatrix(const Json& node, const Quaternion* rotation = nullptr);

// The parent of every node, -1 for a root; "" or what is wrong with the tree
// (a child that does not exist, a node with two parents or in a cycle).
std::string nodeParents(const Json& json, std::vector<int>& parents);

// World matrices from each node's local matrix and its parent. Works through
// the tree without recursion, whatever its depth.
NodeWorlds worldMatrices(const std::vector<Matrix4>& locals,
                         const std::vector<int>& parents);

}  // namespace jolvent::workbench::gltf
