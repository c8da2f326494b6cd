// The viewport's orbiting camera: projection of scene points to pixels and
// picking the point nearest a click.
#pragma once

#include <vector>

#include "math/vec3.h"

namespace jolvent::workbench {

// Half the vertical field of view's tangent: tan(22.5 degrees).
inline constexpr float kHalfFieldTangent = 0.41421356F;

struct Camera {
  Vec3 target{0, 100, 0};
  float yaw = 0.5F;    // radians about +Y
  float pitch = 0.2F;  // radians, positive looks down on the figure
  float distance = 350.0F;
  // The radius of what the camera looks at. The near plane and how far zoom
  // goes in and out are in proportion to it, so that a scene in metres
  // behaves as the same scene in centimetres.
  float reach = 100.0F;
};

struct ScreenPoint {
  float x = 0.0F;
  float y = 0.0F;
  bool visible = false;  // in front of the camera
};

// A point in the camera's frame: x to the right, y up, and depth from the eye
// along the line of sight.
struct ViewPoint {
  float x = 0.0F;
  float y = 0.0F;
  float depth = 0.0F;
};

// The camera's turn and perspective for one picture of width by height
// pixels, worked out once for all of its points.
struct ViewTransform {
  Vec3 target;
  float cosYaw = 1.0F;
  float sinYaw = 0.0F;
  float cosPitch = 1.0F;
  float sinPitch = 0.0F;
  float distance = 0.0F;
  float nearDepth = 0.0F;  // nothing nearer the eye is drawn
  float focal = 0.0F;      // pixels a unit of x / depth spans
  float centreX = 0.0F;
  float centreY = 0.0F;
};

ViewTransform viewTransform(const Camera& camera, int width, int height);
ViewPoint toView(const ViewTransform& view, const Vec3& point);
// The pixel a point at a positive depth lands on (y down), near plane or not.
ScreenPoint perspective(const ViewTransform& view, const ViewPoint& point);
// The same for a point in front of the near plane; nothing for another.
ScreenPoint toScreen(const ViewTransform& view, const ViewPoint& point);

// Perspective with a 45 degree vertical field of view; +Y is up on screen.
ScreenPoint project(const Camera& camera, int width, int height, const Vec3& point);

// Dragging by pixels turns the camera about its target; pitch stops short of
// the poles so that up stays up.
void orbit(Camera& camera, int dx, int dy);
// One wheel notch (120) moves a tenth of the way in or out.
void zoom(Camera& camera, int wheelDelta);

// The index of the visible point nearest (x, y) within radius pixels, or -1.
// Of points equally near, the first.
int pickNearest(const std::vector<ScreenPoint>& points, float x, float y, float radius);

}  // namespace jolvent::workbench
