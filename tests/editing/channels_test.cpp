#include "editing/channels.h"

#include <gtest/gtest.h>

#include <vector>

#include "editing/apply_changes.h"
#include "editing/settings_stream.h"
#include "math/euler.h"
#include "tests/editing/editing_fixture.h"

namespace jolvent {
namespace {

using test::EditingTest;

constexpr Quaternion kIdentity{1, 0, 0, 0};

// Each angle channel as the rest of the system names it: its fixed axis, its
// place among the stored angles (yaw, pitch, roll) and its stored limits
// (pitch, yaw, roll, a minimum and a maximum each).
struct AngleCase {
  Channel channel;
  Vec3 axis;
  int storedAngle;
  int storedMinimum;
};
constexpr AngleCase kAngleCases[] = {
    {Channel::pitch, {1, 0, 0}, 7, 0},
    {Channel::yaw, {0, 1, 0}, 6, 2},
    {Channel::roll, {0, 0, 1}, 8, 4},
};

class Channels : public EditingTest {};

// A slip in one row of the table, one angle's field or axis for another's,
// turns the joint the wrong way or stores the angle in the wrong place.
TEST_F(Channels, EachAngleTurnsTheJointAboutItsOwnAxisAndIsStoredInItsOwnPlace) {
  for (const AngleCase& c : kAngleCases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    resetEditingState();
    standin::Shape& joint = editedJoint();
    editState().rotation = kIdentity;
    const ChannelFields& fields = *fieldsOf(c.channel);
    fields.valueIn(editState()) = 30;

    applySliderChange(scene(), c.channel);

    const Quaternion expected = applyAxisDelta(kIdentity, &c.axis, 30, 0);
    EXPECT_EQ(joint.rotation().w, expected.w);
    EXPECT_EQ(joint.rotation().x, expected.x);
    EXPECT_EQ(joint.rotation().y, expected.y);
    EXPECT_EQ(joint.rotation().z, expected.z);
    std::vector<float> angles = storedFloats(joint);
    ASSERT_EQ(angles.size(), 9U);
    angles.erase(angles.begin(), angles.begin() + 6);
    std::vector<float> only(3, 0.0F);
    only[static_cast<std::size_t>(c.storedAngle - 6)] = 30;
    EXPECT_EQ(angles, only);
    EXPECT_EQ(editState().*fields.applied, 30.0F) << "the change is taken as applied";
    model().removeShape(joint);
  }
}

TEST_F(Channels, EachAngleHasTheLimitsItsJointStores) {
  standin::Shape& joint = editedJoint();
  joint.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 0, 0, 0});
  readStoredLimits(scene());
  for (const AngleCase& c : kAngleCases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    const ChannelFields& fields = *fieldsOf(c.channel);
    const float minimum = storedFloats(joint)[static_cast<std::size_t>(c.storedMinimum)];
    EXPECT_EQ(fields.lowerIn(angleLimits()), minimum);
    EXPECT_EQ(fields.upperIn(angleLimits()), -minimum);
  }
}

// The joint value is the active valued joint's value within its range, and
// turns no ball joint.
TEST_F(Channels, TheJointChannelIsTheValuedJointsValueAndRange) {
  standin::Shape& elbow = model().addValuedJoint("elbow", 3, 0.25F, -1, 1);
  model().select({&elbow});
  const ChannelFields& fields = *fieldsOf(Channel::joint);
  EXPECT_EQ(fields.applied, nullptr);
  EXPECT_EQ(fields.axis, nullptr);
  EXPECT_TRUE(fields.isJoint());

  fields.valueIn(editState()) = 0.75F;
  fields.lowerIn(angleLimits()) = -0.5F;
  fields.upperIn(angleLimits()) = 0.5F;
  applySliderChange(scene(), Channel::joint);
  pushJointRange(scene());

  EXPECT_EQ(elbow.value(), 0.75F);
  EXPECT_EQ(elbow.minimum(), -0.5F);
  EXPECT_EQ(elbow.maximum(), 0.5F);
}

}  // namespace
}  // namespace jolvent
