// The host's notices in each state of the panel.
#include <vector>

#include "math/euler.h"
#include "platform/scope_exit.h"
#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

class Notices : public PanelScenario {
protected:
  Notices()
      : first(scene().addBallJoint("first", nullptr, {1, 0, 0})),
        second(scene().addBallJoint("second", nullptr, {0, 1, 0})) {
    openScene();
  }
  standin::Shape& first;
  standin::Shape& second;
};

TEST_F(Notices, WhileThePanelIsHiddenOnlyStoredAnglesChange) {
  first.putStream(kSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 7, 8, 9});
  first.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, 30, 0));
  select({&first});
  host.notifier().shapesChanged({&first});
  host.notifier().jointDropped();
  host.notifier().refresh();
  host.notifier().sceneOpened();

  EXPECT_TRUE(guides().empty());
  EXPECT_FALSE(desktop().visible(panel()));
  EXPECT_EQ(storedFloats(first)[8], quatToEulerDegrees(first.rotation()).roll);
  EXPECT_EQ(text(kRollBox), "0.000000") << "the hidden panel is not refreshed";
}

TEST_F(Notices, TheSelectionMovesTheGuideAndThePanelToTheNewJoint) {
  scene().select({&first});
  command();
  ASSERT_EQ(guides().size(), 1U);

  second.putStream(kSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 1.5F, 0, 0});
  select({&second});
  ASSERT_EQ(guides().size(), 1U);
  EXPECT_EQ(text(kYawBox), "1.500000");
  EXPECT_EQ(scene().selection(), (std::vector<standin::Shape*>{&second}));

  select({&first, &second});  // two shapes: no guide, both stay selected
  EXPECT_TRUE(guides().empty());
  EXPECT_EQ(scene().selection(), (std::vector<standin::Shape*>{&first, &second}));
  EXPECT_EQ(enabled(kYawSlider), false);
}

TEST_F(Notices, TheGuidesOwnSelectionIsIgnoredButANameThatOnlyBeginsLikeItIsNot) {
  scene().select({&first});
  command();
  standin::Shape* guide = guides().at(0);
  select({guide});
  EXPECT_EQ(guides().size(), 1U);
  EXPECT_TRUE(enabled(kYawSlider));

  standin::Shape& lookalike = scene().addPart("#Jolvent_Guide2");
  select({&lookalike});
  EXPECT_TRUE(guides().empty());
  EXPECT_FALSE(enabled(kYawSlider));
}

// A person's joint that bears the guide's name is the person's: selecting it
// is followed like any other, and moving on takes only the plug-in's guide,
// even when that guide stands inside it or below it, after it in scene order.
TEST_F(Notices, APersonsJointNamedLikeTheGuideIsFollowedAndKeptWithItsChildren) {
  standin::Shape& named = scene().addBallJoint(kGuideName, nullptr, {0, 0, 1});
  standin::Shape& hand = scene().addBallJoint("hand", &named, {0, 0, 2});
  named.putStream(kSettingsKey).setFloats({-1, 1, -2, 2, -3, 3, 4, 5, 6});
  scene().select({&first});
  command();

  select({&named});
  EXPECT_EQ(scene().selection(), (std::vector<standin::Shape*>{&named}));
  EXPECT_EQ(text(kYawBox), "4.000000") << "the panel shows the selected joint";
  ASSERT_EQ(guides().size(), 2U);
  EXPECT_EQ(guides()[1]->parent(), &named) << "the guide stands at it";

  for (standin::Shape* next : {&hand, &second}) {
    SCOPED_TRACE(next->name());
    select({next});
    EXPECT_FALSE(named.isRemoved());
    EXPECT_FALSE(hand.isRemoved());
    std::vector<standin::Shape*> ours = guides();
    ASSERT_EQ(std::erase(ours, &named), 1U);
    ASSERT_EQ(ours.size(), 1U) << scene().describeTree();
    EXPECT_EQ(ours[0]->parent(), next);
  }
  EXPECT_TRUE(enabled(kYawSlider));
}

TEST_F(Notices, APersonsPartNamedLikeTheGuideIsFollowedAndKept) {
  standin::Shape& part = scene().addPart(kGuideName);
  standin::Shape& wire = scene().addLine("wire", {{0, 0, 0}, {1, 0, 0}}, &part);
  scene().select({&first});
  command();

  select({&part});
  EXPECT_EQ(guides(), (std::vector<standin::Shape*>{&part})) << "the guide went";
  EXPECT_FALSE(enabled(kYawSlider)) << "a plain part has no angles";

  select({&first});
  EXPECT_FALSE(part.isRemoved());
  EXPECT_FALSE(wire.isRemoved());
  ASSERT_EQ(guides().size(), 2U);
  EXPECT_EQ(guides()[0]->parent(), &first);
  EXPECT_TRUE(enabled(kYawSlider));
}

TEST_F(Notices, ASelectionNoticeSentWhileTheGuideIsBeingRemovedIsIgnored) {
  scene().select({&first});
  command();
  {
    // A host that reports the selection again while a shape is being deleted.
    bool nested = false;
    scene().setRemovedHook([&](standin::Shape&) {
      if (nested) return;
      nested = true;
      host.notifier().activeShapes({&first});
    });
    const ScopeExit unhook([this] { scene().setRemovedHook({}); });
    select({&second});
  }
  EXPECT_EQ(guides().size(), 1U);
  EXPECT_EQ(scene().selection(), (std::vector<standin::Shape*>{&second}));
}

