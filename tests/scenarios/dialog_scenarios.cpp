// Ctrl-drag: the Joint Value Setting dialog, as the user answers it.
#include <string>
#include <vector>

#include "math/euler.h"
#include "tests/common/cp932.h"
#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

// Types Min, Cur and Max in that order and presses OK. Cases that expect a refusal append their
// own steps after these.
std::vector<DialogStep> enter(const char* minimum, const char* current,
                              const char* maximum) {
  return {typeStep(kMin, minimum), typeStep(kCur, current), typeStep(kMax, maximum),
          pressStep(IDOK)};
}

// The dialog opens showing the whole-turn range -360 to 360 with a current value of 0. After OK
// the slider keeps that range, moves to 10, and marks the entered limits as its selection.
TEST_F(PanelScenario, NewPitchLimitsAreMarkedAppliedAndStoredWithTheJoint) {
  standin::Shape& joint = scene().addBallJoint("hip");
  openPanelOn({&joint});

  ctrlDrag(kPitchSlider, enter("-45", "10", "45"));

  const std::vector<ModalSeen> seen = desktop().takeModalsSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].caption, "Joint Value Setting");
  EXPECT_EQ(seen[0].texts,
            (std::vector<std::string>{"-360.000000", "0.000000", "360.000000"}));
  EXPECT_TRUE(desktop().visible(panel())) << "the panel stays open";
  EXPECT_EQ(slider(kPitchSlider), (SliderState{10, -360, 360, -45, 45}));
  EXPECT_EQ(text(kPitchBox), "10.000000");
  // The joint turns as if 10 was applied about X to the identity quaternion.
  EXPECT_EQ(components(joint.rotation()),
            components(applyAxisDelta({1, 0, 0, 0}, &kX, 10, 0)));
  const std::vector<float> stored = storedFloats(joint);
  ASSERT_EQ(stored.size(), 9U);
  // The entered pitch pair comes first; the other two axes keep their whole-turn pairs.
  EXPECT_EQ(std::vector<float>(stored.begin(), stored.begin() + 6),
            (std::vector<float>{-45, 45, -360, 360, -360, 360}));
  EXPECT_EQ(stored[7], 10);
  EXPECT_TRUE(host.journal().text().find("Motion::") == std::string::npos)
      << "the dialog records no key";
}

// Limits beyond a whole turn, or a current value outside its limits, are inconsistent. Text that
// isNumberText rejects, including an empty box and "1e3", is not a number.
TEST_F(PanelScenario, RefusedEntriesAreReportedInJapaneseAndChangeNothing) {
  const std::string notANumber = cp932("数値を入力してください");
  const std::string inconsistent = cp932("入力値が矛盾しています");
  const struct {
    const char *minimum, *current, *maximum;
    const std::string& message;
  } cases[] = {
      {"-400", "0", "0", inconsistent},    {"0", "0", "361", inconsistent},
      {"-360.01", "0", "0", inconsistent}, {"0", "0", "360.01", inconsistent},
      {"10", "5", "20", inconsistent},     {"0", "20", "10", inconsistent},
      {"", "0", "0", notANumber},          {"1e3", "0", "0", notANumber},
      {"0", "abc", "0", notANumber},
  };
  standin::Shape& joint = scene().addBallJoint("knee");
  openPanelOn({&joint});
  // One joint serves every case, so each refused entry must leave the slider, the stored floats
  // and the host's window exactly as before for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.current + " " + c.maximum);
    std::vector<DialogStep> steps = enter(c.minimum, c.current, c.maximum);
    steps.push_back(answerMessageBoxStep());
    steps.push_back(pressStep(IDCANCEL));
    ctrlDrag(kRollSlider, steps);

    const std::vector<MessageBoxSeen> boxes = desktop().takeMessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type & MB_ICONINFORMATION, MB_ICONINFORMATION);
    EXPECT_EQ(slider(kRollSlider), (SliderState{0, -360, 360, -360, 360}));
    EXPECT_TRUE(storedFloats(joint).empty());
    EXPECT_TRUE(desktop().enabled(host.scene().mainWindowHandle()));
  }
}

// Min, Cur and Max may be equal, and Cur may equal Max at 360, without a message box.
TEST_F(PanelScenario, EqualNumbersAndAWholeTurnEitherWayAreAccepted) {
  const struct {
    const char *minimum, *current, *maximum;
    int start, end;
  } cases[] = {{"0", "0", "0", 0, 0}, {"-360", "360", "360", -360, 360}};
  standin::Shape& joint = scene().addBallJoint("wrist");
  openPanelOn({&joint});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.current + " " + c.maximum);
    ctrlDrag(kYawSlider, enter(c.minimum, c.current, c.maximum));
    EXPECT_TRUE(desktop().takeMessageBoxesSeen().empty());
    EXPECT_EQ(slider(kYawSlider).selectionStart, c.start);
    EXPECT_EQ(slider(kYawSlider).selectionEnd, c.end);
  }
}

