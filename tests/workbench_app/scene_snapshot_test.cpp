/*
 * Tests that takeSnapshot holds the joints a person edits, in scene order: rotation, value and
 * range, byte streams and motion keys. It also tests that parts, the plug-in's guide and its lines
 * stay out of the snapshot. The fixture builds a part, a ball joint with one stream and one key, a
 * valued joint and a guide holding a line. Each edit case snapshots, changes one thing, restores,
 * and expects exactly the edited shape reported and the old snapshot back, then restores forward
 * again. Numbers compare by their bits, and a joint taken out of the scene is left untouched by
 * restore.
 */
#include "workbench/core/scene_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "standin_host/standin_host.h"
#include "standin_host/standin_shape.h"
#include "standin_host/streams.h"

namespace jolvent::workbench {
namespace {

// kSettings is put on elbow by the fixture; kOther is on no shape, so putting it anywhere is a
// visible edit.
constexpr UuidRecord kSettings{{1, 2, 3, 4}};
constexpr UuidRecord kOther{{0, 0, 0, 9}};

// A scene of what a person edits and what the plug-in makes for itself.
class SceneSnapshotTest : public ::testing::Test {
protected:
  // Members initialise in declaration order, and host is declared first, so scene() is usable in
  // these initialisers; keep host ahead of the Shape references.
  SceneSnapshotTest()
      : body(scene().addPart("body")),
        elbow(scene().addBallJoint("elbow", &body, {1, 2, 3}, {1, 0, 0, 0})),
        jaw(scene().addValuedJoint("jaw", 13, 5, 0, 30, 0, &body)),
        guide(scene().addPart("#Jolvent_Guide")) {
    scene().addLine("G_Yaw", {{0, 0, 0}, {1, 0, 0}}, &guide);
    elbow.putStream(kSettings, {1, 2, 3, 4});
    elbow.motion().setPresent(true);
    // One key at the start gives the key cases something to change, remove or add beside.
    elbow.motion().insertKey({10, {1, 0, 0, 0}, 0});
  }

  standin::StandInScene& scene() { return host.scene(); }

