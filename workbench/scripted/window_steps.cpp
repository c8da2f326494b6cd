// The script's steps as the workbench's windows do them, with real input
// where a user's input matters.
#include "workbench/scripted/window_steps.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "workbench/core/scene_dump.h"
#include "workbench/core/script_steps.h"
#include "workbench/scripted/screen_capture.h"
#include "workbench/scripted/synthetic_input.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/win32/document_commands.h"
#include "workbench/win32/edit_commands.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/plugins_window.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// Playback may take this many ticks of the script (a minute), and the
// arrow keys that step the timeline this many (five seconds).
constexpr int kPlaybackTicks = 600;
constexpr int kInputTicks = 50;
// The joint value dialog's minimum, current and maximum boxes.
constexpr int kDialogBoxes[] = {1007, 1008, 1009};

// The middle of a window, on the screen.
POINT controlCentre(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// The tree's item for shape, searched from item and the items after it.
HTREEITEM treeItemOf(HWND tree, HTREEITEM item, const standin::Shape* shape) {
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    TreeView_GetItem(tree, &data);
    if (reinterpret_cast<const standin::Shape*>(data.lParam) == shape) return item;
    if (HTREEITEM found = treeItemOf(tree, TreeView_GetChild(tree, item), shape))
      return found;
  }
  return nullptr;
}

