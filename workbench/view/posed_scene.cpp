/*
 * Works out the node world matrices once and derives the skeleton and the posed meshes from them,
 * then the bounds from both, so that all of them agree on one pose.
 */
#include "workbench/view/posed_scene.h"

#include <utility>

namespace jolvent::workbench {

PosedScene poseScene(const standin::StandInScene& scene, const GltfDocument& document) {
  PosedScene posed;
  posed.worlds = document.nodeWorlds(scene);
  posed.skeleton = viewOf(scene, document, posed.worlds);
  posed.meshes = posedMeshes(document.geometry(), posed.worlds);
  posed.bounds = boundsOf(posed.meshes, posed.skeleton);
  return posed;
}

}  // namespace jolvent::workbench
