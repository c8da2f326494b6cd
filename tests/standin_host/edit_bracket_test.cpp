// The edit bracket: how it is reached and what its record shows.
#include "standin_host/standin_edit_bracket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_ref.h"
#include "standin_host/standin_host.h"

namespace jolvent::standin {
namespace {

using ::testing::ElementsAreArray;

TEST(EditBracketTest, ReachedThroughTheWindowsView) {
  StandInHost host;
  // The window is adopted and released with reset() before the counts and problems() are checked,
  // so the reference it holds is returned first.
  auto window = HostRef<EditWindow>::adopt(host.app().editWindow(0));
  ASSERT_TRUE(window);
  ASSERT_NE(window->view, nullptr);
  EditController* controller = window->view->editController(0);
  ASSERT_NE(controller, nullptr);
  // A begin counts as allowed only after canBeginEdit answers true for the same window, so the
  // check comes first on this path too.
  ASSERT_TRUE(controller->canBeginEdit(window.get()));
  controller->beginEdit(window.get());
  EXPECT_TRUE(host.editBracket().isOpen());
  controller->endEdit(window.get());
  window.reset();

  // After a complete bracket on the window reached through the app, the host's own bracket must be
  // closed, with one begin and one end counted and no problems reported.
  EXPECT_FALSE(host.editBracket().isOpen());
  EXPECT_EQ(host.editBracket().beginCount(), 1);
  EXPECT_EQ(host.editBracket().endCount(), 1);
  EXPECT_EQ(host.problems(), "");
}

// Each case replays its steps on a fresh host. The case then compares the call log, the protocol
// violations and whether the bracket is left open.
TEST(EditBracketTest, RecordsCallsAndBreachesInOrder) {
  enum Step { can, begin, end, beginWithOtherWindow };
  struct Case {
    const char* title;
    bool answer;  // what canBeginEdit answers
    std::vector<Step> steps;
    std::vector<std::string> log;
    std::vector<std::string> violations;
    bool openAfter;
  };
  // A begin that breaks the rules is still logged and still opens the bracket. For example, "begun
  // although refused" logs both calls, records one violation and ends open. "begun twice" asks
  // again before the second begin, so its only breach is the bracket already being open. "refused:
  // no bracket" makes no calls and leaves all three lists empty.
  const Case cases[] = {
      {"a whole bracket",
       true,
       {can, begin, end},
       {"canBeginEdit true", "beginEdit", "endEdit"},
       {},
       false},
      {"refused: no bracket", true, {}, {}, {}, false},
      {"refused and not begun", false, {can}, {"canBeginEdit false"}, {}, false},
      {"begun although refused",
       false,
       {can, begin},
       {"canBeginEdit false", "beginEdit"},
       {"EditController::beginEdit: canBeginEdit did not answer true just before"},
       true},
      {"begun without asking",
       true,
       {begin},
       {"beginEdit"},
       {"EditController::beginEdit: canBeginEdit did not answer true just before"},
       true},
      {"begun twice",
       true,
       {can, begin, can, begin},
       {"canBeginEdit true", "beginEdit", "canBeginEdit true", "beginEdit"},
       {"EditController::beginEdit: a bracket is already open"},
       true},
      {"ended twice",
       true,
       {can, begin, end, end},
       {"canBeginEdit true", "beginEdit", "endEdit", "endEdit"},
       {"EditController::endEdit: no bracket is open"},
       false},
      {"another window",
       true,
       {can, beginWithOtherWindow},
       {"canBeginEdit true", "beginEdit"},
       {"EditController::beginEdit: not the edit window the host handed out"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    StandInHost host;
    host.editBracket().setCanBeginEdit(c.answer);
    // The window comes from the bracket itself, so each begin or end can be compared with the
    // window the host handed out.
    EditWindow* window = &host.editBracket().window();
    EditController* controller = window->view->editController(0);
    for (Step step : c.steps) {
      switch (step) {
        case can:
          // The answer is dropped here; only the log and the check made by the next beginEdit
          // depend on it.
          controller->canBeginEdit(window);
          break;
        case begin:
          controller->beginEdit(window);
          break;
        case end:
          controller->endEdit(window);
          break;
        case beginWithOtherWindow:
          // Null stands in for any window other than the one handed out, which gives the "not the
          // edit window" violation.
          controller->beginEdit(nullptr);
          break;
      }
    }
    EXPECT_THAT(host.editBracket().log(), ElementsAreArray(c.log));
    EXPECT_THAT(host.protocolViolations(), ElementsAreArray(c.violations));
    EXPECT_EQ(host.editBracket().isOpen(), c.openAfter);
  }
}

}  // namespace
}  // namespace jolvent::standin