// The centre of a slider's thumb, on the screen.
POINT thumbOf(HWND slider) {
  RECT thumb{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(slider, &centre);
  return centre;
}

// What a step may do to a control of the panel, by the control's class.
struct ControlKind {
  const wchar_t* className;
  const char* name;
};
constexpr ControlKind kSlider{TRACKBAR_CLASSW, "a slider"};
constexpr ControlKind kEditBox{L"Edit", "an edit box"};
constexpr ControlKind kButton{L"Button", "a button"};

HWND panelControl(const WorkbenchWindow::State& state, const std::string& id,
                  const ControlKind& kind) {
  HWND panel = panelOf(state.main);
  if (panel == nullptr) throw ScriptError("the panel is not open");
  HWND control = GetDlgItem(panel, std::stoi(id));
  if (control == nullptr) throw ScriptError("the panel has no control " + id);
  wchar_t className[64] = L"";
  GetClassNameW(control, className, static_cast<int>(std::size(className)));
  if (lstrcmpiW(className, kind.className) != 0)
    throw ScriptError("the panel's control " + id + " is not " + kind.name);
  return control;
}

// Waits a tick at a time until done answers true, for at most ticksLeft
// ticks; then the step fails with why.
int waitUntil(WorkbenchWindow::State& state, std::function<bool()> done, int ticksLeft,
              std::string why) {
  if (done()) return 1;
  if (ticksLeft == 0) throw ScriptError(why);
  state.followUps.emplace_front(
      [&state, done = std::move(done), ticksLeft, why = std::move(why)]() mutable {
        return waitUntil(state, std::move(done), ticksLeft - 1, std::move(why));
      });
  return 1;
}

// Clicks open the menu that holds the item, and has the next tick click the
// item in it.
void openMenuFor(WorkbenchWindow::State& state, UINT item) {
  HMENU bar = GetMenu(state.main);
  for (int menu = 0; menu < GetMenuItemCount(bar); ++menu) {
    HMENU popup = GetSubMenu(bar, menu);
    for (int index = 0; index < GetMenuItemCount(popup); ++index) {
      if (GetMenuItemID(popup, index) != item) continue;
      RECT place{};
      GetMenuItemRect(state.main, bar, static_cast<UINT>(menu), &place);
      clickAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
      const auto itemPlace = [popup, index](RECT& shown) {
        return GetMenuItemRect(nullptr, popup, static_cast<UINT>(index), &shown) != FALSE;
      };
      state.followUps.emplace_back([&state, itemPlace] {
        return waitUntil(
            state,
            [itemPlace] {
              RECT shown{};
              return itemPlace(shown);
            },
            kInputTicks, "the menu did not open");
      });
      state.followUps.emplace_back([itemPlace] {
        RECT shown{};
        itemPlace(shown);
        clickAt({(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2});
        return kSettleTicks;
      });
      return;
    }
  }
  throw ScriptError("no menu item " + std::to_string(item));
}

// The system's file dialog over the main window gets the path typed into its
// file name box and OK.
constexpr int kFileNameBox = 0x47C;

HWND fileDialogOver(HWND main) {
  for (HWND window : ownedWindows(main))
    if (GetDlgItem(window, kFileNameBox) != nullptr) return window;
  return nullptr;
}

// The path as the file dialog takes it. Wine's dialog keeps what is typed
// in MAX_PATH characters (a longer path crashes it inside comdlg32), so a
// longer one is typed with its folder in the short form the system keeps
// for long names; the file's own name stays, as it may not exist yet.
// Wine's dialog then refuses the short folder ("Path does not exist"): the
// step fails by name instead of the workbench crashing.
std::wstring typedPath(const std::string& path) {
  const std::wstring whole = wide(path);
  if (whole.size() < MAX_PATH) return whole;
  const std::size_t slash = whole.find_last_of(L"\\/");
  if (slash == std::wstring::npos)
    throw ScriptError("the path " + path + " has no folder");
  const std::wstring folder = whole.substr(0, slash);
  const DWORD length = GetShortPathNameW(folder.c_str(), nullptr, 0);
  std::wstring shortFolder(length, L'\0');
  shortFolder.resize(GetShortPathNameW(folder.c_str(), shortFolder.data(), length));
  const std::wstring shorter = shortFolder + whole.substr(slash);
  if (length == 0 || shortFolder.empty() || shorter.size() >= MAX_PATH)
    throw ScriptError("the file dialog cannot take " + path + ", even in short form");
  return shorter;
}

int answerFileDialog(const WorkbenchWindow::State& state, const std::string& path) {
  HWND dialog = fileDialogOver(state.main);
  if (dialog == nullptr) throw ScriptError("no file dialog is open");
  SetDlgItemTextW(dialog, kFileNameBox, typedPath(path).c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return kSettleTicks;
}

// After File > Open or Save: its warnings on stdout, its message box
// answered, and its error the step's.
int finishDocument(WorkbenchWindow::State& state, int line) {
  if (!state.lastDocument) {
    // The dialog says why in a message box of its own.
    std::string why;
    if (HWND box = modalDialogOver(state.main))
      if (HWND text = GetDlgItem(box, kMessageBoxTextId))
        why = ": " + utf8(windowText(text));
    throw ScriptError("the file dialog did not take the path" + why);
  }
  const DocumentResult result = *state.lastDocument;
  for (const std::string& warning : result.warnings)
    std::printf("line %d: warning: %s\n", line, warning.c_str());
  if (HWND box = messageBoxOwnedBy(state.main))
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  if (!result.error.empty()) throw ScriptError(result.error);
  return kSettleTicks;
}

// A script's file name as a whole path, which does not depend on the file
// dialog's folder: a bare name is in the output folder.
std::string wholePath(const WorkbenchWindow::State& state, const std::string& name) {
  const std::string path =
      name.find_first_of("/\\") == std::string::npos ? state.outDir + "/" + name : name;
  // Asked for its length first: a path may be as long as the system allows.
  const std::wstring given = wide(path);
  const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (length == 0) throw ScriptError("there is no whole path for " + path);
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
  return utf8(full);
}

// After a path went into the file dialog: done when the file is read or
// written, or the dialog refuses the path in a message box of its own, or
// the question about unsaved work comes first, which the next step answers.
void awaitDocument(WorkbenchWindow::State& state, int line) {
  state.followUps.emplace_back([&state] {
    return waitUntil(
        state,
        [&state] {
          HWND dialog = fileDialogOver(state.main);
          return state.lastDocument.has_value() ||
                 (dialog != nullptr && messageBoxOwnedBy(dialog) != nullptr) ||
                 unsavedQuestionOver(state.main) != nullptr;
        },
        kInputTicks, "the file dialog did not answer");
  });
  state.followUps.emplace_back([&state, line] {
    if (unsavedQuestionOver(state.main) != nullptr) return 1;
    return finishDocument(state, line);
  });
}

UnsavedAnswer answerNamed(const std::string& word) {
  if (word == "save") return UnsavedAnswer::save;
  if (word == "discard") return UnsavedAnswer::discard;
  return UnsavedAnswer::cancel;
}

// The middle of the window's close button, on the screen, found as the
// window itself tells where it is.
POINT closeButtonOf(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  auto isClose = [window](int x, int y) {
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
  };
  for (int y = frame.top; y < frame.bottom && y < frame.top + 64; ++y)
    for (int right = frame.right - 1; right > frame.left; --right) {
      if (!isClose(right, y)) continue;
      int left = right;
      while (isClose(left - 1, y)) --left;
      int bottom = y;
      while (isClose(left, bottom + 1)) ++bottom;
      return {(left + right) / 2, (y + bottom) / 2};
    }
  throw ScriptError("the main window has no close button");
}

standin::Shape& shapeNamed(WorkbenchWindow::State& state, const std::string& name) {
  standin::Shape* shape = state.session->scene().findByName(name);
  if (shape == nullptr) throw ScriptError("no shape named " + name);
  return *shape;
}

// The steps done in the workbench's windows. One is made for each step, so
// what a step leaves for later ticks holds the window's state, not this.
class WindowSteps final : public StepPlayer {
public:
  explicit WindowSteps(WorkbenchWindow::State& state) : state_(state) {}

  int select(const ScriptStep& step) override;
  int clickJoint(const ScriptStep& step) override;
  int command(const ScriptStep& step) override;
  int attribute(const ScriptStep& step) override;
  int jointDrop(const ScriptStep& step) override;
  int refresh(const ScriptStep& step) override;
  int drag(const ScriptStep& step) override;
  int slowDrag(const ScriptStep& step) override;
  int ctrlDrag(const ScriptStep& step) override;
  int dialog(const ScriptStep& step) override;
  int answer(const ScriptStep& step) override;
  int type(const ScriptStep& step) override;
  int press(const ScriptStep& step) override;
  int record(const ScriptStep& step) override;
  int position(const ScriptStep& step) override;
  int play(const ScriptStep& step) override;
  int save(const ScriptStep& step) override;
  int open(const ScriptStep& step) override;
  int frame(const ScriptStep& step) override;
  int screenshot(const ScriptStep& step) override;
  int plugins(const ScriptStep& step) override;
  int dump(const ScriptStep& step) override;
  int undo(const ScriptStep& step) override;
  int redo(const ScriptStep& step) override;
  int unsaved(const ScriptStep& step) override;
  int file(const ScriptStep& step) override;
  int exitWorkbench(const ScriptStep& step) override;
  int closeWorkbench(const ScriptStep& step) override;
  int describeWindow(const ScriptStep& step) override;

private:
  // File > Open or Save As, the path typed into the system's dialog.
  int document(const ScriptStep& step, UINT menuItem);
  // Undo or Redo with its keys or its menu item.
  int history(const ScriptStep& step, bool undoing);

  WorkbenchWindow::State& state_;
};

int WindowSteps::select(const ScriptStep& step) {
  const std::string& name = step.arguments[0];
  standin::Shape& wanted = shapeNamed(state_, name);
  refreshAll(state_);  // the tree as the scene is now
  HTREEITEM item = treeItemOf(state_.tree, TreeView_GetRoot(state_.tree), &wanted);
  if (item == nullptr) throw ScriptError(name + " is not in the scene's tree");
  TreeView_EnsureVisible(state_.tree, item);
  RECT place{};
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  std::memcpy(&place, &item, sizeof item);
  SendMessageW(state_.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&place));
  POINT screen{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ClientToScreen(state_.tree, &screen);
  if (WindowFromPoint(screen) != state_.tree)
    throw ScriptError(name + " is hidden in the scene's tree");
  clickAt(screen);
  return kSettleTicks;
}

int WindowSteps::clickJoint(const ScriptStep& step) {
  const std::string& name = step.arguments[0];
  standin::Shape& wanted = shapeNamed(state_, name);
  RECT area;
  GetClientRect(state_.viewport, &area);
  for (const DrawnJoint& joint :
       viewOf(state_.session->scene(), state_.session->document()).joints) {
    if (joint.shape != &wanted) continue;
    const ScreenPoint at =
        project(state_.camera, area.right, area.bottom, joint.position);
    POINT screen{std::lround(at.x), std::lround(at.y)};
    ClientToScreen(state_.viewport, &screen);
    // A real click lands on whatever is there: the panel may cover the joint.
    if (!at.visible || WindowFromPoint(screen) != state_.viewport)
      throw ScriptError(name + " is hidden in the viewport");
    clickAt(screen);
    return kSettleTicks;
  }
  throw ScriptError(name + " is not a joint in the viewport");
}

int WindowSteps::command(const ScriptStep&) {
  openMenuFor(state_, kMenuCommand);
  state_.followUps.emplace_back([] { return 2; });  // the panel takes longer to show
  return 1;
}

int WindowSteps::attribute(const ScriptStep&) {
  openMenuFor(state_, kMenuAttribute);
  return 1;
}

int WindowSteps::jointDrop(const ScriptStep&) {
  openMenuFor(state_, kMenuJointDrop);
  return 1;
}

int WindowSteps::refresh(const ScriptStep&) {
  openMenuFor(state_, kMenuRefresh);
  return 1;
}

int WindowSteps::drag(const ScriptStep& step) {
  HWND slider = panelControl(state_, step.arguments[0], kSlider);
  restackOwnedWindows(state_.main);
  RECT main;
  GetWindowRect(state_.main, &main);
  dragAt(thumbOf(slider), std::stoi(step.arguments[1]), main);
  return kSettleTicks;
}

int WindowSteps::slowDrag(const ScriptStep& step) {
  // A move a tick with the button held, so that the windows go idle between
  // them, as they do under a person's hand.
  constexpr int kMoves = 4;
  HWND slider = panelControl(state_, step.arguments[0], kSlider);
  restackOwnedWindows(state_.main);
  RECT main;
  GetWindowRect(state_.main, &main);
  const POINT from = thumbOf(slider);
  const POINT to = dragEnd(from, std::stoi(step.arguments[1]), main);
  pressAt(from);
  for (int move = 1; move <= kMoves; ++move)
    state_.followUps.emplace_back([from, to, move] {
      moveTo({from.x + (to.x - from.x) * move / kMoves, from.y});
      return 1;
    });
  state_.followUps.emplace_back([to] {
    releaseAt(to);
    return kSettleTicks;
  });
  return 1;
}

int WindowSteps::ctrlDrag(const ScriptStep& step) {
  // Ctrl held with the keyboard through a short drag of the thumb: the
  // slider's first drag notice opens the dialog while the button is down.
  HWND slider = panelControl(state_, step.arguments[0], kSlider);
  restackOwnedWindows(state_.main);
  ctrlDragAt(thumbOf(slider), 3);
  return kSettleTicks;
}

int WindowSteps::dialog(const ScriptStep& step) {
  HWND dialog = dialogOverPanel(state_.main);
  if (dialog == nullptr) throw ScriptError("no dialog is open");
  for (std::size_t i = 0; i < 3; ++i) {
    HWND box = GetDlgItem(dialog, kDialogBoxes[i]);
    if (box == nullptr)
      throw ScriptError("the dialog has no box " + std::to_string(kDialogBoxes[i]));
    // One box a tick: input goes to the box with the focus when it arrives.
    state_.followUps.emplace_back([box, text = step.arguments[i]] {
      typeInto(box, text);
      return kSettleTicks;
    });
  }
  state_.followUps.emplace_back([dialog] {
    clickAt(controlCentre(GetDlgItem(dialog, IDOK)));
    return kSettleTicks;
  });
  return 1;
}

int WindowSteps::answer(const ScriptStep&) {
  HWND box = messageBoxOverPanel(state_.main);
  if (box == nullptr) throw ScriptError("no message box is open");
  clickAt(controlCentre(GetDlgItem(box, IDOK)));
  return kSettleTicks;
}

int WindowSteps::type(const ScriptStep& step) {
  typeInto(panelControl(state_, step.arguments[0], kEditBox), step.arguments[1]);
  return kSettleTicks;
}

int WindowSteps::press(const ScriptStep& step) {
  HWND button = panelControl(state_, step.arguments[0], kButton);
  restackOwnedWindows(state_.main);
  const POINT centre = controlCentre(button);
  if (WindowFromPoint(centre) != button)
    throw ScriptError("the panel's control " + step.arguments[0] + " is hidden");
  clickAt(centre);
  return kSettleTicks;
}

int WindowSteps::record(const ScriptStep& step) {
  // The menu item turns recording over.
  if (state_.session->recording() != (step.arguments[0] == "on"))
    openMenuFor(state_, kMenuRecording);
  return 1;
}

int WindowSteps::position(const ScriptStep& step) {
  // As a user sets a frame exactly: the timeline's thumb dragged to about
  // the frame, then stepped with the arrow keys. However far the frame, the
  // input is one drag and at most a few pixels' worth of keys.
  HWND timeline = state_.timeline;
  const int wanted = std::stoi(step.arguments[0]);
  const auto least = static_cast<int>(SendMessageW(timeline, TBM_GETRANGEMIN, 0, 0));
  const auto most = static_cast<int>(SendMessageW(timeline, TBM_GETRANGEMAX, 0, 0));
  if (wanted < least || wanted > most)
    throw ScriptError("the timeline goes from frame " + std::to_string(least) + " to " +
                      std::to_string(most));
  const auto now = static_cast<int>(SendMessageW(timeline, TBM_GETPOS, 0, 0));
  if (now == wanted) return 1;
  const POINT thumb = thumbOf(timeline);
  if (WindowFromPoint(thumb) != timeline) throw ScriptError("the timeline is hidden");
  RECT channel{};
  RECT thumbPlace{};
  SendMessageW(timeline, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  SendMessageW(timeline, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumbPlace));
  const int track =
      std::max(1L, (channel.right - channel.left) - (thumbPlace.right - thumbPlace.left));
  const double frames = static_cast<double>(most) - least;
  const auto dx = static_cast<int>(
      std::lround((static_cast<double>(wanted) - now) * track / std::max(frames, 1.0)));
  RECT main;
  GetWindowRect(state_.main, &main);
  dragAt(thumb, dx, main);
  // Two pixels' worth either way, and the ends' rounding.
  const int keysAtMost = static_cast<int>(std::ceil(frames / track)) * 2 + 4;
  state_.followUps.emplace_back([&state = state_, wanted, keysAtMost] {
    const auto at = static_cast<int>(SendMessageW(state.timeline, TBM_GETPOS, 0, 0));
    if (std::abs(wanted - at) > keysAtMost)
      throw ScriptError("the timeline's thumb went to frame " + std::to_string(at) +
                        ", far from " + std::to_string(wanted));
    if (at != wanted) pressKey(wanted > at ? VK_RIGHT : VK_LEFT, std::abs(wanted - at));
    return 1;
  });
  state_.followUps.emplace_back([&state = state_, wanted] {
    return waitUntil(
        state,
        [&state, wanted] {
          return state.session->scene().sequencePosition() == static_cast<float>(wanted);
        },
        kInputTicks, "the timeline did not reach " + std::to_string(wanted));
  });
  return kSettleTicks;
}

int WindowSteps::play(const ScriptStep&) {
  const POINT centre = controlCentre(state_.play);
  if (WindowFromPoint(centre) != state_.play)
    throw ScriptError("the Play button is hidden");
  clickAt(centre);
  state_.followUps.emplace_back([&state = state_] {
    return waitUntil(
        state, [&state] { return !state.playing; }, kPlaybackTicks,
        "playback did not end");
  });
  return 1;
}

int WindowSteps::save(const ScriptStep& step) {
  return document(step, kMenuSaveAs);
}

int WindowSteps::open(const ScriptStep& step) {
  return document(step, kMenuOpen);
}

int WindowSteps::frame(const ScriptStep&) {
  openMenuFor(state_, kMenuFrameAll);
  return 1;
}

int WindowSteps::document(const ScriptStep& step, UINT menuItem) {
  const std::string path = wholePath(state_, step.arguments[0]);
  if (menuItem == kMenuOpen &&
      GetFileAttributesW(wide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    throw ScriptError("there is no file " + path);
  state_.lastDocument.reset();
  openMenuFor(state_, menuItem);
  state_.followUps.emplace_back([&state = state_] {
    return waitUntil(
        state, [&state] { return fileDialogOver(state.main) != nullptr; }, kInputTicks,
        "no file dialog opened");
  });
  state_.followUps.emplace_back(
      [&state = state_, path] { return answerFileDialog(state, path); });
  awaitDocument(state_, step.line);
  return 1;
}

int WindowSteps::screenshot(const ScriptStep& step) {
  refreshAll(state_);
  UpdateWindow(state_.viewport);
  workbench::screenshot(state_, state_.outDir + "/" + step.arguments[0] + ".png");
  return 1;
}

int WindowSteps::plugins(const ScriptStep& step) {
  // Shown, read back, pictured and closed with its own button.
  HWND window = showPluginsWindow(state_.main, state_.session->description());
  UpdateWindow(window);
  const std::string path = state_.outDir + "/" + step.arguments[0] + ".txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw ScriptError("cannot write " + path);
  const std::string text = pluginsWindowText(window);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  workbench::screenshot(state_, state_.outDir + "/" + step.arguments[0] + ".png");
  PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  return kSettleTicks;
}

int WindowSteps::dump(const ScriptStep& step) {
  const std::string path = state_.outDir + "/dump.txt";
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) throw ScriptError("cannot write " + path);
  const std::string text = "# line " + std::to_string(step.line) + "\n" +
                           dumpScene(state_.session->scene(), state_.session->document());
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) throw ScriptError("cannot write " + path);
  return 1;
}

int WindowSteps::undo(const ScriptStep& step) {
  return history(step, true);
}

int WindowSteps::redo(const ScriptStep& step) {
  return history(step, false);
}

int WindowSteps::history(const ScriptStep& step, bool undoing) {
  settleEdits(state_);
  const EditedDocument& edited = *state_.edited;
  if (!(undoing ? edited.canUndo() : edited.canRedo()))
    throw ScriptError(undoing ? "there is nothing to undo" : "there is nothing to redo");
  const std::size_t before = edited.undoSteps();
  std::string how;
  if (step.arguments[0] == "menu") {
    openMenuFor(state_, undoing ? kMenuUndo : kMenuRedo);
    how = undoing ? "Edit > Undo" : "Edit > Redo";
  } else {
    // Keys go where the keyboard is, as a person's do.
    if (GetFocus() == nullptr)
      throw ScriptError("no window of the workbench has the keyboard");
    pressChord(VK_CONTROL, undoing ? 'Z' : 'Y');
    how = undoing ? "Ctrl+Z" : "Ctrl+Y";
  }
  state_.followUps.emplace_back([&state = state_, before, how] {
    return waitUntil(
        state, [&state, before] { return state.edited->undoSteps() != before; },
        kInputTicks, how + " did nothing");
  });
  return 1;
}

int WindowSteps::unsaved(const ScriptStep& step) {
  HWND question = unsavedQuestionOver(state_.main);
  if (question == nullptr) throw ScriptError("no question about unsaved changes is open");
  state_.lastDocument.reset();
  clickAt(controlCentre(GetDlgItem(question, buttonFor(answerNamed(step.arguments[0])))));
  state_.followUps.emplace_back([&state = state_] {
    return waitUntil(
        state, [&state] { return unsavedQuestionOver(state.main) == nullptr; },
        kInputTicks, "the question did not close");
  });
  // A save dialog for a document with no file is the next step's to answer;
  // else what the save or the open did is this step's.
  state_.followUps.emplace_back([&state = state_, line = step.line] {
    if (fileDialogOver(state.main) != nullptr || !state.lastDocument) return kSettleTicks;
    return finishDocument(state, line);
  });
  return 1;
}

int WindowSteps::file(const ScriptStep& step) {
  // The dialog may still be on its way after the question's answer.
  state_.lastDocument.reset();
  state_.followUps.emplace_back([&state = state_] {
    return waitUntil(
        state, [&state] { return fileDialogOver(state.main) != nullptr; }, kInputTicks,
        "no file dialog is open");
  });
  state_.followUps.emplace_back(
      [&state = state_, path = wholePath(state_, step.arguments[0])] {
        return answerFileDialog(state, path);
      });
  awaitDocument(state_, step.line);
  return 1;
}

int WindowSteps::exitWorkbench(const ScriptStep&) {
  openMenuFor(state_, kMenuExit);
  return 1;
}

int WindowSteps::closeWorkbench(const ScriptStep&) {
  const POINT button = closeButtonOf(state_.main);
  if (WindowFromPoint(button) != state_.main)
    throw ScriptError("the main window's close button is hidden");
  clickAt(button);
  return kSettleTicks;
}

int WindowSteps::describeWindow(const ScriptStep& step) {
  settleEdits(state_);
  refreshAll(state_);
  std::string text = "title " + utf8(windowText(state_.main)) + "\n";
  HMENU menus = GetMenu(state_.main);
  for (const auto& [item, name] : {std::pair{kMenuUndo, "undo"}, {kMenuRedo, "redo"}}) {
    const UINT shown = GetMenuState(menus, item, MF_BYCOMMAND);
    text += std::string(name) + ((shown & MF_GRAYED) != 0 ? " greyed\n" : " enabled\n");
  }
  // What the panel's boxes show, in the order of their ids.
  if (HWND panel = panelOf(state_.main)) {
    std::vector<std::pair<int, std::string>> boxes;
    for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[16] = {};
      GetClassNameW(child, kind, 16);
      if (lstrcmpiW(kind, L"Edit") == 0)
        boxes.emplace_back(GetDlgCtrlID(child), utf8(windowText(child)));
    }
    std::sort(boxes.begin(), boxes.end());
    for (const auto& [id, shown] : boxes)
      text += "box " + std::to_string(id) + " " + shown + "\n";
  }
  const std::string path = state_.outDir + "/" + step.arguments[0] + ".txt";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw ScriptError("cannot write " + path);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return 1;
}

}  // namespace

int performStep(WorkbenchWindow::State& state, const ScriptStep& step) {
  WindowSteps steps(state);
  return playStep(steps, step);
}

}  // namespace jolvent::workbench
