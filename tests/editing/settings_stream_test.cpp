/*
 * Tests the helpers that keep a joint's settings in its stream under kJointSettingsKey. The stream
 * holds nine floats: the six angle limits (pitch, yaw, roll, a minimum and a maximum each), then
 * the angles as yaw, pitch, roll. The store functions write from the shared editState() and
 * angleLimits(). The read functions copy back into them, and a missing stream resets the angle
 * limits. Further cases cover shapes other than the edited joint, deleting the settings, stale
 * handles and injected host failures. After each failure every stream reference must be returned
 * and a half-made new stream removed.
 */
#include "editing/settings_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/edit_state.h"
#include "math/euler.h"
#include "tests/editing/editing_fixture.h"

namespace jolvent {
namespace {

using test::EditingTest;
using Floats = std::vector<float>;

// Sets only the six angle limits and leaves jointMin and jointMax as they are.
void setAngleLimits(float pitchMin, float pitchMax, float yawMin, float yawMax,
                    float rollMin, float rollMax) {
  AngleLimits& limits = angleLimits();
  limits.pitchMin = pitchMin;
  limits.pitchMax = pitchMax;
  limits.yawMin = yawMin;
  limits.yawMax = yawMax;
  limits.rollMin = rollMin;
  limits.rollMax = rollMax;
}

// Writes the angles into the edit state that the store functions read.
void setAngles(float pitch, float yaw, float roll) {
  editState().pitch = pitch;
  editState().yaw = yaw;
  editState().roll = roll;
}

// Gives the six angle limits in stream order, so one comparison checks them all.
Floats limitsNow() {
  const AngleLimits& l = angleLimits();
  return {l.pitchMin, l.pitchMax, l.yawMin, l.yawMax, l.rollMin, l.rollMax};
}

using SettingsStream = EditingTest;

// Pins the exact value of the settings key, so any change to it shows up here.
TEST_F(SettingsStream, TheKeyIsTheMainComponentsRecord) {
  EXPECT_EQ(kJointSettingsKey,
            (UuidRecord{{0x7EE80734U, 0xBEB64C23U, 0xA233273EU, 0xBE61B210U}}));
}

TEST_F(SettingsStream, FirstStoreOfAnglesCreatesTheWholeRecordWithTheCurrentLimits) {
  standin::Shape& joint = editedJoint();
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  setAngles(10, 20, 30);

  // With no stream yet, storing the angles also writes the current limits ahead of them.
  storeAngles(scene());

  // Limits pitch, yaw, roll; then the angles yaw, pitch, roll.
  EXPECT_EQ(storedFloats(joint), (Floats{-90, 90, -45, 45, -30, 30, 20, 10, 30}));
  const standin::StreamObject* stream = joint.stream(kJointSettingsKey);
  ASSERT_NE(stream, nullptr);
  // Nine 4-byte floats make 36 bytes.
  EXPECT_EQ(stream->bytes().size(), 36U);
  ASSERT_TRUE(stream->creationIds().has_value());
  // Every creation id the stream was made with must equal StreamCreationId, whose value is pinned
  // just below.
  for (const UuidRecord& id : *stream->creationIds()) EXPECT_EQ(id, StreamCreationId);
  EXPECT_EQ(StreamCreationId,
            (UuidRecord{{0x00000000U, 0x53B811D9U, 0xBCFF000AU, 0x95BACEB2U}}));
}

// An existing stream keeps its own limits over angleLimits(); only the last three floats change.
TEST_F(SettingsStream, AnExistingStreamKeepsItsLimitsWhenAnglesAreStored) {
  standin::Shape& joint = editedJoint();
  joint.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  setAngles(10, 20, 30);

  storeAngles(scene());

  EXPECT_EQ(storedFloats(joint), (Floats{-1, 1, -2, 2, -3, 3, 20, 10, 30}));
}

TEST_F(SettingsStream, StoringLimitsAloneMakesA24ByteStreamAndLeavesStoredAngles) {
  standin::Shape& fresh = editedJoint("fresh");
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  // Without a stream, storeLimits creates only the six limit floats, 24 bytes.
  storeLimits(scene());
  EXPECT_EQ(storedFloats(fresh), (Floats{-90, 90, -45, 45, -30, 30}));

  standin::Shape& stored = editedJoint("stored");
  stored.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
  storeLimits(scene());
  // The second joint's stored angles 7, 8, 9 survive a store of the limits.
  EXPECT_EQ(storedFloats(stored), (Floats{-90, 90, -45, 45, -30, 30, 7, 8, 9}));
}

TEST_F(SettingsStream, LimitsAreReadFromTheStreamOrResetWithoutOne) {
  standin::Shape& joint = editedJoint();
  joint.putStream(kJointSettingsKey).setFloats({-10, 11, -12, 13, -14, 15});
  // jointMin is set so the test can show the stream neither reads it nor resets it.
  angleLimits().jointMin = -5;
  readStoredLimits(scene());
  EXPECT_EQ(limitsNow(), (Floats{-10, 11, -12, 13, -14, 15}));

  editedJoint("without stream");
  readStoredLimits(scene());
  // A joint without a stream brings the angle ranges back to ±360.
  EXPECT_EQ(limitsNow(), (Floats{-360, 360, -360, 360, -360, 360}));
  EXPECT_EQ(angleLimits().jointMin, -5.0F) << "the joint limits are not the stream's";
}

TEST_F(SettingsStream, LimitsAreReadFromTheStartWhereverTheStreamStands) {
  standin::Shape& joint = editedJoint();
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  storeAngles(scene());
  // The stream keeps its position between references, as a store left it.
  ASSERT_EQ(joint.stream(kJointSettingsKey)->position(), 36);
  setAngleLimits(-1, 1, -1, 1, -1, 1);

  readStoredLimits(scene());

  EXPECT_EQ(limitsNow(), (Floats{-90, 90, -45, 45, -30, 30}));
}

TEST_F(SettingsStream, AnglesAreReadOnlyFromAStreamLongerThanTheLimits) {
  const struct {
    Floats content;
    Floats expected;  // pitch, yaw, roll afterwards
  } cases[] = {
      {{-1, 1, -2, 2, -3, 3, 20, 10, 30}, {10, 20, 30}},
      // 28 bytes: the pitch and roll it does not hold keep their values,
      // whatever a host's read past the end does.
      {{-1, 1, -2, 2, -3, 3, 20}, {1, 20, 3}},
      {{-1, 1, -2, 2, -3, 3}, {1, 2, 3}},
  };
  for (const auto& entry : cases) {
    standin::Shape& joint = editedJoint();
    joint.putStream(kJointSettingsKey).setFloats(entry.content);
    // Angles 1, 2, 3 are preset so that a value left untouched shows up.
    setAngles(1, 2, 3);
    readStoredAngles(scene());
    EXPECT_EQ((Floats{editState().pitch, editState().yaw, editState().roll}),
              entry.expected);
  }
  // Without a stream, reading the angles leaves the edit state as it was.
  editedJoint("without stream");
  setAngles(1, 2, 3);
  readStoredAngles(scene());
  EXPECT_EQ((Floats{editState().pitch, editState().yaw, editState().roll}),
            (Floats{1, 2, 3}));
}

TEST_F(SettingsStream, ShapeAnglesComeFromTheJointsOwnRotation) {
  // Pitch 30, yaw 20, roll 10 in the panel's convention.
  const Quaternion rotation = applyAxisDelta(
      applyAxisDelta(applyAxisDelta({1, 0, 0, 0}, &axisZ, 10, 0), &axisY, 20, 0), &axisX,
      30, 0);
  // storeShapeAngles takes the angles from the shape's own rotation, not from the edit state, and
  // stores them as yaw, pitch, roll.
  const EulerDegrees expected = quatToEulerDegrees(rotation);
  standin::Shape& joint = model().addBallJoint("joint1", nullptr, {}, rotation);
  joint.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 0, 0, 0});
  // The second joint has no settings stream, and storing its angles must not create one.
  standin::Shape& bare = model().addBallJoint("bare", nullptr, {}, rotation);
  setAngles(1, 2, 3);