// The host's main window is disabled while the dialog runs and enabled
// after it, however it ends.
TEST_F(PanelScenario, TheHostsWindowIsDisabledWhileTheDialogRuns) {
  standin::Shape& joint = scene().addBallJoint("wrist");
  openPanelOn({&joint});
  HWND mainWindow = scene().mainWindowHandle();
  // Both OK and Cancel must re-enable the main window.
  for (int ending : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(ending);
    bool looked = false;
    ctrlDrag(kPitchSlider, {lookStep([&] {
                              looked = true;
                              EXPECT_FALSE(desktop().enabled(mainWindow));
                            }),
                            pressStep(ending)});
    EXPECT_TRUE(looked);
    EXPECT_TRUE(desktop().enabled(mainWindow));
  }
}

// For a valued joint the dialog's Cur is the joint's new value.
TEST_F(PanelScenario, ANewCurrentValueOfAValuedJointIsItsValue) {
  // The joint has kind 5, value 0.5 and limits -2 to 2. After the entry, the hundredths scale
  // gives a slider position of 150, a minimum of -100 and a maximum of 175.
  standin::Shape& joint = scene().addValuedJoint("jaw", 5, 0.5F, -2, 2);
  openPanelOn({&joint});
  ctrlDrag(kJointSlider, enter("-1", "1.5", "1.75"));
  EXPECT_EQ(joint.value(), 1.5F);
  EXPECT_EQ(joint.minimum(), -1);
  EXPECT_EQ(joint.maximum(), 1.75F);
  EXPECT_EQ(text(kJointBox), "1.500000");
  const SliderState shown = slider(kJointSlider);
  EXPECT_EQ(shown.position, 150);
  EXPECT_EQ(shown.minimum, -100);
  EXPECT_EQ(shown.maximum, 175);
}

// Under Wine the second TB_ENDTRACK of a mouse release reaches the panel
// while the dialog already runs, and a TB_THUMBTRACK with Ctrl still down
// would open a second dialog inside the first: the panel leaves the slider's
// messages alone until the dialog is done.
TEST_F(PanelScenario, SliderMessagesThatArriveWhileTheDialogRunsAreIgnored) {
  // Motion is present and being recorded, so a stray TB_ENDTRACK acted upon would leave a key that
  // the test would see.
  standin::Shape& joint = scene().addBallJoint("shoulder");
  joint.motion().setPresent(true);
  host.app().setRecordingMotion(true);
  openPanelOn({&joint});

  ctrlDrag(kYawSlider, {panelScrollStep(kYawSlider, TB_ENDTRACK),
                        panelScrollStep(kYawSlider, TB_THUMBTRACK), typeStep(kCur, "15"),
                        pressStep(IDOK)});

  EXPECT_EQ(desktop().takeModalsSeen().size(), 1U) << "no dialog inside the dialog";
  EXPECT_TRUE(joint.motion().keys().empty()) << "no key from the stray TB_ENDTRACK";
  EXPECT_EQ(slider(kYawSlider).position, 15);
  EXPECT_EQ(text(kYawBox), "15.000000");
}

// A rotator joint's range is shown and entered in half turns of 180.
class RotatorJoint : public PanelScenario {
protected:
  // A joint of kind 3 with limits -1 to 1 and the rotator flag set. The dialog shows its range as
  // -180 to 180.
  RotatorJoint() : joint(scene().addValuedJoint("wheel", 3, 0, -1, 1)) {
    joint.setRotatorJoint(true);
    openPanelOn({&joint});
  }
  standin::Shape& joint;
};

// Entering -90 to 90 divides by 180 to give limits of -0.5 to 0.5, which are -50 to 50 slider
// units.
TEST_F(RotatorJoint, OkSetsTheRangeInJointUnits) {
  ctrlDrag(kJointSlider, enter("-90", "0", "90"));
  const std::vector<ModalSeen> seen = desktop().takeModalsSeen();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].texts,
            (std::vector<std::string>{"-180.000000", "0.000000", "180.000000"}));
  EXPECT_EQ(joint.minimum(), -0.5F);
  EXPECT_EQ(joint.maximum(), 0.5F);
  EXPECT_EQ(joint.value(), 0);
  SliderState shown = slider(kJointSlider);
  EXPECT_EQ(shown.minimum, -50);
  EXPECT_EQ(shown.maximum, 50);
}

// Typed limits are discarded on Cancel, and the host's window is enabled again.
TEST_F(RotatorJoint, CancelLeavesEverythingAsItWas) {
  ctrlDrag(kJointSlider,
           {typeStep(kMin, "-90"), typeStep(kMax, "90"), pressStep(IDCANCEL)});
  EXPECT_EQ(joint.minimum(), -1);
  EXPECT_EQ(joint.maximum(), 1);
  EXPECT_EQ(slider(kJointSlider).minimum, -100);
  EXPECT_TRUE(desktop().enabled(host.scene().mainWindowHandle()));
}

}  // namespace
}  // namespace jolvent::test
