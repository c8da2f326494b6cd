/*
 * Checks the view's camera maths: project places world points on an 800 by 600 screen, zoom and
 * orbit move the camera, and pickNearest finds the screen point under a click. With yaw and pitch
 * at zero, the eye sits on the +Z side of the target at camera.distance, which the depth checks
 * below build on.
 */
#include "workbench/view/camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace jolvent::workbench {
namespace {

TEST(Camera, TargetProjectsToTheCentreAndNearerPointsSpreadWider) {
  Camera camera;
  const ScreenPoint centre = project(camera, 800, 600, camera.target);
  EXPECT_TRUE(centre.visible);
  // These are half of 800 and 600, the centre of the screen.
  EXPECT_FLOAT_EQ(centre.x, 400.0F);
  EXPECT_FLOAT_EQ(centre.y, 300.0F);
  Camera above = camera;
  above.yaw = 0.0F;
  above.pitch = 0.0F;
  const Vec3 up{camera.target.x, camera.target.y + 10, camera.target.z};
  EXPECT_LT(project(above, 800, 600, up).y, 300.0F);  // +Y is up on screen
  const float before = 300.0F - project(above, 800, 600, up).y;
  // A positive notch brings the eye nearer, so the same offset lands further from the centre.
  zoom(above, 120);
  EXPECT_GT(300.0F - project(above, 800, 600, up).y, before);
  // Behind the camera nothing is drawn.
  const Vec3 behind{camera.target.x, camera.target.y, camera.target.z + 1000};
  EXPECT_FALSE(project(above, 800, 600, behind).visible);
}

TEST(Camera, OrbitStopsShortOfThePoles) {
  Camera camera;
  orbit(camera, 0, 100000);
  // 1.5708 is just above a right angle in radians, so pitch stays inside it in either direction.
  EXPECT_LT(camera.pitch, 1.5708F);
  orbit(camera, 0, -200000);
  EXPECT_GT(camera.pitch, -1.5708F);
}

// The sample figure's camera (reach 100) zooms from 20 to 5000 units and
// draws from 1 unit before the eye; other reaches in proportion.
TEST(Camera, ZoomAndTheNearPlaneGoWithTheReach) {
  for (const float reach : {100.0F, 0.9F, 9000.0F}) {
    Camera camera;
    camera.yaw = 0.0F;
    camera.pitch = 0.0F;
    camera.reach = reach;
    camera.distance = 3.5F * reach;
    for (int notch = 0; notch < 200; ++notch) zoom(camera, 120);
    // Zoom clamps in both directions: for reach 9000, the distance stops at 1800 going in and at
    // 450000 going out.
    EXPECT_FLOAT_EQ(camera.distance, 0.2F * reach);
    for (int notch = 0; notch < 400; ++notch) zoom(camera, -120);
    EXPECT_FLOAT_EQ(camera.distance, 50.0F * reach);
    auto atDepth = [&](float depth) {
      return Vec3{camera.target.x, camera.target.y,
                  camera.target.z + camera.distance - depth};
    };
    // The near plane lies at a hundredth of the reach: for reach 0.9, a point at depth 0.00909 is
    // drawn and one at 0.00891 is not.
    EXPECT_TRUE(project(camera, 800, 600, atDepth(0.0101F * reach)).visible) << reach;
    EXPECT_FALSE(project(camera, 800, 600, atDepth(0.0099F * reach)).visible) << reach;
  }
}

TEST(Picking, NearestVisiblePointWithinTheRadius) {
  const std::vector<ScreenPoint> points{
      {10, 10, true}, {14, 10, true}, {12, 10, false}, {100, 100, true}};
  // From (13,10), the second point is 1 away and the first is 3 away.
  EXPECT_EQ(pickNearest(points, 13, 10, 8), 1);
  // From (12,10), the hidden point is 0 away and skipped, and both visible points are 2 away.
  EXPECT_EQ(pickNearest(points, 12, 10, 8), 0);  // hidden one skipped, first of a tie
  // The nearest visible point is about 57 away, beyond the radius of 8, so the result is -1.
  EXPECT_EQ(pickNearest(points, 50, 50, 8), -1);
}

}  // namespace
}  // namespace jolvent::workbench
