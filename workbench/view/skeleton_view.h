// What the viewport draws of the scene's shapes: joints at their posed
// positions, bones to their parent joints, and every line in its colour.
#pragma once

#include <array>
#include <vector>

#include "math/vec3.h"
#include "standin_host/standin_scene.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {

struct DrawnJoint {
  standin::Shape* shape = nullptr;
  Vec3 position;
  int parent = -1;  // index of the nearest joint above, or -1
};

struct DrawnLine {
  std::vector<Vec3> points;
  std::array<float, 3> colour{0.5F, 0.5F, 0.5F};  // grey until the line has one
};

struct SkeletonView {
  std::vector<DrawnJoint> joints;
  std::vector<DrawnLine> lines;
};

// Each shape stands where its node does in the current pose, a joint turned
// by its rotation. A shape the document has no node for (the plug-in's axis
// guide) stands on its parent: a part by the transformation the plug-in gave
// it, a joint at its centre's offset from its parent's and turned by its
// rotation, a line's points in its parent's space.
SkeletonView viewOf(const standin::StandInScene& scene, const GltfDocument& document);
// The same from the document's node matrices as the scene is posed, worked
// out already (GltfDocument::nodeWorlds).
SkeletonView viewOf(const standin::StandInScene& scene, const GltfDocument& document,
                    const NodeWorlds& worlds);

}  // namespace jolvent::workbench