TEST_F(Notices, ShapeChangeDropRefreshAndSceneNoticesWhileShown) {
  first.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 0, 0, 0});
  scene().select({&first});
  command();

  // The host turned the joint itself: angles stored, panel refreshed.
  first.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, 30, 0));
  host.notifier().shapesChanged({&first});
  EXPECT_EQ(storedFloats(first)[8], quatToEulerDegrees(first.rotation()).roll);
  EXPECT_EQ(slider(kRollSlider).position, 30);

  host.notifier().sceneOpened();  // the guide is built again at the joint
  EXPECT_EQ(guides().size(), 1U);

  host.notifier().jointDropped();
  EXPECT_TRUE(guides().empty());
  EXPECT_FALSE(enabled(kRollSlider));

  first.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 0, 0, 12});
  host.notifier().refresh();
  EXPECT_TRUE(guides().empty()) << "a refresh builds no guide";
}

// The selection notice refreshes the panel on the newly selected joint and
// only then takes the UNDO snapshot: UNDO returns to that joint as selected.
TEST_F(Notices, UndoAfterTheSelectionMovedReturnsToTheNewJointAsItWasSelected) {
  first.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 1, 2, 3});
  second.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 4, 5, 6});
  second.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, 6, 0));
  scene().select({&first});
  command();
  const Quaternion firstRotation = first.rotation();

  select({&second});
  const Quaternion selected = second.rotation();
  drag(kYawSlider, {40});
  ASSERT_NE(components(second.rotation()), components(selected));

  press(kUndo);
  EXPECT_EQ(components(second.rotation()), components(selected));
  EXPECT_EQ(text(kYawBox), "4.000000");
  EXPECT_EQ(text(kPitchBox), "5.000000");
  EXPECT_EQ(text(kRollBox), "6.000000");
  EXPECT_EQ(storedFloats(second),
            (std::vector<float>{-360, 360, -360, 360, -360, 360, 4, 5, 6}));
  EXPECT_EQ(components(first.rotation()), components(firstRotation));
  EXPECT_EQ(storedFloats(first),
            (std::vector<float>{-360, 360, -360, 360, -360, 360, 1, 2, 3}));
}

// While the host plays or records motion the joint's pose is the motion's,
// and the panel shows the angles of its rotation rather than the stored ones.
TEST_F(Notices, InMotionModeTheRefreshShowsTheAnglesOfTheCurrentRotation) {
  first.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 1, 2, 3});
  first.setRotation(applyAxisDelta({1, 0, 0, 0}, &kZ, 30, 0));
  const EulerDegrees shown = quatToEulerDegrees(first.rotation());
  const struct {
    bool motionMode;
    float yaw, pitch, roll;
  } cases[] = {{true, shown.yaw, shown.pitch, shown.roll}, {false, 1, 2, 3}};
  scene().select({&first});
  command();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.motionMode);
    scene().setMotionMode(c.motionMode);
    host.notifier().refresh();
    EXPECT_EQ(slider(kYawSlider).position, static_cast<int>(c.yaw));
    EXPECT_EQ(slider(kPitchSlider).position, static_cast<int>(c.pitch));
    EXPECT_EQ(slider(kRollSlider).position, static_cast<int>(c.roll));
    EXPECT_EQ(text(kRollBox), c.motionMode ? "30.000000" : "3.000000");
  }
}

TEST_F(Notices, TheSceneGoingAwayWhileShownClosesTheBracketOnce) {
  scene().select({&first});
  command();
  ASSERT_TRUE(host.editBracket().isOpen());

  host.app().closeScene();
  host.notifier().sceneClosed();
  host.notifier().sceneClosed();
  EXPECT_FALSE(host.editBracket().isOpen());
  EXPECT_EQ(host.editBracket().endCount(), 1);

  desktop().send(panel(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(host.editBracket().endCount(), 1) << "closing the panel finds it closed";
  EXPECT_FALSE(desktop().visible(panel()));
}

// A new scene while the panel is shown: the panel edits the joint active in
// it, with the guide there.
TEST_F(Notices, ANewSceneWhileShownMovesTheGuideAndThePanelToItsActiveJoint) {
  scene().select({&first});
  command();
  host.app().closeScene();
  host.notifier().sceneClosed();
  scene().removeShape(first);  // the old scene's content, its guide with it

  standin::Shape& next = scene().addBallJoint("next", nullptr, {0, 0, 5});
  next.putStream(kSettingsKey).setFloats({-10, 10, -20, 20, -30, 30, 7, 8, 9});
  scene().select({&next});
  host.app().openScene();
  host.notifier().sceneOpened();

  ASSERT_EQ(guides().size(), 1U);
  EXPECT_EQ(guides()[0]->parent(), &next);
  EXPECT_EQ(text(kYawBox), "7.000000");
  EXPECT_EQ(text(kPitchBox), "8.000000");
  EXPECT_EQ(text(kRollBox), "9.000000");
  EXPECT_EQ(slider(kRollSlider), (SliderState{9, -360, 360, -30, 30}));
  drag(kYawSlider, {12});
  EXPECT_EQ(components(next.rotation()),
            components(applyAxisDelta({1, 0, 0, 0}, &kY, 12, 7)));
}

}  // namespace
}  // namespace jolvent::test
