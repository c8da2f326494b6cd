// The document's meshes where the pose puts them: linear blend skinning of a
// skinned mesh over its joints' world matrices, the node's world matrix for
// the others.
#pragma once

#include <vector>

#include "math/vec3.h"
#include "workbench/gltf/geometry.h"

namespace jolvent::workbench {

// Every position of the mesh in world space. A skinned position v is
// Σ wᵢ · (v × inverseBindᵢ × World(jointᵢ)), and the mesh node's own matrix
// plays no part; an unskinned one is v × World(node). Empty when the mesh
// names a node, skin or joint the document or the pose lacks, so that a mesh
// whose pose is unknown is not drawn at all.
std::vector<Vec3> posedPositions(const MeshGeometry& mesh, const Geometry& geometry,
                                 const NodeWorlds& worlds);

// A mesh ready to be drawn: its triangles and colour, and its positions posed.
struct PosedMesh {
  const MeshGeometry* mesh = nullptr;
  std::vector<Vec3> positions;
};

// Every mesh of the geometry that can be posed, and whose triangles name only
// positions it has.
std::vector<PosedMesh> posedMeshes(const Geometry& geometry, const NodeWorlds& worlds);

}  // namespace jolvent::workbench
