// The order of the plug-in's calls into the host where the order matters to
// the host: the edit bracket around everything the command does, the guide
// gone before the selection is made again, the joint turned before its angles
// are stored.
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

class CallOrder : public PanelScenario {
protected:
  CallOrder() : joint(scene().addBallJoint("neck")) {
    joint.putStream(kSettingsKey).setFloats({-360, 360, -360, 360, -360, 360, 1, 2, 3});
    openScene();
    scene().select({&joint});
  }

  // The operations action calls on the host, of those named, in order; a
  // run of calls to the same operation counts once.
  template <class Action>
  std::vector<std::string> operationsOf(Action action,
                                        const std::vector<std::string>& named) {
    const std::size_t mark = host.journal().size();
    action();
    std::vector<std::string> found;
    for (const std::string& entry : host.journal().since(mark)) {
      const std::string operation = entry.substr(0, entry.find(' '));
      for (const std::string& name : named) {
        if (operation != name || (!found.empty() && found.back() == name)) continue;
        found.push_back(name);
      }
    }
    return found;
  }

  standin::Shape& joint;
};

using Calls = std::vector<std::string>;

// The command opens the edit bracket before it builds the guide and fills the
// panel, and lets the edit window go last.
TEST_F(CallOrder, TheCommandOpensTheBracketFirst) {
  EXPECT_EQ(operationsOf([this] { command(); },
                         {"EditController::canBeginEdit", "EditController::beginEdit",
                          "Scene::beginPart", "BallJointFrame::jointRotation",
                          "Stream::readFloat", "EditWindow::Release"}),
            (Calls{"EditController::canBeginEdit", "EditController::beginEdit",
                   "Scene::beginPart", "BallJointFrame::jointRotation",
                   "Stream::readFloat", "EditWindow::Release"}));
}

// Each notice while the panel is shown takes the old guide away before it
// selects or builds anything, and fills the panel last.
TEST_F(CallOrder, NoticesRemoveTheGuideFirstAndRefreshLast) {
  standin::Shape& other = scene().addBallJoint("other");
  command();
  const Calls named{"shape_class::remove", "Scene::setActiveShapes", "Scene::beginPart",
                    "Scene::activeShapeCount"};
  EXPECT_EQ(operationsOf([&] { select({&other}); }, named),
            (Calls{"shape_class::remove", "Scene::setActiveShapes", "Scene::beginPart",
                   "Scene::activeShapeCount"}))
      << "a selection";
  EXPECT_EQ(operationsOf([this] { host.notifier().sceneOpened(); }, named),
            (Calls{"shape_class::remove", "Scene::activeShapeCount", "Scene::beginPart",
                   "Scene::activeShapeCount"}))
      << "a scene: the active joint found, its guide built, the panel filled";
  EXPECT_EQ(operationsOf([this] { host.notifier().jointDropped(); }, named),
            (Calls{"shape_class::remove", "Scene::activeShapeCount"}))
      << "a dropped joint";
}

// UNDO and RESET turn the joint before they store its angles; RESET reads
// the default first.
TEST_F(CallOrder, UndoAndResetTurnTheJointThenStoreItsAngles) {
  command();
  select({&joint});
  drag(kYawSlider, {30});
  const Calls named{"JointControl::defaultRotation", "JointControl::setRotation",
                    "Stream::writeFloat", "JointControl::Release", "Motion::addKey"};
  EXPECT_EQ(operationsOf([this] { press(kUndo); }, named),
            (Calls{"JointControl::setRotation", "Stream::writeFloat",
                   "JointControl::Release"}));
  EXPECT_EQ(operationsOf([this] { press(kReset); }, named),
            (Calls{"JointControl::defaultRotation", "JointControl::setRotation",
                   "Stream::writeFloat", "JointControl::Release"}));
}

// Closing the panel takes the guide away inside the bracket, then closes it;
// a scene that goes away closes it by itself.
TEST_F(CallOrder, TheBracketClosesAfterTheGuideIsGone) {
  const Calls named{"shape_class::remove", "HostApp::editWindow",
                    "EditController::endEdit", "EditWindow::Release"};
  command();
  EXPECT_EQ(operationsOf([this] { desktop().send(panel(), WM_COMMAND, IDOK, 0); }, named),
            (Calls{"shape_class::remove", "HostApp::editWindow",
                   "EditController::endEdit", "EditWindow::Release"}));
  command();
  EXPECT_EQ(
      operationsOf(
          [this] {
            host.app().closeScene();
            host.notifier().sceneClosed();
          },
          named),
      (Calls{"HostApp::editWindow", "EditController::endEdit", "EditWindow::Release"}));
}

}  // namespace
}  // namespace jolvent::test
