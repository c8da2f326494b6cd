// Drags, typed values, UNDO and RESET, and the keys they record.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "math/euler.h"
#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

// A ball joint with stored limits, Pitch -90..90 and Yaw -45..45, and the
// stored angles yaw 10, pitch 20, roll 5; the host records motion at 5.
class Sliders : public PanelScenario {
protected:
  Sliders() : joint(scene().addBallJoint("elbow")) {
    joint.putStream(kSettingsKey).setFloats({-90, 90, -45, 45, -360, 360, 10, 20, 5});
    joint.motion().setPresent(true);
    host.app().setRecordingMotion(true);
    scene().setSequencePosition(5);
    openPanelOn({&joint});
  }

  standin::Shape& joint;
};

TEST_F(Sliders, AYawDragComposesItsStepsSnapsBackAtTheLimitAndRecordsAKeyAtTheEnd) {
  const Quaternion start = joint.rotation();
  drag(kYawSlider, {20, 30, 40});

  Quaternion expected = applyAxisDelta(start, &kY, 20, 10);
  expected = applyAxisDelta(expected, &kY, 30, 20);
  expected = applyAxisDelta(expected, &kY, 40, 30);
  EXPECT_EQ(components(joint.rotation()), components(expected))
      << "three increments of 10 degrees";
  EXPECT_EQ(text(kYawBox), "40.000000");
  EXPECT_EQ(storedFloats(joint),
            (std::vector<float>{-90, 90, -45, 45, -360, 360, 40, 20, 5}));
  ASSERT_EQ(joint.motion().keys().size(), 1U);
  EXPECT_EQ(joint.motion().keys()[0].position, 5);
  EXPECT_EQ(components(joint.motion().keys()[0].rotation), components(expected));

  // Past yawMax the thumb is put back at the limit each time. A mouse
  // release under Wine ends the move twice: the second end finds the key at
  // the current position and overwrites it with the same rotation.
  drag(kYawSlider, {50, 60}, 2);
  expected = applyAxisDelta(expected, &kY, 45, 40);
  expected = applyAxisDelta(expected, &kY, 45, 45);
  EXPECT_EQ(slider(kYawSlider).position, 45);
  EXPECT_EQ(text(kYawBox), "45.000000");
  EXPECT_EQ(components(joint.rotation()), components(expected));
  ASSERT_EQ(joint.motion().keys().size(), 1U);
  EXPECT_EQ(components(joint.motion().keys()[0].rotation), components(expected));
}

TEST_F(Sliders, APageStepMovesTheJointAndRecordsAKeyAtItsEnd) {
  scene().setSequencePosition(8);
  scroll(kPitchSlider, TB_PAGEDOWN, 50);
  EXPECT_EQ(text(kPitchBox), "50.000000");
  EXPECT_EQ(joint.motion().keys().size(), 1U);
}

struct TypedCase {
  const char* typed;
  const char* shown;  // the box afterwards
  int slider;         // the Pitch slider afterwards
  float pitch;        // stored with the joint
};

// A case is named by what is typed, so that its name is the same in every build.
void PrintTo(const TypedCase& entry, std::ostream* out) {
  *out << '"' << entry.typed << '"';
}

class TypedPitch : public Sliders, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedPitch, IsClampedOrRestoredAndApplied) {
  const TypedCase& c = GetParam();
  type(kPitchBox, c.typed);
  EXPECT_EQ(text(kPitchBox), c.shown);
  EXPECT_EQ(slider(kPitchSlider).position, c.slider);
  ASSERT_EQ(storedFloats(joint).size(), 9U);
  EXPECT_EQ(storedFloats(joint)[7], c.pitch);
  EXPECT_EQ(joint.motion().keys().size(), 1U) << "every accepted entry records a key";
}

INSTANTIATE_TEST_SUITE_P(Entries, TypedPitch,
                         ::testing::Values(TypedCase{"45", "45", 45, 45},
                                           TypedCase{"200", "90.000000", 90, 90},
                                           TypedCase{"-100.5", "-90.000000", -90, -90},
                                           TypedCase{"-", "-", 0, 0},
                                           TypedCase{"-.5", "-.5", 0, -0.5F},
                                           // Rejected: the text from when the box got the
                                           // focus returns, and is committed again.
                                           TypedCase{"abc", "20.000000", 20, 20},
                                           TypedCase{"+5", "20.000000", 20, 20},
                                           TypedCase{" 5", "20.000000", 20, 20},
                                           TypedCase{"", "20.000000", 20, 20}));

