// Numbers that are no numbers, from the stored settings or from the host:
// the panel never shows one, never composes a rotation from one and never
// writes one back.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math/euler.h"
#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// These three values (NaN and both infinities) are fed in as stored settings and as host rotations
// and values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Returns true for an empty vector, so a joint without a stored stream also passes.
bool allFinite(const std::vector<float>& values) {
  for (float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

class NotANumber : public PanelScenario {
protected:
  NotANumber() : joint(scene().addBallJoint("elbow")) {
    // The joint starts at the identity turned by 30 about kX, so the panel has a rotation of its
    // own to show.
    joint.setRotation(applyAxisDelta({1, 0, 0, 0}, &kX, 30, 0));
  }
  standin::Shape& joint;
};

TEST_F(NotANumber, StoredAnglesWithOneNotFiniteReadAsAbsent) {
  openPanelOn({&joint});
  // What the boxes show from the joint's rotation alone; a stream with a bad angle must change
  // none of it.
  const std::vector<std::string> withoutStream{text(kYawBox), text(kPitchBox),
                                               text(kRollBox)};
  for (float bad : {kNaN, kInf, -kInf}) {
    // Indices 6, 7 and 8 are the stored yaw, pitch and roll angles; indices 0 to 5 are their
    // limits.
    for (std::size_t angle = 6; angle < 9; ++angle) {
      SCOPED_TRACE(testing::Message() << bad << " at " << angle);
      std::vector<float> stored{-90, 90, -45, 45, -30, 30, 10, 20, 5};
      stored[angle] = bad;
      joint.putStream(kSettingsKey).setFloats(stored);
      // Selecting nothing and then the joint again makes the panel read the new stream.
      select({});
      select({&joint});

      EXPECT_EQ(
          (std::vector<std::string>{text(kYawBox), text(kPitchBox), text(kRollBox)}),
          withoutStream);
      press(kUndo);  // writes the shown angles
      EXPECT_TRUE(allFinite(storedFloats(joint)));
    }
  }
}

TEST_F(NotANumber, AStoredLimitNotFiniteIsAWholeTurn) {
  // The pairs at 0..1, 2..3 and 4..5 are the pitch, yaw and roll limits; 10, 20 and 5 are the yaw,
  // pitch and roll angles.
  joint.putStream(kSettingsKey).setFloats({kNaN, 90, -kInf, 45, -30, kInf, 10, 20, 5});
  openPanelOn({&joint});

  // NaN as the lower pitch limit reads as -360, while the finite 90 is kept as the upper limit.
  EXPECT_EQ(slider(kPitchSlider), (SliderState{20, -360, 360, -360, 90}));
  EXPECT_EQ(slider(kYawSlider), (SliderState{10, -360, 360, -360, 45}));
  // The roll limit kInf reads as 360, and -30 is kept.
  EXPECT_EQ(slider(kRollSlider), (SliderState{5, -360, 360, -30, 360}));
  drag(kPitchSlider, {-200});
  // -200 lies within the -360 that replaced the NaN, so the box shows the value exactly as
  // dragged.
  EXPECT_EQ(text(kPitchBox), "-200.000000") << "no limit held the drag at a NaN";
}

TEST_F(NotANumber, AHostRotationNotFiniteIsEditedFromTheIdentity) {
  joint.setRotation({kNaN, 0, 0, 0});
  openPanelOn({&joint});

  EXPECT_EQ(text(kPitchBox), "0.000000");
  EXPECT_EQ(text(kRollBox), "0.000000");
  // Only the ending is checked, so the box may also show "-0.000000".
  EXPECT_THAT(text(kYawBox), EndsWith("0.000000"));
  EXPECT_TRUE(std::isnan(joint.rotation().w)) << "showing it writes nothing back";

  // A rejected entry restores a number.
  type(kPitchBox, "abc");
  EXPECT_EQ(text(kPitchBox), "0.000000");

  drag(kPitchSlider, {40});
  const Components turned = components(joint.rotation());
  // The drag is composed on the identity, not on the NaN rotation.
  const Components expected = components(applyAxisDelta({1, 0, 0, 0}, &kX, 40, 0));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(turned[i], expected[i], 1e-6F) << i;
  press(kUndo);
  // Undo goes back to Quaternion{} and not to the NaN rotation the host gave.
  EXPECT_EQ(components(joint.rotation()), components(Quaternion{}));
  EXPECT_TRUE(allFinite(storedFloats(joint)));
}

TEST_F(NotANumber, ADefaultRotationNotFiniteResetsToTheIdentity) {
  // A single infinite component is enough to make the whole default rotation unusable.
  joint.setDefaultRotation({0, kInf, 0, 0});
  openPanelOn({&joint});
  press(kReset);
  EXPECT_EQ(components(joint.rotation()), components(Quaternion{}));
  EXPECT_EQ(text(kPitchBox), "0.000000");
}

TEST_F(NotANumber, AShapeChangeOfANotFiniteRotationLeavesTheStoredAnglesAlone) {
  joint.putStream(kSettingsKey).setFloats({-90, 90, -45, 45, -30, 30, 10, 20, 5});
  openScene();
  // The host notice comes while no panel has been opened by the command.
  joint.setRotation({kNaN, kNaN, kNaN, kNaN});
  host.notifier().shapesChanged({&joint});
  EXPECT_EQ(storedFloats(joint),
            (std::vector<float>{-90, 90, -45, 45, -30, 30, 10, 20, 5}));
}

TEST_F(PanelScenario, AValuedJointsNumbersNotFiniteAreShownAsZeroAndNotWrittenBack) {
  standin::Shape& joint = scene().addValuedJoint("finger", 13, kNaN, -kInf, kInf, kNaN);
  openPanelOn({&joint});

  EXPECT_EQ(text(kJointBox), "0.000000");
  EXPECT_EQ(text(kJointMinLabel), "0.00");
  EXPECT_EQ(text(kJointMaxLabel), "0.00");
  EXPECT_EQ(slider(kJointSlider).position, 0);
  EXPECT_TRUE(std::isnan(joint.value()));
  // The joint keeps the NaN and -inf it was given; only the panel shows zeros.
  EXPECT_EQ(joint.minimum(), -kInf);

  type(kJointBox, "x");
  EXPECT_EQ(text(kJointBox), "0.000000");
  press(kReset);
  EXPECT_EQ(joint.value(), 0.0F) << "a default that is no number resets to 0";
}

TEST_F(PanelScenario, AValueTooLargeToScaleBy180IsShownAsTheLargestNumber) {
  const float huge = std::numeric_limits<float>::max() / 100;
  // 180 times huge is beyond the largest float, so a scaled value would overflow to infinity.
  standin::Shape& joint = scene().addValuedJoint("jaw", 2, huge, -huge, huge);
  openPanelOn({&joint});

  for (int id : {kJointBox, kJointMinLabel, kJointMaxLabel}) {
    EXPECT_THAT(text(id), Not(HasSubstr("inf"))) << id;
  }
  // 3402823 are the leading digits of std::numeric_limits<float>::max().
  EXPECT_THAT(text(kJointBox), StartsWith("3402823"));
  EXPECT_THAT(text(kJointMinLabel), StartsWith("-3402823"));
}

}  // namespace
}  // namespace jolvent::test
