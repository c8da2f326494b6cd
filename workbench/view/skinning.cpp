/*
 * Poses meshes for drawing. For each position of a skinned mesh, up to four joint matrices are
 * blended by their weights; any other mesh is moved by its node's world matrix. A missing node,
 * skin or joint makes the result empty, and posedMeshes drops such meshes along with those whose
 * triangles index past their positions.
 */
#include "workbench/view/skinning.h"

#include <algorithm>
#include <cstddef>

#include "math/affine.h"

namespace jolvent::workbench {

namespace {

bool hasNode(const NodeWorlds& worlds, int node) {
  return node >= 0 && static_cast<std::size_t>(node) < worlds.size();
}

// Each joint's inverse bind matrix followed by its world matrix, or nothing
// when the skin names a node the pose lacks. A skin without inverse bind
// matrices binds with the identity, as glTF has it.
std::vector<Matrix4> skinMatrices(const SkinGeometry& skin, const NodeWorlds& worlds) {
  const std::size_t count = skin.jointNodes.size();
  const bool bound = !skin.inverseBindMatrices.empty();
  // When inverse bind matrices are present, there must be exactly one for each joint.
  if (bound && skin.inverseBindMatrices.size() != count) return {};
  std::vector<Matrix4> matrices;
  matrices.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    const int node = skin.jointNodes[j];
    if (!hasNode(worlds, node)) return {};
    const Matrix4& world = worlds[static_cast<std::size_t>(node)];
    matrices.push_back(bound ? affineProduct(skin.inverseBindMatrices[j], world) : world);
  }
  return matrices;
}

std::vector<Vec3> skinned(const MeshGeometry& mesh, const SkinGeometry& skin,
                          const NodeWorlds& worlds) {
  const std::vector<Vec3>& positions = *mesh.positions;
  const Weighting& weighting = *mesh.weighting;
  const std::size_t count = positions.size();
  // Every position needs its own set of four joints and four weights.
  if (weighting.joints.size() != count || weighting.weights.size() != count) return {};
  const std::vector<Matrix4> matrices = skinMatrices(skin, worlds);
  if (matrices.size() != skin.jointNodes.size()) return {};
  std::vector<Vec3> posed(count);
  for (std::size_t i = 0; i < count; ++i) {
    Vec3 sum;
    for (int k = 0; k < 4; ++k) {
      const float weight = weighting.weights[i][static_cast<std::size_t>(k)];
      // A zero weight is skipped, so its joint index does not need to be valid.
      if (weight == 0.0F) continue;
      const std::size_t joint = weighting.joints[i][static_cast<std::size_t>(k)];
      // One bad joint index empties the whole mesh. Weights are summed as given: weights of 0.75
      // and 0.25 on joints that place the point at (4, 0, 0) and (0, 4, 0) give (3, 1, 0).
      if (joint >= matrices.size()) return {};
      const Vec3 p = transformPoint(positions[i], matrices[joint]);
      sum.x += weight * p.x;
      sum.y += weight * p.y;
      sum.z += weight * p.z;
    }
    posed[i] = sum;
  }
  return posed;
}

}  // namespace

std::vector<Vec3> posedPositions(const MeshGeometry& mesh, const Geometry& geometry,
                                 const NodeWorlds& worlds) {
  if (mesh.skin >= 0) {
    // A skin index past the document's skins makes the mesh unposeable.
    if (static_cast<std::size_t>(mesh.skin) >= geometry.skins.size()) return {};
    return skinned(mesh, geometry.skins[static_cast<std::size_t>(mesh.skin)], worlds);
  }
  if (!hasNode(worlds, mesh.node)) return {};
  const Matrix4& world = worlds[static_cast<std::size_t>(mesh.node)];
  std::vector<Vec3> posed;
  posed.reserve(mesh.positions->size());
  for (const Vec3& p : *mesh.positions) posed.push_back(transformPoint(p, world));
  return posed;
}

std::vector<PosedMesh> posedMeshes(const Geometry& geometry, const NodeWorlds& worlds) {
  std::vector<PosedMesh> meshes;
  for (const MeshGeometry& mesh : geometry.meshes) {
    std::vector<Vec3> positions = posedPositions(mesh, geometry, worlds);
    // Meshes that cannot be posed, and meshes with no positions, are left out.
    if (positions.empty()) continue;
    // A mesh with no triangles passes this check and is kept.
    const bool named =
        std::all_of(mesh.triangles->begin(), mesh.triangles->end(),
                    [&](std::uint32_t index) { return index < positions.size(); });
    // The entry points at the mesh inside geometry, so geometry must outlive it.
    if (named) meshes.push_back({&mesh, std::move(positions)});
  }
  return meshes;
}

}  // namespace jolvent::workbench