// A box whose focus notice ended with a host failure has no text from before
// the typing: a rejected text is put back once, not again and again, and the
// box still takes numbers.
TEST_F(Sliders, ARejectedTextWithNoTextToRestoreEndsAndTheBoxGoesOn) {
  host.failNext("HostApp::currentScene");  // the box's focus notice
  type(kPitchBox, "abc");
  EXPECT_EQ(storedFloats(joint)[7], 20);

  type(kPitchBox, "30");
  EXPECT_EQ(storedFloats(joint)[7], 30);
  EXPECT_EQ(slider(kPitchSlider).position, 30);
}

TEST_F(PanelScenario, TypingIntoTheJointBoxOfAKindTwoJointScalesBy180) {
  standin::Shape& joint = scene().addValuedJoint("jaw", 2, 0, -1, 1);
  openPanelOn({&joint});

  type(kJointBox, "90");
  EXPECT_EQ(joint.value(), 0.5F);
  EXPECT_EQ(slider(kJointSlider).position, 50);

  type(kJointBox, "400");
  EXPECT_EQ(joint.value(), 1.0F);
  EXPECT_EQ(text(kJointBox), "180.000000");
  EXPECT_EQ(slider(kJointSlider).position, 100);
}

TEST_F(Sliders, UndoReturnsToTheLastRefreshAndResetToTheDefaultAndUndoAfterResetKeepsIt) {
  const Quaternion defaultRotation = applyAxisDelta({1, 0, 0, 0}, &kX, 5, 0);
  joint.setDefaultRotation(defaultRotation);
  select({&joint});  // the selection notice takes the UNDO snapshot of the boxes
  const Quaternion selected = joint.rotation();
  drag(kPitchSlider, {60});
  ASSERT_NE(components(joint.rotation()), components(selected));

  press(kUndo);
  EXPECT_EQ(components(joint.rotation()), components(selected));
  EXPECT_EQ(text(kPitchBox), "20.000000");
  EXPECT_EQ(storedFloats(joint),
            (std::vector<float>{-90, 90, -45, 45, -360, 360, 10, 20, 5}));

  press(kReset);
  EXPECT_EQ(components(joint.rotation()), components(defaultRotation));
  EXPECT_EQ(text(kPitchBox), "0.000000");
  EXPECT_EQ(slider(kYawSlider).position, 0);

  press(kUndo);
  EXPECT_EQ(components(joint.rotation()), components(defaultRotation))
      << "RESET made the default the UNDO rotation";
  EXPECT_EQ(text(kYawBox), "10.000000");
  EXPECT_EQ(text(kPitchBox), "20.000000");
  EXPECT_EQ(text(kRollBox), "5.000000");
  EXPECT_TRUE(joint.motion().keys().size() == 1U) << "only the drag recorded a key";
}

// The Joint box shows a kind-2 value times 180, and the snapshot the
// selection takes reads it back in joint units.
TEST_F(PanelScenario, UndoAndResetOfAValuedJointShowTheValueInItsKindsUnits) {
  const struct {
    int kind;
    float value, minimum, maximum, defaultValue;
    int dragTo;
    float dragged;
    const char* undoBox;
    int undoSlider;
    const char* resetBox;
    int resetSlider;
  } cases[] = {
      {2, 0.25F, -1, 1, 0.5F, 80, 0.8F, "45.000000", 25, "90.000000", 50},
      {5, 0.5F, -2, 2, -1, 150, 1.5F, "0.500000", 50, "-1.000000", -100},
      {13, 3, 0, 10, 1, 7, 7, "3.000000", 3, "1.000000", 1},
  };
  openScene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    standin::Shape& joint =
        scene().addValuedJoint("valued" + std::to_string(c.kind), c.kind, c.value,
                               c.minimum, c.maximum, c.defaultValue);
    scene().select({&joint});
    if (!desktop().visible(panel())) command();
    select({&joint});  // the selection notice takes the UNDO snapshot
    drag(kJointSlider, {c.dragTo});
    ASSERT_EQ(joint.value(), c.dragged);

    press(kUndo);
    EXPECT_EQ(joint.value(), c.value);
    EXPECT_EQ(text(kJointBox), c.undoBox);
    EXPECT_EQ(slider(kJointSlider).position, c.undoSlider);

    press(kReset);
    EXPECT_EQ(joint.value(), c.defaultValue);
    EXPECT_EQ(text(kJointBox), c.resetBox);
    EXPECT_EQ(slider(kJointSlider).position, c.resetSlider);
    EXPECT_TRUE(joint.motion().keys().empty()) << "UNDO and RESET record no key";
  }
}