  standin::StandInHost host;
  standin::Shape& body;
  standin::Shape& elbow;
  standin::Shape& jaw;
  standin::Shape& guide;
};

TEST_F(SceneSnapshotTest, HoldsTheJointsInSceneOrderAndNothingElse) {
  const SceneSnapshot snapshot = takeSnapshot(scene());
  ASSERT_EQ(snapshot.joints.size(), 2U);
  EXPECT_EQ(snapshot.joints[0].shape, &elbow);
  EXPECT_EQ(snapshot.joints[1].shape, &jaw);
  // jaw was made with value 5 and maximum 30 in the fixture.
  EXPECT_EQ(snapshot.joints[1].value, 5.0F);
  EXPECT_EQ(snapshot.joints[1].maximum, 30.0F);
  ASSERT_EQ(snapshot.joints[0].streams.size(), 1U);
  EXPECT_EQ(snapshot.joints[0].streams[0].second,
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  ASSERT_EQ(snapshot.joints[0].keys.size(), 1U);
  // What the plug-in's guide does is not the person's work.
  guide.recordTransformation(identityMatrix);
  scene().addLine("G_Pitch", {}, &guide);
  // A part option on body, a part and not a joint, is also outside the snapshot.
  body.recordPartOption(3);
  EXPECT_EQ(takeSnapshot(scene()), snapshot);
}

TEST_F(SceneSnapshotTest, EveryEditIsSeenAndRestoredExactly) {
  const struct {
    const char* edit;
    std::function<void(standin::Shape& elbow, standin::Shape& jaw)> make;
    bool onJaw;
  } cases[] = {
      {"rotation",
       [](auto& e, auto&) {
         e.setRotation({0.5F, 0.5F, 0.5F, 0.5F});
       },
       false},
      {"rotation's last bit",
       [](auto& e, auto&) {
         // The largest float below 1 differs from 1 only in its last bit, so any comparison with a
         // tolerance would miss this edit.
         e.setRotation({std::nextafter(1.0F, 0.0F), 0, 0, 0});
       },
       false},
      {"value", [](auto&, auto& j) { j.setValue(7.5F); }, true},
      {"minimum", [](auto&, auto& j) { j.setMinimum(-1.0F); }, true},
      {"maximum", [](auto&, auto& j) { j.setMaximum(31.0F); }, true},
      {"stream byte", [](auto& e, auto&) { e.stream(kSettings)->bytes()[2] = 9; }, false},
      {"stream grown", [](auto& e, auto&) { e.stream(kSettings)->bytes().push_back(0); },
       false},
      {"stream deleted", [](auto& e, auto&) { e.deleteStream(kSettings); }, false},
      {"stream replaced by an empty one",
       [](auto& e, auto&) { e.putStream(kSettings, {}); }, false},
      {"stream added", [](auto&, auto& j) { j.putStream(kOther, {7}); }, true},
      {"key added",
       [](auto& e, auto&) {
         e.motion().insertKey({20, {}, 1});
       },
       false},
      {"key changed", [](auto& e, auto&) { e.motion().keys()[0].value = 2; }, false},
      {"key removed", [](auto& e, auto&) { e.motion().keys().clear(); }, false},
  };
  // Each case ends by restoring before, so every case starts from the fixture's state.
  for (const auto& c : cases) {
    const SceneSnapshot before = takeSnapshot(scene());
    c.make(elbow, jaw);
    const SceneSnapshot after = takeSnapshot(scene());
    EXPECT_NE(after, before) << c.edit;
    // restoreSnapshot returns the shapes it had to change; one edit must give exactly the one
    // shape it touched.
    const std::vector<standin::Shape*> changed = restoreSnapshot(before);
    EXPECT_EQ(changed, (std::vector<standin::Shape*>{c.onJaw ? &jaw : &elbow})) << c.edit;
    EXPECT_EQ(takeSnapshot(scene()), before) << c.edit;
    // And forth again.
    EXPECT_EQ(restoreSnapshot(after).size(), 1U) << c.edit;
    EXPECT_EQ(takeSnapshot(scene()), after) << c.edit;
    restoreSnapshot(before);
  }
}

// Restoring must both reattach the deleted stream with its bytes and drop the stream the snapshot
// never held.
TEST_F(SceneSnapshotTest, ARestoredStreamIsAttachedUnderItsKeyWithItsBytes) {
  const SceneSnapshot before = takeSnapshot(scene());
  elbow.deleteStream(kSettings);
  elbow.putStream(kOther, {5});
  restoreSnapshot(before);
  ASSERT_NE(elbow.stream(kSettings), nullptr);
  EXPECT_EQ(elbow.stream(kSettings)->bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(elbow.stream(kOther), nullptr);
}

TEST_F(SceneSnapshotTest, NumbersCompareBitForBit) {
  jaw.setValue(std::numeric_limits<float>::quiet_NaN());
  const SceneSnapshot nan = takeSnapshot(scene());
  // A NaN that stays is no change, or every look would find one.
  EXPECT_EQ(takeSnapshot(scene()), nan);
  // A matching snapshot, NaN included, changes nothing on restore.
  EXPECT_TRUE(restoreSnapshot(nan).empty());
  jaw.setValue(0.0F);
  const SceneSnapshot zero = takeSnapshot(scene());
  jaw.setValue(-0.0F);
  // 0.0 and -0.0 compare equal as floats but differ in the sign bit, so the snapshots differ.
  EXPECT_NE(takeSnapshot(scene()), zero);
}

TEST_F(SceneSnapshotTest, AJointNoLongerInTheSceneIsLeftAlone) {
  const SceneSnapshot before = takeSnapshot(scene());
  elbow.setRotation({0, 1, 0, 0});
  // elbow is read after removal: restore must leave its rotation, x of 1, as the edit set it.
  scene().removeShape(elbow);
  EXPECT_TRUE(restoreSnapshot(before).empty());
  EXPECT_EQ(elbow.rotation().x, 1.0F);
}

}  // namespace
}  // namespace jolvent::workbench
