#include "workbench/core/timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace jolvent::workbench {
namespace {

TEST(Slerp, HalfWayAboutOneAxisAndTheShortArc) {
  const float half = std::sqrt(0.5F);
  const Quaternion identity{};
  const Quaternion quarter{half, 0, 0, -half};  // 90 degrees about Z
  const Quaternion eighth = slerp(identity, quarter, 0.5F);
  EXPECT_NEAR(eighth.w, std::cos(0.3926991F), 1e-6);
  EXPECT_NEAR(eighth.z, -std::sin(0.3926991F), 1e-6);
  // -quarter is the same rotation: the blend must not swing the long way.
  const Quaternion viaNegated = slerp(identity, {-half, 0, 0, half}, 0.5F);
  EXPECT_NEAR(std::fabs(viaNegated.w), eighth.w, 1e-6);
  EXPECT_NEAR(viaNegated.z / viaNegated.w, eighth.z / eighth.w, 1e-6);
}

TEST(Timeline, HoldsTheEndsAndBlendsBetweenKeys) {
  const float half = std::sqrt(0.5F);
  const std::vector<standin::MotionKey> keys{{0, {}, 0}, {10, {half, -half, 0, 0}, 4}};
  EXPECT_FALSE(evaluateMotion({}, 3).has_value());
  EXPECT_FLOAT_EQ(evaluateMotion(keys, -5)->value, 0);
  EXPECT_FLOAT_EQ(evaluateMotion(keys, 50)->value, 4);
  const Pose middle = *evaluateMotion(keys, 5);
  EXPECT_FLOAT_EQ(middle.value, 2);
  EXPECT_NEAR(middle.rotation.x, -std::sin(0.3926991F), 1e-6);
}

// Between two keys the pose follows the interpolation the document keeps for
// them, as glTF defines it: STEP holds the first key, CUBICSPLINE follows the
// Hermite spline of the keys' values and tangents.
TEST(Timeline, BetweenKeysFollowsTheCurvesInterpolation) {
  const float half = std::sqrt(0.5F);
  const std::vector<standin::MotionKey> keys{{0, {}, 0}, {10, {}, 4}};
  RotationCurve curve = curveOfKeys(keys, nullptr);
  ASSERT_EQ(curve.keys.size(), 2U);

  curve.interpolation = Interpolation::step;
  const Pose held = *evaluateMotion(keys, 9, &curve);
  EXPECT_EQ(held.value, 0.0F);
  const std::vector<standin::MotionKey> turning{{0, {}, 0}, {10, {half, 0, 0, -half}, 4}};
  RotationCurve stepped = curveOfKeys(turning, nullptr);
  stepped.interpolation = Interpolation::step;
  EXPECT_EQ(evaluateMotion(turning, 9.9F, &stepped)->rotation.w, 1.0F);
  EXPECT_EQ(evaluateMotion(turning, 10, &stepped)->rotation.w, half);

  // Both keys the identity, but the first leaves at 24 units of z a second:
  // half way through its third of a second, 0.125 × 24 / 3 = 1 of z and 1 of
  // w, which is 90 degrees about glTF's Z (the plug-in's -Z), normalised.
  curve.interpolation = Interpolation::cubicSpline;
  curve.keys[0].out = {0, 0, 24, 0};
  const Pose middle = *evaluateMotion(keys, 5, &curve);
  EXPECT_NEAR(middle.rotation.w, half, 1e-6);
  EXPECT_NEAR(middle.rotation.z, -half, 1e-6);
  EXPECT_FLOAT_EQ(middle.value, 2);
  EXPECT_EQ(evaluateMotion(keys, 5)->rotation.w, 1.0F) << "linear, without a curve";
}

}  // namespace
}  // namespace jolvent::workbench
