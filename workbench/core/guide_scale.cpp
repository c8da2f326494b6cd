#include "workbench/core/guide_scale.h"

#include <algorithm>

namespace jolvent::workbench {

namespace {

// The sample figure's joints span this much, in its centimetres; its guide,
// at scale 1, is a hundred units long.
constexpr float kFigureSpan = 110.0F;

}  // namespace

float guideScaleFor(const PosedScene& posed) {
  const std::vector<DrawnJoint>& joints = posed.skeleton.joints;
  if (joints.size() < 2) return 1.0F;
  Vec3 low = joints[0].position;
  Vec3 high = low;
  for (const DrawnJoint& joint : joints) {
    low = {std::min(low.x, joint.position.x), std::min(low.y, joint.position.y),
           std::min(low.z, joint.position.z)};
    high = {std::max(high.x, joint.position.x), std::max(high.y, joint.position.y),
            std::max(high.z, joint.position.z)};
  }
  const float span = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
  return span > 0.0F ? span / kFigureSpan : 1.0F;
}

}  // namespace jolvent::workbench
