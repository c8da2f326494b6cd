/*
 * Drives JointRestore against the test host's model: undo and reset on a ball joint or on a valued
 * joint, and the later store of restored angles into the joint's settings stream. A restore is
 * built from the scene and given undo() or reset(), which reports what it restored; store() then
 * writes the angles. Leaving its scope gives the joint's control back. The shared editState()
 * holds the UNDO targets and the applied angles that the next slider drag continues from. Failure
 * cases use the host's injected faults, its call journal and its count of outstanding references.
 */
#include "editing/joint_restore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "editing/apply_changes.h"
#include "editing/channels.h"
#include "math/euler.h"
#include "standin_host/text.h"
#include "tests/editing/editing_fixture.h"

namespace jolvent {
namespace {

using test::EditingTest;

constexpr Quaternion kIdentity{1, 0, 0, 0};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Flattens a quaternion so one EXPECT_EQ compares all four parts and prints them on failure.
std::vector<float> components(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}

// UNDO and RESET on the model alone: no panel, no window.
class JointRestoreTest : public EditingTest {
protected:
  // A ball joint turned away from where the UNDO targets and its default are.
  standin::Shape& turnedJoint() {
    standin::Shape& joint = editedJoint();
    // The shape, its default and the edit state's UNDO target get three different rotations, so
    // each check can tell which one a restore took.
    joint.setRotation(turned);
    joint.setDefaultRotation(defaultRotation);
    EditState& state = editState();
    state.rotation = turned;
    state.undoRotation = undoRotation;
    // UNDO angles 10, 20, 5 differ from the current 60, 70, 80, so the stored triple shows which
    // set was written.
    state.undoYaw = 10;
    state.undoPitch = 20;
    state.undoRoll = 5;
    // Current and applied angles match, as after a finished drag; a restore has to move both.
    state.yaw = state.appliedYaw = 60;
    state.pitch = state.appliedPitch = 70;
    state.roll = state.appliedRoll = 80;
    return joint;
  }

  // The yaw, pitch and roll the joint's stream holds; empty without one.
  static std::vector<float> storedAngles(const standin::Shape& joint) {
    std::vector<float> floats = storedFloats(joint);
    // Six limits come first, so fewer than nine floats means no angles were stored.
    if (floats.size() < 9) return {};
    return {floats.begin() + 6, floats.end()};
  }

