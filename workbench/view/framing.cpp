#include "workbench/view/framing.h"

#include <algorithm>
#include <cmath>

namespace jolvent::workbench {

namespace {
// What the bounds take of the picture's width or height, whichever is
// the tighter.
constexpr float kFilled = 0.9F;
}  // namespace

void addPoint(Bounds& bounds, const Vec3& point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    return;
  if (bounds.empty) {
    bounds = {point, point, false};
    return;
  }
  bounds.low = {std::min(bounds.low.x, point.x), std::min(bounds.low.y, point.y),
                std::min(bounds.low.z, point.z)};
  bounds.high = {std::max(bounds.high.x, point.x), std::max(bounds.high.y, point.y),
                 std::max(bounds.high.z, point.z)};
}

Bounds boundsOf(const std::vector<PosedMesh>& meshes, const SkeletonView& skeleton) {
  Bounds bounds;
  for (const PosedMesh& mesh : meshes)
    for (const Vec3& p : mesh.positions) addPoint(bounds, p);
  for (const DrawnJoint& joint : skeleton.joints) addPoint(bounds, joint.position);
  return bounds;
}

Camera framed(const Camera& camera, const Bounds& bounds, int width, int height) {
  if (bounds.empty || width <= 0 || height <= 0) return camera;
  Camera result = camera;
  result.target = {(bounds.low.x + bounds.high.x) / 2, (bounds.low.y + bounds.high.y) / 2,
                   (bounds.low.z + bounds.high.z) / 2};
  const Vec3 half{(bounds.high.x - bounds.low.x) / 2, (bounds.high.y - bounds.low.y) / 2,
                  (bounds.high.z - bounds.low.z) / 2};
  const float radius = std::sqrt(vecDot(half, half));
  if (!(radius > 0.0F)) return result;
  // Each corner, seen from the target at distance 0, lies at x, y and a
  // depth of -toward; at distance D it shows at focal * x / (D - toward)
  // from the middle, which fits the picture once D is at least toward +
  // focal * |x| / room (and the same for y).
  result.distance = 0.0F;
  const ViewTransform view = viewTransform(result, width, height);
  const float roomX = view.centreX * kFilled;
  const float roomY = view.centreY * kFilled;
  float fitting = 0.0F;
  float nearest = 0.0F;
  for (const float dx : {-half.x, half.x})
    for (const float dy : {-half.y, half.y})
      for (const float dz : {-half.z, half.z}) {
        const ViewPoint corner = toView(
            view, {result.target.x + dx, result.target.y + dy, result.target.z + dz});
        const float toward = -corner.depth;
        nearest = std::max(nearest, toward);
        fitting = std::max({fitting, toward + view.focal * std::abs(corner.x) / roomX,
                            toward + view.focal * std::abs(corner.y) / roomY});
      }
  // Seen end-on a thin thing takes no room at any distance: the eye stays
  // out of the bounds by their half diagonal.
  result.distance = std::max(fitting, nearest + radius);
  result.reach = radius;
  return result;
}

}  // namespace jolvent::workbench
