// Framing: the camera turned to what the viewport draws, at the distance
// where all of it fills the picture, whatever the scene's units.
#pragma once

#include <vector>

#include "math/vec3.h"
#include "workbench/view/camera.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"

namespace jolvent::workbench {

// An axis-aligned box; empty until a point is added.
struct Bounds {
  Vec3 low;
  Vec3 high;
  bool empty = true;
};

void addPoint(Bounds& bounds, const Vec3& point);

// What the viewport draws: every mesh's posed positions and every joint.
Bounds boundsOf(const std::vector<PosedMesh>& meshes, const SkeletonView& skeleton);

// The camera looking as before at the middle of the bounds, from the
// distance where their corners just fit a picture of width by height, with a
// margin; its reach becomes their half diagonal. Empty bounds leave the
// camera as it was; a single point moves the target to it and keeps the
// distance.
Camera framed(const Camera& camera, const Bounds& bounds, int width, int height);

}  // namespace jolvent::workbench