  // Each rotation turns about its own axis (Y by 60, X by 20, Z by 5), starting from identity with
  // a previous angle of 0, so no two are equal.
  const Quaternion turned = applyAxisDelta(kIdentity, &axisY, 60, 0);
  const Quaternion undoRotation = applyAxisDelta(kIdentity, &axisX, 20, 0);
  const Quaternion defaultRotation = applyAxisDelta(kIdentity, &axisZ, 5, 0);
};

TEST_F(JointRestoreTest, UndoTurnsTheBallJointBackAndSetsEachAngleToItsTarget) {
  standin::Shape& joint = turnedJoint();
  JointRestore restore(scene());

  // Undo moves the joint and the edit state at once, but writes nothing to the stream until
  // store() is called.
  EXPECT_EQ(restore.undo(), Restored::angles);

  EXPECT_EQ(components(joint.rotation()), components(undoRotation));
  EXPECT_EQ(components(editState().rotation), components(undoRotation));
  EXPECT_TRUE(storedAngles(joint).empty()) << "stored only when asked";
  restore.store();
  // Stored order is yaw, pitch, roll, so the UNDO targets 10, 20, 5 land in that order.
  EXPECT_EQ(storedAngles(joint), (std::vector<float>{10, 20, 5}));
}

TEST_F(JointRestoreTest, ResetTurnsTheBallJointToItsDefaultWhichBecomesTheUndoRotation) {
  // A default whose w is NaN is taken as no rotation, and reset then falls back to identity.
  const struct {
    const char* title;
    Quaternion stored;
    Quaternion taken;
  } cases[] = {
      {"a default rotation", defaultRotation, defaultRotation},
      {"a default that is no rotation", {kNaN, 0, 0, 0}, kIdentity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    standin::Shape& joint = turnedJoint();
    joint.setDefaultRotation(c.stored);
    {
      JointRestore restore(scene());
      EXPECT_EQ(restore.reset(), Restored::angles);
      restore.store();
    }
    EXPECT_EQ(components(joint.rotation()), components(c.taken));
    EXPECT_EQ(components(editState().undoRotation), components(c.taken));
    // Reset stores zero for all three angles, while the UNDO angles in the edit state are kept.
    EXPECT_EQ(storedAngles(joint), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(editState().undoPitch, 20.0F) << "the UNDO angles stay";
    model().removeShape(joint);
  }
}

// The applied part of each angle follows the restore: a drag right after it
// turns the restored rotation by the drag's own step, not by the distance
// from the angle before the restore.
TEST_F(JointRestoreTest, TheNextDragContinuesFromTheRestoredAngle) {
  standin::Shape& joint = turnedJoint();
  // Undo sets the applied pitch to the UNDO pitch of 20, so a pitch of 30 turns the undo rotation
  // by only 10.
  JointRestore(scene()).undo();
  editState().pitch = 30;
  applySliderChange(scene(), Channel::pitch);
  EXPECT_EQ(components(joint.rotation()),
            components(applyAxisDelta(undoRotation, &axisX, 30, 20)));

  // Reset sets the applied angles to 0, so a yaw of 15 turns the default rotation by the full 15.
  JointRestore(scene()).reset();
  editState().yaw = 15;
  applySliderChange(scene(), Channel::yaw);
  EXPECT_EQ(components(joint.rotation()),
            components(applyAxisDelta(defaultRotation, &axisY, 15, 0)));
}

TEST_F(JointRestoreTest, AValuedJointGoesBackToItsUndoValueOrItsDefault) {
  const struct {
    const char* title;
    float defaultValue;
    float reset;
  } cases[] = {{"a default value", -0.5F, -0.5F},
               {"a default that is no number", kNaN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    standin::Shape& elbow =
        model().addValuedJoint("elbow", 3, 0.75F, -1, 1, c.defaultValue);
    model().select({&elbow});
    // The valued joint's UNDO target is kept in the edit state, apart from the ball joint's UNDO
    // angles.
    editState().undoJointValue = 0.25F;

    JointRestore undo(scene());
    EXPECT_EQ(undo.undo(), Restored::jointValue);
    EXPECT_EQ(elbow.value(), 0.25F);
    EXPECT_EQ(editState().jointValue, 0.25F);

    JointRestore reset(scene());
    EXPECT_EQ(reset.reset(), Restored::jointValue);
    reset.store();
    EXPECT_EQ(elbow.value(), c.reset);
    EXPECT_EQ(editState().jointValue, c.reset);
    EXPECT_EQ(editState().undoJointValue, 0.25F) << "the UNDO value stays";
    // Storing after a valued-joint restore writes no settings stream.
    EXPECT_TRUE(elbow.allStreams().empty());
    model().removeShape(elbow);
  }
}

TEST_F(JointRestoreTest, WithoutAJointControlNothingIsRestored) {
  const struct {
    const char* title;
    bool ballJoint;
  } cases[] = {{"a ball joint no longer there", true}, {"no active shape", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    standin::Shape& joint = turnedJoint();
    model().removeShape(joint);
    if (!c.ballJoint) {
      editState().ballJointHandle = 0;
      model().setEmptySelection(standin::EmptySelection::null);
    }
    JointRestore restore(scene());
    EXPECT_EQ(restore.undo(), Restored::nothing);
    EXPECT_EQ(restore.reset(), Restored::nothing);
    restore.store();
    EXPECT_EQ(components(editState().rotation), components(turned));
    EXPECT_EQ(editState().yaw, 60.0F);
    // No stream call reaches the journal, so store() touched nothing.
    EXPECT_EQ(host.journal().startingWith("Stream::").size(), 0U);
  }
}

// The joint's control is given back last, after the stored angles: the panel
// shows the result and gives the focus back while it is still held.
TEST_F(JointRestoreTest, HoldsTheJointControlUntilItGoes) {
  turnedJoint();
  // Clearing the journal makes its first entry the restore's own lookup of the joint by handle.
  host.journal().clear();
  {
    JointRestore restore(scene());
    restore.undo();
    restore.store();
    // Still in scope after store(), so the control must not be released yet.
    EXPECT_EQ(host.journal().count("JointControl::Release joint1"), 0U);
  }
  const std::vector<std::string>& calls = host.journal().entries();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Scene::shapeByHandle joint1");
  EXPECT_EQ(calls.back(), "JointControl::Release joint1");
  // The write of 10 at offset 24 is the UNDO yaw: it is the first angle, after six 4-byte limits.
  EXPECT_TRUE(host.journal().containsInOrder(
      {"shape_class::jointControl joint1",
       "JointControl::setRotation joint1 " + standin::formatQuaternion(undoRotation),
       "Stream::writeFloat joint1 10 @24", "JointControl::Release joint1"}))
      << host.journal().text();
}

TEST_F(JointRestoreTest, AFailedHostCallChangesNoAngleAndGivesTheControlBack) {
  // Each case fails one host call during undo or reset through a member-function pointer. The
  // exception, a const char*, must leave pitch at 70, no stored angles and no reference
  // outstanding.
  const struct {
    const char* operation;
    Restored (JointRestore::*press)();
  } cases[] = {{"JointControl::setRotation", &JointRestore::undo},
               {"JointControl::defaultRotation", &JointRestore::reset},
               {"JointControl::setRotation", &JointRestore::reset}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    standin::Shape& joint = turnedJoint();
    host.failNext(c.operation);
    EXPECT_THROW((JointRestore(scene()).*c.press)(), const char*);
    EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();
    EXPECT_EQ(editState().pitch, 70.0F);
    EXPECT_TRUE(storedAngles(joint).empty());
    model().removeShape(joint);
  }
}

}  // namespace
}  // namespace jolvent
