// The scene as it is posed now, worked out once after each change and shared
// by everything that needs it: the guide's scale, the framing, the painting
// and the picking. It is a value of one moment, so whoever holds one makes
// it again when the scene changes, and after an open (its meshes point into
// the document's geometry).
#pragma once

#include <vector>

#include "standin_host/standin_scene.h"
#include "workbench/gltf/geometry.h"
#include "workbench/gltf/gltf_document.h"
#include "workbench/view/framing.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"

namespace jolvent::workbench {

struct PosedScene {
  NodeWorlds worlds;              // every node's world matrix
  SkeletonView skeleton;          // the joints and lines where they stand
  std::vector<PosedMesh> meshes;  // every mesh that can be posed, posed
  Bounds bounds;                  // of the meshes and the joints
};

// The node matrices once, and the skeleton, the meshes and their bounds
// from them.
PosedScene poseScene(const standin::StandInScene& scene, const GltfDocument& document);

}  // namespace jolvent::workbench
