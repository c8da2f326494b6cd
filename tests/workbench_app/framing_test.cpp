/*
 * Tests how framed fits a camera to a box of bounds for a picture size, keeping its yaw and pitch,
 * with project showing where the box's corners land. The frames mix units, proportions, tiny boxes
 * far out and landscape or portrait pictures, and each starts from two cameras. Further checks
 * compare metres with centimetres under zoom, cover empty, single-point, zero-size and end-on
 * cases, and check how addPoint and boundsOf gather points.
 */
#include "workbench/view/framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace jolvent::workbench {
namespace {

// Corner i takes the high x when bit 0 of i is set, the high y for bit 1 and the high z for bit 2;
// the metres test pairs corners by this index.
std::array<Vec3, 8> cornersOf(const Bounds& b) {
  return {{{b.low.x, b.low.y, b.low.z},
           {b.high.x, b.low.y, b.low.z},
           {b.low.x, b.high.y, b.low.z},
           {b.high.x, b.high.y, b.low.z},
           {b.low.x, b.low.y, b.high.z},
           {b.high.x, b.low.y, b.high.z},
           {b.low.x, b.high.y, b.high.z},
           {b.high.x, b.high.y, b.high.z}}};
}

// Built through addPoint, so the box is gathered the way the framing code gathers its own points.
Bounds box(Vec3 low, Vec3 high) {
  Bounds bounds;
  addPoint(bounds, low);
  addPoint(bounds, high);
  return bounds;
}

struct Frame {
  const char* name;
  Bounds bounds;
  int width;
  int height;
};

// A person in centimetres and in metres, a long flat thing, a tall thin one,
// a small thing far from the origin; landscape and portrait pictures.
const Frame kFrames[] = {
    {"a person in centimetres", box({-40, 0, -15}, {40, 180, 15}), 800, 600},
    {"a person in metres", box({-0.4F, 0, -0.15F}, {0.4F, 1.8F, 0.15F}), 800, 600},
    {"a person in a portrait picture", box({-40, 0, -15}, {40, 180, 15}), 300, 700},
    {"a long flat thing", box({-500, 0, -20}, {500, 2, 20}), 800, 600},
    {"a tall thin thing", box({-1, -300, -1}, {1, 300, 1}), 640, 480},
    {"a small thing far away", box({1000, 2000, -3000}, {1000.5F, 2001, -2999.8F}), 800,
     600},
};

TEST(Framing, EverythingIsInThePictureAndFillsAGoodPartOfIt) {
  for (const Frame& f : kFrames) {
    // A default camera and one that is moved and turned, so framing must work whatever way the
    // camera already faces.
    for (const Camera& start : {Camera{}, Camera{{5, 5, 5}, -2.0F, -0.7F, 20.0F, 3.0F}}) {
      const Camera camera = framed(start, f.bounds, f.width, f.height);
      EXPECT_EQ(camera.yaw, start.yaw) << f.name << ": framing turns nothing";
      EXPECT_EQ(camera.pitch, start.pitch) << f.name;
      // The extremes start far outside any picture, so the first projected corner replaces them.
      float left = 1e9F;
      float right = -1e9F;
      float top = 1e9F;
      float bottom = -1e9F;
      for (const Vec3& corner : cornersOf(f.bounds)) {
        const ScreenPoint s = project(camera, f.width, f.height, corner);
        // Every corner must land in front of the eye before its screen position means anything.
        ASSERT_TRUE(s.visible) << f.name;
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
      }
      EXPECT_GE(left, 0) << f.name;
      EXPECT_LE(right, static_cast<float>(f.width)) << f.name;
      EXPECT_GE(top, 0) << f.name;
      EXPECT_LE(bottom, static_cast<float>(f.height)) << f.name;
      // The larger of the two fractions counts: a tall person in a landscape picture may fill the
      // height and little of the width, and must still cover more than half of one of them.
      const float filled = std::max((right - left) / static_cast<float>(f.width),
                                    (bottom - top) / static_cast<float>(f.height));
      EXPECT_GT(filled, 0.5F) << f.name;
    }
  }
}

TEST(Framing, MetresAndCentimetresLookTheSame) {
  const Bounds centimetres = box({-40, 0, -15}, {40, 180, 15});
  const Bounds metres = box({-0.4F, 0, -0.15F}, {0.4F, 1.8F, 0.15F});
  const Camera inCentimetres = framed(Camera{}, centimetres, 800, 600);
  const Camera inMetres = framed(Camera{}, metres, 800, 600);
  // Reach scales with the model: the person in metres, times 100, must come to the same reach as
  // the one in centimetres.
  EXPECT_NEAR(inMetres.reach * 100, inCentimetres.reach, 1e-3);
  for (std::size_t i = 0; i < 8; ++i) {
    const ScreenPoint a = project(inCentimetres, 800, 600, cornersOf(centimetres)[i]);
    const ScreenPoint b = project(inMetres, 800, 600, cornersOf(metres)[i]);
    EXPECT_NEAR(a.x, b.x, 0.01) << "corner " << i;
    EXPECT_NEAR(a.y, b.y, 0.01) << "corner " << i;
  }
  // Zoom goes as far in and out in either, and a point half the reach from
  // the eye is still drawn in both.
  Camera nearer[] = {inCentimetres, inMetres};
  for (Camera& camera : nearer) {
    // A hundred notches of 120 go in until zoom stops; the stopping distance, as a fraction of
    // reach, must be the same for both units.
    for (int notch = 0; notch < 100; ++notch) zoom(camera, 120);
    EXPECT_NEAR(camera.distance / camera.reach, nearer[0].distance / nearer[0].reach,
                1e-3);
    // The point lies on the line of sight, half the reach in front of the eye, with yaw and pitch
    // set to 0 below so that line runs along z.
    const Vec3 close{camera.target.x, camera.target.y,
                     camera.target.z + camera.distance - camera.reach / 2};
    Camera straight = camera;
    straight.yaw = 0;
    straight.pitch = 0;
    EXPECT_TRUE(project(straight, 800, 600, close).visible);
  }
}

TEST(Framing, NothingToFrameLeavesTheCameraAndOnePointMovesTheTarget) {
  const Camera start;
  // Empty bounds give nothing to fit, so distance and target stay as they were.
  const Camera unchanged = framed(start, Bounds{}, 800, 600);
  EXPECT_EQ(unchanged.distance, start.distance);
  EXPECT_EQ(unchanged.target.y, start.target.y);
  Bounds point;
  addPoint(point, {7, 8, 9});
  // A single point has no size: the target moves onto it, while distance and reach keep their old
  // values.
  const Camera moved = framed(start, point, 800, 600);
  EXPECT_EQ(moved.target.x, 7);
  EXPECT_EQ(moved.target.z, 9);
  EXPECT_EQ(moved.distance, start.distance);
  EXPECT_EQ(moved.reach, start.reach);
  // With a width of 0 the picture has no shape to fit, so the distance stays.
  EXPECT_EQ(framed(start, box({0, 0, 0}, {1, 1, 1}), 0, 600).distance, start.distance)
      << "a picture of no size frames nothing";
  // A rod seen end-on takes no room in the picture, but stays before the eye.
  const Bounds rod = box({0, 0, -50}, {0, 0, 50});
  // Straight on, the rod runs along the line of sight: it spans no pixels, but framing must still
  // put the eye more than 50 from the target so that both ends project in front of it.
  const Camera endOn = framed(Camera{{}, 0, 0, 10, 1}, rod, 800, 600);
  EXPECT_TRUE(project(endOn, 800, 600, rod.high).visible);
  EXPECT_TRUE(project(endOn, 800, 600, rod.low).visible);
}

TEST(Framing, TheBoundsHoldEveryPosedPositionAndJointAndNoNumberThatIsNone) {
  MeshGeometry mesh;
  const std::vector<PosedMesh> meshes{{&mesh, {{1, 2, 3}, {-4, 5, 0}}},
                                      {&mesh, {{0, -6, 10}}}};
  SkeletonView skeleton;
  skeleton.joints.push_back({nullptr, {20, 0, 0}, -1});
  Bounds bounds = boundsOf(meshes, skeleton);
  // The NaN point comes after boundsOf and must be dropped whole: its 100s reach neither high.y
  // nor high.z.
  addPoint(bounds, {std::nanf(""), 100, 100});
  ASSERT_FALSE(bounds.empty);
  // low.x -4 comes from the first mesh's second position, low.y -6 and high.z 10 from the second
  // mesh, and high.x 20 from the joint alone.
  EXPECT_EQ(bounds.low.x, -4);
  EXPECT_EQ(bounds.low.y, -6);
  EXPECT_EQ(bounds.low.z, 0);
  EXPECT_EQ(bounds.high.x, 20);
  EXPECT_EQ(bounds.high.y, 5);
  EXPECT_EQ(bounds.high.z, 10);
  EXPECT_TRUE(boundsOf({}, {}).empty);
}

}  // namespace
}  // namespace jolvent::workbench
