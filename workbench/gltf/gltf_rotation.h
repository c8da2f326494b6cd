// glTF's rotations and key times against the plug-in's: the turn of a
// quaternion, and the rate at which key positions are frames.
#pragma once

#include "math/quaternion.h"

namespace jolvent::workbench {

// Key positions are frames; glTF's key times are seconds at this rate.
inline constexpr float kFramesPerSecond = 30.0F;
// The furthest frame a key may stand at, an hour of motion: a file's keys
// beyond it are refused, so that the timeline and Play always have an end.
inline constexpr float kLastFrame = 3600.0F * kFramesPerSecond;

// glTF's rotation (x, y, z, w), on column vectors, of the same turn as q.
struct GltfRotation {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;
};
GltfRotation toGltfRotation(const Quaternion& q);
Quaternion fromGltfRotation(const GltfRotation& r);

}  // namespace jolvent::workbench