  storeShapeAngles(*joint.asShapeClass());
  storeShapeAngles(*bare.asShapeClass());

  EXPECT_EQ(storedFloats(joint),
            (Floats{-1, 1, -2, 2, -3, 3, expected.yaw, expected.pitch, expected.roll}));
  EXPECT_NEAR(expected.pitch, 30, 1e-3);
  EXPECT_NEAR(expected.yaw, 20, 1e-3);
  EXPECT_NEAR(expected.roll, 10, 1e-3);
  EXPECT_EQ(bare.stream(kJointSettingsKey), nullptr) << "no stream is created";
  EXPECT_EQ((Floats{editState().pitch, editState().yaw, editState().roll}),
            (Floats{1, 2, 3}));
}

TEST_F(SettingsStream, AStaleJointHandleChangesNothing) {
  standin::Shape& joint = editedJoint();
  // Removing the edited joint leaves its handle stale. The store and read calls below must then
  // return without throwing and create no stream.
  model().removeShape(joint);
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  storeAngles(scene());
  storeLimits(scene());
  readStoredAngles(scene());
  EXPECT_TRUE(joint.allStreams().empty());
}

TEST_F(SettingsStream, DeletingTheSettingsResetsTheAngleRangesOnly) {
  standin::Shape& edited = editedJoint("edited");
  standin::Shape& other = model().addBallJoint("other");
  other.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
  setAngleLimits(-90, 90, -45, 45, -30, 30);
  angleLimits().jointMin = -5;
  setAngles(1, 2, 3);

  // The shape need not be the edited joint.
  EXPECT_TRUE(deleteJointSettings(*other.asShapeClass()));

  EXPECT_EQ(other.stream(kJointSettingsKey), nullptr);
  // Only the six angle ranges reset to ±360. The joint limits, the angles and the edited joint's
  // rotation stay as they were.
  EXPECT_EQ(limitsNow(), (Floats{-360, 360, -360, 360, -360, 360}));
  EXPECT_EQ(angleLimits().jointMin, -5.0F);
  EXPECT_EQ((Floats{editState().pitch, editState().yaw, editState().roll}),
            (Floats{1, 2, 3}));
  EXPECT_EQ(edited.rotation().w, 1.0F);
  EXPECT_TRUE(windows.log().empty()) << "the editing core asks no window for anything";
}

