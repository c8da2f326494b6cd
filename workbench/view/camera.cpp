/*
 * Turns scene points into pixels for a camera that orbits a target, and changes that camera from
 * mouse input. viewTransform works out the sines, focal length and picture centre once; toView
 * turns a point about the target into the camera's frame; toScreen divides by depth, or refuses
 * points nearer than the near plane. orbit and zoom change the camera in place within limits, and
 * pickNearest chooses among the projected points.
 */
#include "workbench/view/camera.h"

#include <algorithm>
#include <cmath>

namespace jolvent::workbench {

namespace {
constexpr float kRadiansPerPixel = 0.01F;
// 1.5 radians is about 86 degrees either way.
constexpr float kPitchLimit = 1.5F;
// Zoom's limits and the near plane, in the camera's reach: for the sample
// figure (reach 100) 20 to 5000 units, and 1 unit from the eye.
constexpr float kMinimumDistance = 0.2F;
constexpr float kMaximumDistance = 50.0F;
constexpr float kNearDepth = 0.01F;
}  // namespace

ViewTransform viewTransform(const Camera& camera, int width, int height) {
  ViewTransform view;
  view.target = camera.target;
  view.cosYaw = std::cos(camera.yaw);
  view.sinYaw = std::sin(camera.yaw);
  view.cosPitch = std::cos(camera.pitch);
  view.sinPitch = std::sin(camera.pitch);
  view.distance = camera.distance;
  view.nearDepth = camera.reach * kNearDepth;
  // A point whose y / depth equals the half-field tangent lands on the top edge; for a picture 600
  // pixels high, focal is about 724.
  view.focal = static_cast<float>(height) / (2.0F * kHalfFieldTangent);
  view.centreX = static_cast<float>(width) / 2.0F;
  view.centreY = static_cast<float>(height) / 2.0F;
  return view;
}

ViewPoint toView(const ViewTransform& view, const Vec3& point) {
  const float dx = point.x - view.target.x;
  const float dy = point.y - view.target.y;
  const float dz = point.z - view.target.z;
  const float x1 = dx * view.cosYaw - dz * view.sinYaw;
  const float z1 = dx * view.sinYaw + dz * view.cosYaw;
  const float y2 = dy * view.cosPitch - z1 * view.sinPitch;
  const float z2 = dy * view.sinPitch + z1 * view.cosPitch;
  // The target itself lands at depth distance; a positive z2 brings a point nearer the eye.
  return {x1, y2, view.distance - z2};
}

ScreenPoint perspective(const ViewTransform& view, const ViewPoint& point) {
  return {view.centreX + view.focal * point.x / point.depth,
          view.centreY - view.focal * point.y / point.depth, true};
}

ScreenPoint toScreen(const ViewTransform& view, const ViewPoint& point) {
  // The negated test also refuses a NaN depth, and the default ScreenPoint is not visible.
  if (!(point.depth >= view.nearDepth)) return {};
  return perspective(view, point);
}

ScreenPoint project(const Camera& camera, int width, int height, const Vec3& point) {
  const ViewTransform view = viewTransform(camera, width, height);
  return toScreen(view, toView(view, point));
}

void orbit(Camera& camera, int dx, int dy) {
  camera.yaw += static_cast<float>(dx) * kRadiansPerPixel;
  camera.pitch = std::clamp(camera.pitch + static_cast<float>(dy) * kRadiansPerPixel,
                            -kPitchLimit, kPitchLimit);
}

void zoom(Camera& camera, int wheelDelta) {
  // One notch in (120) turns a distance of 350 into 315; a negative delta moves out by the same
  // ratio.
  const float notches = static_cast<float>(wheelDelta) / 120.0F;
  camera.distance =
      std::clamp(camera.distance * std::pow(0.9F, notches),
                 camera.reach * kMinimumDistance, camera.reach * kMaximumDistance);
}

int pickNearest(const std::vector<ScreenPoint>& points, float x, float y, float radius) {
  int best = -1;
  float bestSquared = radius * radius;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i].visible) continue;
    const float ex = points[i].x - x;
    const float ey = points[i].y - y;
    const float squared = ex * ex + ey * ey;
    // A point exactly on the radius counts only while none is found; an equal distance later never
    // replaces the earlier index.
    if (squared < bestSquared || (best < 0 && squared <= bestSquared)) {
      bestSquared = squared;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace jolvent::workbench