// UNDO and RESET put the applied angles where the shown ones are, so the next
// drag turns the restored rotation by its own step only.
TEST_F(Sliders, TheFirstDragAfterUndoOrResetContinuesFromTheRestoredAngle) {
  const Quaternion defaultRotation = applyAxisDelta({1, 0, 0, 0}, &kY, 40, 0);
  joint.setDefaultRotation(defaultRotation);
  select({&joint});
  const Quaternion selected = joint.rotation();
  drag(kPitchSlider, {60});

  press(kUndo);
  drag(kPitchSlider, {30});
  EXPECT_EQ(components(joint.rotation()),
            components(applyAxisDelta(selected, &kX, 30, 20)))
      << "10 degrees on from the UNDO pitch of 20";

  press(kReset);
  drag(kPitchSlider, {5});
  EXPECT_EQ(components(joint.rotation()),
            components(applyAxisDelta(defaultRotation, &kX, 5, 0)));
  EXPECT_EQ(storedFloats(joint),
            (std::vector<float>{-90, 90, -45, 45, -360, 360, 0, 5, 0}));
}

TEST_F(Sliders, TypedAnglesTurnTheJoint) {
  const Quaternion start = joint.rotation();
  type(kYawBox, "30");
  const Quaternion yawed = applyAxisDelta(start, &kY, 30, 10);
  EXPECT_EQ(components(joint.rotation()), components(yawed));
  type(kRollBox, "-20");
  EXPECT_EQ(components(joint.rotation()), components(applyAxisDelta(yawed, &kZ, -20, 5)));
}

// An arrow key steps the thumb by its line size; the panel follows only page
// steps and drags, so nothing turns, but the key's release still ends a move
// and records the pose where it is.
TEST_F(Sliders, AnArrowKeyMovesTheThumbButNotTheJointAndItsReleaseRecordsAKey) {
  const Quaternion start = joint.rotation();
  key(kPitchSlider, VK_RIGHT);
  EXPECT_EQ(slider(kPitchSlider).position, 21);
  EXPECT_EQ(text(kPitchBox), "20.000000");
  EXPECT_EQ(components(joint.rotation()), components(start));
  EXPECT_EQ(storedFloats(joint),
            (std::vector<float>{-90, 90, -45, 45, -360, 360, 10, 20, 5}));
  ASSERT_EQ(joint.motion().keys().size(), 1U);
  EXPECT_EQ(components(joint.motion().keys()[0].rotation), components(start));
}

// The caret stays in a box after typing. What the panel then shows there of
// its own accord (another joint's angles, a host change) is not typing: it is
// not applied to the joint, not stored and not keyed.
TEST_F(Sliders, ANumberThePanelShowsInTheBoxWithTheCaretIsNotTakenForTyping) {
  type(kRollBox, "25");
  const std::size_t keys = joint.motion().keys().size();
  standin::Shape& other = scene().addBallJoint("other");
  other.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, 33.3F, 0));
  other.motion().setPresent(true);
  const Quaternion otherRotation = other.rotation();

  select({&other});
  ASSERT_EQ(desktop().focus(), item(kRollBox));
  EXPECT_EQ(components(other.rotation()), components(otherRotation));
  EXPECT_TRUE(storedFloats(other).empty()) << "no settings made for it";
  EXPECT_TRUE(other.motion().keys().empty());

  select({&joint});
  EXPECT_EQ(joint.motion().keys().size(), keys);
  EXPECT_EQ(text(kRollBox), "25.000000");
  type(kRollBox, "x");  // rejected: back to the text the panel showed last
  EXPECT_EQ(text(kRollBox), "25.000000");
}

// The end of a drag and a typed commit each leave the panel ready to follow
// the host again: the host's own change right after is stored and shown.
TEST_F(Sliders, AHostChangeRightAfterADragOrATypedValueIsFollowed) {
  const std::vector<std::function<void()>> edits{[this] { drag(kRollSlider, {15}); },
                                                 [this] { type(kRollBox, "25"); }};
  float hostRoll = 40;
  for (const auto& edit : edits) {
    edit();
    joint.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, hostRoll, 0));
    host.notifier().shapesChanged({&joint});
    const float roll = quatToEulerDegrees(joint.rotation()).roll;
    ASSERT_EQ(storedFloats(joint).size(), 9U);
    EXPECT_EQ(storedFloats(joint)[8], roll) << "stored";
    EXPECT_EQ(slider(kRollSlider).position, static_cast<int>(roll)) << "shown";
    hostRoll += 10;
  }
}

}  // namespace
}  // namespace jolvent::test
