// What the panel relies on from the controls, checked against whichever
// window system the build has: the headless model natively, real Win32
// controls under Wine. The same cases must pass on both.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "window_system/dialog_template.h"
#include "window_system/trackbar.h"
#ifdef _WIN32
#include "window_system/win32_window_system.h"
#endif
#include "window_system/headless_window_system.h"

namespace jolvent {
namespace {

// Control ids the cases address through the window system; each must match one entry in kControls
// below.
constexpr int kSelection = 11;
constexpr int kPlain = 12;
constexpr int kBox = 21;
constexpr int kCheck = 41;
constexpr int kPush = 51;

// The first slider enables a selection range and the second draws no ticks, so the selection and
// tick cases can set the two side by side.
const ControlTemplate kControls[] = {
    {kSelection, "msctls_trackbar32", "", 0, 0, 80, 12,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_ENABLESELRANGE},
    {kPlain, "msctls_trackbar32", "", 0, 14, 80, 12, WS_CHILD | WS_VISIBLE | TBS_NOTICKS},
    {kBox, "Edit", "", 0, 28, 40, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL},
    {kCheck, "Button", "check", 0, 42, 40, 10,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {kPush, "Button", "push", 44, 42, 40, 10,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
// No caption: hiding a captioned window costs seconds under Wine without a
// window manager, and nothing here depends on one.
const DialogTemplate kDialog = {
    9,         false,
    0,         WS_POPUP,
    0,         0,
    0,         100,
    60,        "",
    0,         "",
    kControls, static_cast<int>(sizeof kControls / sizeof kControls[0])};

// Captioned pop-ups, as the panel (a tool window) and its dialog are: their
// frames and captions, as the system's metrics give them.
const ControlTemplate kNoControls[] = {{-1, "Static", "", 0, 0, 10, 8, WS_CHILD}};
// Its first field is the id the headless build registers in SetUp and create() passes to
// createDialog. WS_EX_TOOLWINDOW is what gives this one the small caption.
const DialogTemplate kToolWindow = {10,
                                    false,
                                    0,
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                    WS_EX_TOOLWINDOW,
                                    0,
                                    0,
                                    100,
                                    60,
                                    "tool",
                                    0,
                                    "",
                                    kNoControls,
                                    1};
// The same captioned pop-up as kToolWindow but without WS_EX_TOOLWINDOW, so its caption is the
// ordinary one.
const DialogTemplate kCaptioned = {
    11,          false,
    0,           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,           0,
    0,           100,
    60,          "captioned",
    0,           "",
    kNoControls, 1};

// A function-local static, because recordingProc is a plain callback with no pointer back to the
// fixture. It is shared by every test and emptied by each create().
std::vector<std::pair<UINT, WPARAM>>& notifications() {
  static std::vector<std::pair<UINT, WPARAM>> seen;
  return seen;
}

// The client origins WM_MOVE reported.
std::vector<POINT>& moves() {
  // Filled only by recordingProc and emptied by each create(), like notifications().
  static std::vector<POINT> seen;
  return seen;
}

// Records only what the cases check: the wParam of WM_COMMAND and WM_HSCROLL, and the origin that
// WM_MOVE packs into lParam. Each half is cast through short so that a negative origin reads back
// negative: x = -7 arrives as a 16-bit word and comes back as -7.
INT_PTR CALLBACK recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_HSCROLL) {
    notifications().emplace_back(message, wParam);
  }
  if (message == WM_MOVE) {
    moves().push_back(
        {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  }
  // Returning 0 handles nothing. For WM_INITDIALOG this also means no focus is set, so a dialog
  // starts without a focused control.
  return 0;
}

#ifdef _WIN32
// The template as a resource holds it, built in memory.
std::vector<WORD> win32Template(const DialogTemplate& dialog) {
  // The template is laid out as 16-bit words, in the order a dialog resource stores it.
  std::vector<WORD> words;
  // Pushes the low word first, which is how a DWORD lies in the template.
  const auto dword = [&](DWORD value) {
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
  };
  // Template strings are UTF-16 even for the A creation call, so each char is widened to one WORD
  // and the string ends with a zero word.
  const auto text = [&](const char* ascii) {
    for (const char* c = ascii; *c != '\0'; ++c) words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
  };
  // The header runs: style, extended style, item count, then x, y, cx and cy.
  dword(dialog.style);
  dword(dialog.exStyle);
  words.push_back(static_cast<WORD>(dialog.controlCount));
  for (short value : {dialog.x, dialog.y, dialog.width, dialog.height}) {
    words.push_back(static_cast<WORD>(value));
  }
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  // No font fields follow the caption. The format asks for them only with DS_SETFONT, which none
  // of these templates set.
  text(dialog.caption);
  for (int i = 0; i < dialog.controlCount; ++i) {
    const ControlTemplate& control = dialog.controls[i];
    if (words.size() % 2 != 0) words.push_back(0);  // items start on a DWORD
    dword(control.style);
    // Item extended style: ControlTemplate carries none, so it is zero.
    dword(0);
    for (short value : {control.x, control.y, control.width, control.height}) {
      words.push_back(static_cast<WORD>(value));
    }
    // The id takes one WORD, so the static's -1 is stored as the all-ones word.
    words.push_back(static_cast<WORD>(control.id));
    // The class is given by name, e.g. "msctls_trackbar32". The common-controls classes therefore
    // have to be registered before the dialog is created, which SetUp does.
    text(control.className);
    text(control.text);
    words.push_back(0);  // no creation data
  }
  return words;
}
#endif

// Each build runs the same cases against one window system: Win32WindowSystem under _WIN32, the
// headless model otherwise. The tests reach the controls only through system and dialog, so the
// expectations cannot depend on which one is there.
class ControlContract : public ::testing::Test {
protected:
  void SetUp() override {
#ifdef _WIN32
    // Registers the trackbar class (ICC_BAR_CLASSES) that the slider items name. Without it,
    // creating the dialog fails and create()'s assertion stops the test.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
#else
    // The headless model finds a template only by the id it was added under, so all three
    // templates are registered before any create().
    for (const DialogTemplate& each : {kDialog, kToolWindow, kCaptioned})
      system.addTemplate(each);
#endif
    // Every test starts with kDialog open and nothing recorded.
    create();
  }
  void TearDown() override {
    // Destroys only the last dialog, since create() already destroys any earlier one.
    if (dialog != nullptr) system.destroyWindow(dialog);
  }

  // A fresh dialog, its controls as created, and nothing seen yet.
  void create(const DialogTemplate& from = kDialog) {
    // Destroying the previous dialog first means each case sees controls in their created state,
    // e.g. a slider at position 0.
    if (dialog != nullptr) system.destroyWindow(dialog);
#ifdef _WIN32
    // Built from the same DialogTemplate the headless build registers, so both builds create the
    // same controls.
    const std::vector<WORD> words = win32Template(from);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                        reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
                                        nullptr, recordingProc, 0);
#else
    // Looks the template up by from.id, which SetUp registered.
    dialog = system.createDialog(nullptr, from.id, nullptr, recordingProc, 0);
#endif
    ASSERT_NE(dialog, nullptr);
    // Emptied after creation, so whatever the dialog received while being created does not count
    // against a case.
    notifications().clear();
    moves().clear();
  }

  // Every request goes through the window system's own item-message call, so the same request
  // reaches a real control or a headless one.
  LRESULT ask(int item, UINT message, WPARAM wParam, LPARAM lParam) {
    return system.sendItemMessage(dialog, item, message, wParam, lParam);
  }

#ifdef _WIN32
  Win32WindowSystem system;
#else
  HeadlessWindowSystem system;
#endif
  // Null until create() succeeds; both create() and TearDown test it before destroying.
  HWND dialog = nullptr;
};

// One message sent to a slider and the value it must answer.
struct Request {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
};

// Each case starts from a fresh dialog. Worked numbers: the page size defaults to a fifth of the
// range, so -360..360 gives 720 / 5 = 144 and -5..5 gives 2. Before any range is set, the page
// size reads 20, which the "previous size" case sees. Setting a minimum of 8 above the maximum of
// 5 moves the position to 8. TBM_SETTIC answers 0 for 361, which lies outside the range. The tic
// count adds the two ends to the tics set, so 3 + 2 = 5, and 2 after clearing. A tic index past
// those set answers -1.
TEST_F(ControlContract, TrackbarRequestsAnswerTheSameAndNotifyNobody) {
  // Packs a minimum and a maximum into one LPARAM for TBM_SETRANGE and TBM_SETSEL. The first case
  // checks that -360 reads back negative.
  const LPARAM panelRange = packTrackbarRange(-360, 360);
  const struct {
    const char* name;
    int slider;
    std::vector<Request> requests;
  } cases[] = {
      {"a range reads back sign-extended, page size a fifth of it",
       kSelection,
       {{TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_GETRANGEMIN, 0, 0, -360},
        {TBM_GETRANGEMAX, 0, 0, 360},
        {TBM_GETPAGESIZE, 0, 0, 144},
        {TBM_GETLINESIZE, 0, 0, 1},
        {TBM_GETPOS, 0, 0, 0}}},
      {"positions are clamped to the range",
       kSelection,
       {{TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_SETPOS, kRedraw, -45, 0},
        {TBM_GETPOS, 0, 0, -45},
        {TBM_SETPOS, kRedraw, 1000, 0},
        {TBM_GETPOS, 0, 0, 360},
        {TBM_SETPOS, kRedraw, -1000, 0},
        {TBM_GETPOS, 0, 0, -360}}},
      {"a narrower range pulls the position in",
       kSelection,
       {{TBM_SETPOS, kRedraw, 50, 0},
        {TBM_SETRANGE, kRedraw, packTrackbarRange(-10, 10), 0},
        {TBM_GETPOS, 0, 0, 10},
        {TBM_SETRANGEMIN, kRedraw, -5, 0},
        {TBM_SETRANGEMAX, kRedraw, 5, 0},
        {TBM_GETPOS, 0, 0, 5},
        {TBM_GETPAGESIZE, 0, 0, 2},
        {TBM_SETRANGEMIN, kRedraw, 8, 0},
        {TBM_GETPOS, 0, 0, 8}}},
      {"the selection is held inside the range",
       kSelection,
       {{TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_SETSEL, kRedraw, packTrackbarRange(-45, 45), 0},
        {TBM_GETSELSTART, 0, 0, -45},
        {TBM_GETSELEND, 0, 0, 45},
        {TBM_SETSEL, 0, packTrackbarRange(-400, 400), 0},
        {TBM_GETSELSTART, 0, 0, -360},
        {TBM_GETSELEND, 0, 0, 360},
        {TBM_SETSELSTART, kRedraw, 10, 0},
        {TBM_SETSELEND, kRedraw, 20, 0},
        {TBM_GETSELSTART, 0, 0, 10},
        {TBM_GETSELEND, 0, 0, 20}}},
      {"without TBS_ENABLESELRANGE a selection is ignored",
       kPlain,
       {{TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_SETSEL, kRedraw, packTrackbarRange(-45, 45), 0},
        {TBM_SETSELSTART, kRedraw, -5, 0},
        {TBM_SETSELEND, kRedraw, 5, 0},
        {TBM_GETSELSTART, 0, 0, 0},
        {TBM_GETSELEND, 0, 0, 0}}},
      {"tics inside the range count, the ends too",
       kSelection,
       {{TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_SETTIC, 0, -180, 1},
        {TBM_SETTIC, 0, 0, 1},
        {TBM_SETTIC, 0, 180, 1},
        {TBM_SETTIC, 0, 361, 0},
        {TBM_GETNUMTICS, 0, 0, 5},
        {TBM_GETTIC, 0, 0, 0},
        {TBM_GETTIC, 1, 0, 180},
        {TBM_GETTIC, 2, 0, -180},
        {TBM_GETTIC, 3, 0, -1},
        {TBM_CLEARTICS, kRedraw, 0, 0},
        {TBM_GETNUMTICS, 0, 0, 2}}},
      {"TBS_NOTICKS counts none",
       kPlain,
       {{TBM_SETTIC, 0, 50, 1}, {TBM_GETNUMTICS, 0, 0, 0}}},
      {"page and line sizes answer the previous size",
       kSelection,
       {{TBM_SETLINESIZE, 0, 100, 1},
        {TBM_GETLINESIZE, 0, 0, 100},
        {TBM_SETPAGESIZE, 0, 10, 20},
        {TBM_GETPAGESIZE, 0, 0, 10}}},
      {"a page size asked for outlives range changes",
       kSelection,
       {{TBM_SETPAGESIZE, 0, 30, 20},
        {TBM_SETRANGE, kRedraw, panelRange, 0},
        {TBM_GETPAGESIZE, 0, 0, 30}}},
  };
  // Each case runs on a freshly created dialog, so no range, position or tic carries from one case
  // to the next.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    create();
    int step = 0;
    for (const Request& request : entry.requests) {
      // Traces the request's index, so a failure names both the case and the step.
      SCOPED_TRACE(step++);
      // LRESULT is pointer-wide; the answer is compared as an int, so negative answers such as
      // -360 match.
      EXPECT_EQ(static_cast<int>(
                    ask(entry.slider, request.message, request.wParam, request.lParam)),
                request.answer);
    }
    // Checked once per case, after all its requests: trackbar messages sent by a program raise no
    // WM_HSCROLL.
    EXPECT_TRUE(notifications().empty()) << "a program's requests notify nobody";
  }
}

// The limit of 3 does not stop a program's text: all 9 characters are stored. Setting the text
// raises EN_UPDATE and then EN_CHANGE. itemText answers the number of characters copied, not
// counting the terminator. With room for 4 bytes, that is "12." plus the terminating zero, answer
// 3.
TEST_F(ControlContract, ABoxNotifiesEachTextSetAndReadsBackIntoTheRoomThereIs) {
  ask(kBox, EM_LIMITTEXT, 3, 0);
  ASSERT_TRUE(system.setItemText(dialog, kBox, "12.500000"));
  EXPECT_EQ(notifications(), (std::vector<std::pair<UINT, WPARAM>>{
                                 {WM_COMMAND, MAKEWPARAM(kBox, EN_UPDATE)},
                                 {WM_COMMAND, MAKEWPARAM(kBox, EN_CHANGE)}}));
  char text[12];
  EXPECT_EQ(system.itemText(dialog, kBox, text, sizeof text), 9);
  EXPECT_STREQ(text, "12.500000");
  EXPECT_EQ(system.itemText(dialog, kBox, text, 4), 3);
  EXPECT_STREQ(text, "12.");
}

// BM_CLICK toggles an auto check box and raises BN_CLICKED. BM_SETCHECK changes the state
// silently, so exactly one notification is expected.
TEST_F(ControlContract, AClickTogglesAnAutoCheckBoxThenNotifies) {
  EXPECT_EQ(ask(kCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ask(kCheck, BM_CLICK, 0, 0);
  EXPECT_EQ(ask(kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  ask(kCheck, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(ask(kCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(notifications(), (std::vector<std::pair<UINT, WPARAM>>{
                                 {WM_COMMAND, MAKEWPARAM(kCheck, BN_CLICKED)}}));
}

// A click is the mouse pressed on the button: it takes the focus, the box
// that had it says so, and the button reports the click. A disabled button
// takes no focus, but a program's click still clicks it.
TEST_F(ControlContract, AClickOnAPushButtonTakesTheFocusThenNotifies) {
  HWND box = system.dialogItem(dialog, kBox);
  HWND push = system.dialogItem(dialog, kPush);
  system.setFocus(box);
  ASSERT_EQ(system.focusedWindow(), box);
  // Cleared after giving the box the focus, so that the box's own EN_SETFOCUS is not counted.
  notifications().clear();
  // The box gives up the focus before the button reports the click, so EN_KILLFOCUS is expected
  // ahead of BN_CLICKED.
  ask(kPush, BM_CLICK, 0, 0);
  EXPECT_EQ(system.focusedWindow(), push);
  EXPECT_EQ(notifications(), (std::vector<std::pair<UINT, WPARAM>>{
                                 {WM_COMMAND, MAKEWPARAM(kBox, EN_KILLFOCUS)},
                                 {WM_COMMAND, MAKEWPARAM(kPush, BN_CLICKED)}}));

  system.setFocus(box);
  // Disabling the button, with the box still focused, sets up the second half: the click must
  // still be reported while the focus stays where it is.
  system.enableWindow(push, false);
  EXPECT_EQ(system.setFocus(push), nullptr) << "refused";
  notifications().clear();
  // Only BN_CLICKED is expected this time: the focus never moves, so the box raises no
  // EN_KILLFOCUS.
  ask(kPush, BM_CLICK, 0, 0);
  EXPECT_EQ(system.focusedWindow(), box);
  EXPECT_EQ(notifications(), (std::vector<std::pair<UINT, WPARAM>>{
                                 {WM_COMMAND, MAKEWPARAM(kPush, BN_CLICKED)}}));
}

// WM_MOVE carries the client area's origin: the outer corner plus the dialog
// frame and the caption, the small one for a tool window. Rolled up to its
// small caption, a tool window is that caption and its frame, exactly.
TEST_F(ControlContract, ACaptionedPopUpsFrameIsTheMetricsFrame) {
  // Frame sizes come from the system's own metrics, so the expected origins follow whatever the
  // running system reports.
  const int frameX = system.systemMetric(SM_CXDLGFRAME);
  const int frameY = system.systemMetric(SM_CYDLGFRAME);
  const struct {
    const DialogTemplate& dialog;
    int caption;
  } cases[] = {{kToolWindow, system.systemMetric(SM_CYSMCAPTION)},
               {kCaptioned, system.systemMetric(SM_CYCAPTION)}};
  for (const auto& entry : cases) {
    // Traces the template's caption text, "tool" or "captioned", to name the failing case.
    SCOPED_TRACE(entry.dialog.caption);
    create(entry.dialog);
    // SWP_NOSIZE means only the position changes; exactly one WM_MOVE must follow. With headless
    // metrics the tool window reports 100 + 3 and 200 + 4 + 17 = 221.
    ASSERT_TRUE(system.setWindowPos(dialog, nullptr, 100, 200, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_EQ(moves().size(), 1U);
    EXPECT_EQ(moves()[0].x, 100 + frameX);
    EXPECT_EQ(moves()[0].y, 200 + frameY + entry.caption);
  }

  create(kToolWindow);
  // The rolled-up height: with headless metrics, 17 + 2 × 4 = 25. windowRect must give back
  // exactly this, so the system may impose no larger minimum on the window.
  const int rolledUp = system.systemMetric(SM_CYSMCAPTION) + 2 * frameY;
  ASSERT_TRUE(system.setWindowPos(dialog, nullptr, 0, 0, 120, rolledUp,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  RECT rect{};
  ASSERT_TRUE(system.windowRect(dialog, &rect));
  EXPECT_EQ(rect.right - rect.left, 120);
  EXPECT_EQ(rect.bottom - rect.top, rolledUp);
}

}  // namespace
}  // namespace jolvent
