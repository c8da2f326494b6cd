// Motion keys: the active shape's motion, key order and what addKey records.
#include "standin_host/standin_motion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/host_ref.h"
#include "host/scene.h"
#include "host/shape.h"
#include "standin_host/standin_host.h"

namespace jolvent::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Positions are collected in stored order, so comparing them with a sorted list checks the
// ordering itself.
std::vector<float> positionsOf(const MotionTrack& track) {
  std::vector<float> positions;
  for (const MotionKey& key : track.keys()) positions.push_back(key.position);
  return positions;
}

class MotionTest : public ::testing::Test {
protected:
  StandInHost host;
  StandInScene& scene = host.scene();
  Shape& ball = scene.addBallJoint("ball");
  // Going by the scene tests, the elbow has part type 3, value 0.5, minimum 0 and maximum 1; its
  // value 0.5 is what a key added later captures.
  Shape& elbow = scene.addValuedJoint("elbow", 3, 0.5F, 0.0F, 1.0F);

  // The container is released when this returns; only the motion reference goes to the caller. The
  // result is an empty HostRef when the active shape has no motion.
  HostRef<Motion> activeMotion() {
    auto container = HostRef<MotionContainer>::adopt(scene.motionContainer(0, 0));
    return HostRef<Motion>::adopt(container->activeMotion(0));
  }
};

TEST_F(MotionTest, ActiveMotionBelongsToTheFirstActiveShapeWithAMotion) {
  EXPECT_FALSE(activeMotion()) << "nothing selected";
  scene.select({&ball});
  // Selecting a shape is not enough: its motion must be marked present before activeMotion
  // answers.
  EXPECT_FALSE(activeMotion()) << "the shape has no motion";

  ball.motion().setPresent(true);
  {
    auto motion = activeMotion();
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion.get(), &ball.motionObject());
  }
  scene.select({&elbow, &ball});
  // The elbow comes first and has no motion present. So nothing is returned, even though the ball,
  // second in the selection, has one.
  EXPECT_FALSE(activeMotion()) << "only the first active shape counts";
  EXPECT_EQ(host.problems(), "");
}

TEST_F(MotionTest, KeysStayInAscendingPosition) {
  struct Case {
    const char* title;
    std::vector<float> added;
    std::vector<float> positions;
  };
  // Each key is inserted at its place by position. A key added at an existing position replaces
  // that key, so {5, 5, 0} leaves {0, 5}.
  const Case cases[] = {
      {"ascending", {0, 5, 10}, {0, 5, 10}},
      {"descending", {10, 5, 0}, {0, 5, 10}},
      {"between", {0, 10, 5}, {0, 5, 10}},
      {"negative and fractional", {1.5F, -2, 0.25F}, {-2, 0.25F, 1.5F}},
      {"same position replaces", {5, 5, 0}, {0, 5}},
  };
  elbow.motion().setPresent(true);
  scene.select({&elbow});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The elbow and its motion are shared across cases, so keys from the previous case are cleared
    // first.
    elbow.motion().keys().clear();
    auto motion = activeMotion();
    for (float position : c.added) motion->addKey(position, 0);
    EXPECT_THAT(positionsOf(elbow.motion()), ElementsAreArray(c.positions));
    // The counts and positions read through the Motion interface must agree with the keys stored
    // on the shape.
    ASSERT_EQ(motion->keyCount(0), static_cast<int>(c.positions.size()));
    for (int i = 0; i < motion->keyCount(0); ++i) {
      EXPECT_EQ(motion->keyPosition(i, 0), c.positions[static_cast<std::size_t>(i)]);
    }
  }
}

// addKey copies the joint's rotation or value at that moment. Quaternion braces list w, x, y, z,
// so {0, 1, 0, 0} gives a key whose x is 1.
TEST_F(MotionTest, AddKeyTakesTheJointsStateAtThatMoment) {
  ball.motion().setPresent(true);
  scene.select({&ball});
  auto motion = activeMotion();
  ball.setRotation({0.0F, 1.0F, 0.0F, 0.0F});
  motion->addKey(0.0F, 0);
  ball.setRotation({0.0F, 0.0F, 0.0F, 1.0F});
  motion->addKey(10.0F, 0);
  ball.setRotation({1.0F, 0.0F, 0.0F, 0.0F});  // later changes leave keys alone

  const auto& keys = ball.motion().keys();
  ASSERT_EQ(keys.size(), 2U);
  EXPECT_EQ(keys[0].rotation.x, 1.0F);
  EXPECT_EQ(keys[1].rotation.z, 1.0F);

  elbow.motion().setPresent(true);
  scene.select({&elbow});
  auto valued = activeMotion();
  valued->addKey(3.0F, 0);
  elbow.setValue(0.75F);
  // The key keeps the 0.5 the elbow had when it was added, not the later 0.75.
  EXPECT_EQ(elbow.motion().keys().at(0).value, 0.5F);
}

TEST_F(MotionTest, KeysCanBeOverwrittenByIndex) {
  ball.motion().setPresent(true);
  // Keys are inserted directly on the shape, so the index-based setters have keys 0 and 1 to work
  // on.
  ball.motion().insertKey({0.0F, {}, 0.0F});
  ball.motion().insertKey({10.0F, {}, 0.0F});
  scene.select({&ball});
  auto motion = activeMotion();

  const Quaternion turned{0.0F, 0.0F, 1.0F, 0.0F};
  motion->setKeyRotation(1, &turned, 0);
  motion->setKeyValue(0, 0.5F, 0);
  EXPECT_EQ(ball.motion().keys()[1].rotation.y, 1.0F);
  EXPECT_EQ(ball.motion().keys()[0].value, 0.5F);

  // Indices outside 0..count-1 change nothing and are recorded as "key i of count". keyPosition
  // then answers 0.
  motion->setKeyValue(2, 1.0F, 0);
  motion->setKeyRotation(-1, &turned, 0);
  EXPECT_EQ(motion->keyPosition(5, 0), 0.0F);
  EXPECT_THAT(host.protocolViolations(),
              ElementsAre("Motion::setKeyValue: key 2 of 2",
                          "Motion::setKeyRotation: key -1 of 2",
                          "Motion::keyPosition: key 5 of 2"));
}

// Before anything is set, the position is 0 and the motion is enabled. Afterwards, the position
// follows the scene's sequence position and the enabled flag follows the shape's motion.
TEST_F(MotionTest, PositionAndEnabledAreSettings) {
  ball.motion().setPresent(true);
  scene.select({&ball});
  auto motion = activeMotion();
  EXPECT_EQ(motion->currentPosition(0), 0.0F);
  EXPECT_TRUE(motion->motionEnabled(0));
  scene.setSequencePosition(12.5F);
  ball.motion().setEnabled(false);
  EXPECT_EQ(motion->currentPosition(0), 12.5F);
  EXPECT_FALSE(motion->motionEnabled(0));
}

}  // namespace
}  // namespace jolvent::standin