TEST_F(SettingsStream, WithoutSettingsToDeleteNothingChanges) {
  standin::Shape& joint = editedJoint();
  setAngleLimits(-90, 90, -45, 45, -30, 30);

  // False with no stream to delete, and the limits are left alone.
  EXPECT_FALSE(deleteJointSettings(*joint.asShapeClass()));

  EXPECT_EQ(limitsNow(), (Floats{-90, 90, -45, 45, -30, 30}));
}

// A host call that throws part-way still gets every stream reference back;
// the fixture's teardown checks the books.
TEST_F(SettingsStream, ReleasesTheStreamWhenAHostCallThrows) {
  const struct {
    // Each case names the host call to fail and whether a stream exists first, covering both the
    // path that gets a stream and the path that creates one.
    const char* operation;
    void (*call)(Scene&);
    bool withStream;
  } cases[] = {
      {"shape_class::getStream", storeAngles, true},
      {"shape_class::createStream", storeAngles, false},
      {"Stream::writeFloat", storeAngles, false},
      {"Stream::writeFloat", storeAngles, true},
      {"Stream::seek", storeLimits, true},
      {"Stream::readFloat", readStoredLimits, true},
      {"Stream::size", readStoredAngles, true},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.operation);
    standin::Shape& joint = editedJoint();
    if (entry.withStream) {
      joint.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
    }
    host.failNext(entry.operation, "host failure");
    // The injected failure comes through as a thrown const char*.
    EXPECT_THROW(entry.call(scene()), const char*);
    EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();
  }
}

// A new stream whose limits the host failed to take is no stream: left
// empty, a later store of the angles would grow it with limits of 0 that pin
// the joint. The next store then creates it whole.
TEST_F(SettingsStream, ANewStreamWhoseLimitsFailIsTakenAwayAgain) {
  const struct {
    // call picks which occurrence of the operation fails. For storeAngles the first and sixth
    // writes are the first and last limits; for storeLimits the fourth write is a limit too.
    const char* operation;
    int call;
    void (*store)(Scene&);
  } cases[] = {
      {"Stream::seek", 1, storeAngles},       {"Stream::writeFloat", 1, storeAngles},
      {"Stream::writeFloat", 6, storeAngles}, {"Stream::seek", 1, storeLimits},
      {"Stream::writeFloat", 4, storeLimits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " at call " + std::to_string(c.call));
    standin::Shape& joint = editedJoint();
    setAngleLimits(-90, 90, -45, 45, -30, 30);
    setAngles(10, 20, 30);
    host.faults().failOnCall(c.operation, c.call, "host failure");
    EXPECT_THROW(c.store(scene()), const char*);
    // The half-written new stream is taken away again rather than left with missing limits.
    EXPECT_EQ(joint.stream(kJointSettingsKey), nullptr);
    EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();

    // The next storeAngles finds no stream and so creates it whole, limits included.
    storeAngles(scene());
    EXPECT_EQ(storedFloats(joint), (Floats{-90, 90, -45, 45, -30, 30, 20, 10, 30}));
  }
}

TEST_F(SettingsStream, ShapeAnglesReleaseStreamAndFrameWhenTheFrameFails) {
  standin::Shape& joint = model().addBallJoint("joint1");
  joint.putStream(kJointSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
  // storeShapeAngles fails first while reading the joint's rotation from its frame, then while
  // writing. Each time, both the stream and the frame must be given back.
  for (const char* operation : {"BallJointFrame::jointRotation", "Stream::writeFloat"}) {
    host.failNext(operation);
    EXPECT_THROW(storeShapeAngles(*joint.asShapeClass()), const char*) << operation;
    EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();
  }
  // A failed delete must also return every reference.
  host.failNext("shape_class::deleteStream");
  EXPECT_THROW(deleteJointSettings(*joint.asShapeClass()), const char*);
  EXPECT_EQ(host.outstandingReferences(), 0) << host.outstandingListing();
}

}  // namespace
}  // namespace jolvent
