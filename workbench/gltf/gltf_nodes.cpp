/*
 * Reads a glTF node tree: each node's local transform from its matrix or its scale, rotation and
 * translation, each node's parent, with checks that the children form a forest, and each node's
 * world matrix from the two. Call nodeParents first and give worldMatrices only parents it
 * accepted. worldMatrices climbs parent links until it reaches a root or a placed node, so it
 * needs every index in range and no cycle. Matrices are row-major for row vectors, so a child's
 * world is its local matrix times its parent's world.
 */
#include "workbench/gltf/gltf_nodes.h"

#include "math/affine.h"
#include "workbench/gltf/gltf_json.h"
#include "workbench/gltf/gltf_rotation.h"

namespace jolvent::workbench::gltf {

namespace {

// Succeeds only for an array of exactly count numbers; a shorter, longer or mixed array reads as
// absent, though out may already hold some of its numbers.
bool numbers(const Json& node, const char* key, std::size_t count, double* out) {
  const auto found = node.find(key);
  if (found == node.end() || !found->is_array() || found->size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*found)[i].is_number()) return false;
    out[i] = (*found)[i].get<double>();
  }
  return true;
}

}  // namespace

// The matrix member is used only when no rotation is passed in; when one is, the matrix is built
// from scale, rotation and translation even if the node has a matrix.
Matrix4 localMatrix(const Json& node, const Quaternion* rotation) {
  double values[16];
  if (rotation == nullptr && numbers(node, "matrix", 16, values)) {
    // glTF's column-major matrix for column vectors is our row-major one for
    // row vectors, number for number.
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(values[i]);
    return m;
  }
  Matrix4 m = identityMatrix;
  if (rotation != nullptr) {
    m = quatToMatrix(*rotation);
  } else if (numbers(node, "rotation", 4, values)) {
    m = quatToMatrix(fromGltfRotation({values[0], values[1], values[2], values[3]}));
  }
  // Scaling row r of the rotation matrix by scale[r] scales the r-th axis before the turn, for row
  // vectors; scale (2,1,1) doubles row 0.
  if (numbers(node, "scale", 3, values)) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m.at(r, c) *= static_cast<float>(values[r]);
    }
  }
  // Row 3 is added to a row vector whose w is 1, after scale and rotation have been applied.
  if (numbers(node, "translation", 3, values)) {
    for (int c = 0; c < 3; ++c) m.at(3, c) = static_cast<float>(values[c]);
  }
  return m;
}

// A document with no nodes member gives "" and empty parents; after a problem is returned, parents
// may be only partly filled.
std::string nodeParents(const Json& json, std::vector<int>& parents) {
  parents.clear();
  if (!json.contains("nodes")) return {};
  const Json& nodes = json["nodes"];
  if (!nodes.is_array()) return "nodes is not an array";
  parents.assign(nodes.size(), -1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].is_object()) return "node " + std::to_string(i) + " is not an object";
    const auto children = nodes[i].find("children");
    if (children == nodes[i].end()) continue;
    if (!children->is_array()) {
      return "node " + std::to_string(i) + ": children is not an array";
    }
    for (const Json& child : *children) {
      if (!isNonNegative(child) || child.get<std::uint64_t>() >= nodes.size()) {
        return "node " + std::to_string(i) + " has a child " + child.dump() +
               " that does not exist";
      }
      const auto c = child.get<std::size_t>();
      // A node that is its own child, or a second parent for a node, is refused here; once every
      // node has at most one parent, only cycles are left to find.
      if (c == i || parents[c] != -1) {
        return "node " + std::to_string(c) + " is reached twice in the node tree";
      }
      parents[c] = static_cast<int>(i);
    }
  }
  // With one parent each, a cycle is a chain that never reaches a root.
  std::vector<char> state(parents.size(), 0);  // 0 unseen, 1 on the path, 2 done
  // Each start climbs its parents, marking nodes 1, until it meets a node already marked or a
  // root. Parents [1,0]: start 0 marks 0, moves to 1, marks 1, moves to 0, which is marked 1 and
  // has a parent, so a cycle is reported.
  for (std::size_t start = 0; start < parents.size(); ++start) {
    std::vector<std::size_t> path;
    std::size_t at = start;
    while (state[at] == 0) {
      state[at] = 1;
      path.push_back(at);
      if (parents[at] < 0) break;
      at = static_cast<std::size_t>(parents[at]);
    }
    // A stop at a node marked 1 with a parent means the climb came back onto its own path; a root
    // marked 1 is only where the loop broke.
    if (state[at] == 1 && parents[at] >= 0) {
      return "node " + std::to_string(at) + " is reached twice in the node tree";
    }
    // Marking the whole path done lets later climbs stop there, so each node is climbed once in
    // all.
    for (std::size_t node : path) state[node] = 2;
  }
  return {};
}

NodeWorlds worldMatrices(const std::vector<Matrix4>& locals,
                         const std::vector<int>& parents) {
  NodeWorlds worlds(locals.size(), identityMatrix);
  std::vector<char> done(locals.size(), 0);
  std::vector<std::size_t> chain;
  for (std::size_t start = 0; start < locals.size(); ++start) {
    // Up to the first node already placed, then down again.
    chain.clear();
    // Climbs from start until it reaches a placed node or a root; chain holds the unplaced nodes,
    // with start first.
    for (std::size_t at = start; !done[at];) {
      chain.push_back(at);
      if (parents[at] < 0) break;
      at = static_cast<std::size_t>(parents[at]);
    }
    // Going down from the top node means each parent's world is set before its child uses it.
    // Chain [5,3,1] with root 1: node 1 gets its local matrix, then 3 gets local times world of 1,
    // then 5 gets local times world of 3.
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
      const int parent = parents[*node];
      worlds[*node] =
          parent < 0
              ? locals[*node]
              : matrixProduct(locals[*node], worlds[static_cast<std::size_t>(parent)]);
      done[*node] = 1;
    }
  }
  return worlds;
}

}  // namespace jolvent::workbench::gltf
