// Where the keyboard goes after each of the user's actions on the panel.
#include <functional>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

// A finished action gives the keyboard back to the host's main window, so
// that the host's own keys work again; typing keeps it in the box, where the
// user goes on typing.
TEST_F(PanelScenario, AfterEachActionTheKeyboardGoesBackToTheHostsWindow) {
  standin::Shape& joint = scene().addBallJoint("neck");
  openPanelOn({&joint});
  const auto dialogEndedBy = [this](int button) {
    return [this, button] { ctrlDrag(kYawSlider, {pressStep(button)}); };
  };
  const struct {
    const char* action;
    std::function<void()> act;
    int focusedBox;  // 0: the host's main window
  } cases[] = {
      {"a drag's end", [this] { drag(kYawSlider, {10}); }, 0},
      {"a page step", [this] { scroll(kPitchSlider, TB_PAGEDOWN, 30); }, 0},
      {"an arrow key's release", [this] { key(kRollSlider, VK_LEFT); }, 0},
      {"UNDO", [this] { press(kUndo); }, 0},
      {"RESET", [this] { press(kReset); }, 0},
      {"the dialog's OK", dialogEndedBy(IDOK), 0},
      {"the dialog's Cancel", dialogEndedBy(IDCANCEL), 0},
      {"typing", [this] { type(kYawBox, "12"); }, kYawBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    desktop().setFocus(item(kRollBox));
    c.act();
    EXPECT_EQ(desktop().focus(),
              c.focusedBox != 0 ? item(c.focusedBox) : scene().mainWindowHandle());
  }
}

}  // namespace
}  // namespace jolvent::test
