// The script's steps as the workbench's windows do them, with real input
// where a user's input matters.
#include "workbench/scripted/window_steps.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "workbench/core/scene_dump.h"
#include "workbench/core/script_controls.h"
#include "workbench/core/script_steps.h"
#include "workbench/core/session.h"
#include "workbench/scripted/screen_capture.h"
#include "workbench/scripted/synthetic_input.h"
#include "workbench/scripted/ui_automation.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/win32/document_commands.h"
#include "workbench/win32/edit_commands.h"
#include "workbench/win32/menu_ids.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/plugins_window.h"
#include "workbench/win32/viewport.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// Playback may take this many ticks of the script (a minute), and the
// arrow keys that step the timeline this many (five seconds).
constexpr int kPlaybackTicks = 600;
constexpr int kInputTicks = 50;
// The joint value dialog's minimum, current and maximum boxes.
constexpr int kDialogBoxes[] = {control::kMinBox, control::kCurBox, control::kMaxBox};

// What a step may do to a control of the panel, by the control's class.
struct ControlKind {
  const wchar_t* className;
  const char* name;
};
constexpr ControlKind kSlider{TRACKBAR_CLASSW, "a slider"};
constexpr ControlKind kEditBox{L"Edit", "an edit box"};
constexpr ControlKind kButton{L"Button", "a button"};

HWND panelControl(const MainWindow& window, const std::string& id,
                  const ControlKind& kind) {
  HWND panel = panelOf(window.handles().main);
  if (panel == nullptr) throw ScriptError("the panel is not open");
  HWND control = GetDlgItem(panel, std::stoi(id));
  if (control == nullptr) throw ScriptError("the panel has no control " + id);
  if (!isOfClass(control, kind.className))
    throw ScriptError("the panel's control " + id + " is not " + kind.name);
  return control;
}

// Waits a tick at a time until done answers true, for at most ticksLeft
// ticks; then the step fails with why.
int waitUntil(StepRun& run, std::function<bool()> done, int ticksLeft, std::string why) {
  if (done()) return 1;
  if (ticksLeft == 0) throw ScriptError(why);
  run.followUps.emplace_front(
      [&run, done = std::move(done), ticksLeft, why = std::move(why)]() mutable {
        return waitUntil(run, std::move(done), ticksLeft - 1, std::move(why));
      });
  return 1;
}

// Clicks open the menu that holds the item, and has the next tick click the
// item in it.
void openMenuFor(const MainWindow& window, StepRun& run, UINT item) {
  HWND main = window.handles().main;
  const std::optional<MenuItemPlace> place = findMenuItem(main, item);
  if (!place) throw ScriptError("no menu item " + std::to_string(item));
  clickAt(menuCentre(main, *place));
  run.followUps.emplace_back([&run, place = *place] {
    return waitUntil(
        run, [place] { return shownItemCentre(place).has_value(); }, kInputTicks,
        "the menu did not open");
  });
  run.followUps.emplace_back([place = *place] {
    clickAt(shownItemCentre(place).value_or(POINT{}));
    return kSettleTicks;
  });
}

// The file dialog over the main window gets the path.
int answerFileDialogOver(const MainWindow& window, const std::string& path) {
  HWND dialog = fileDialogOver(window.handles().main);
  if (dialog == nullptr) throw ScriptError("no file dialog is open");
  answerFileDialog(dialog, path);
  return kSettleTicks;
}

// After File > Open or Save: its warnings on stdout, its message box
// answered, and its error the step's.
int finishDocument(const MainWindow& window, const StepRun& run, int line) {
  HWND main = window.handles().main;
  if (!run.lastDocument) {
    // The dialog says why in a message box of its own.
    std::string why;
    if (HWND box = modalDialogOver(main))
      if (const std::optional<std::string> text = messageBoxText(box)) why = ": " + *text;
    throw ScriptError("the file dialog did not take the path" + why);
  }
  const DocumentResult result = *run.lastDocument;
  for (const std::string& warning : result.warnings)
    std::printf("line %d: warning: %s\n", line, warning.c_str());
  if (HWND box = messageBoxOwnedBy(main))
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  if (!result.error.empty()) throw ScriptError(result.error);
  return kSettleTicks;
}

// A script's file name as a whole path, which does not depend on the file
// dialog's folder: a bare name is in the output folder.
std::string wholePath(const StepRun& run, const std::string& name) {
  return wholePathOf(
      name.find_first_of("/\\") == std::string::npos ? run.outDir + "/" + name : name);
}

// After a path went into the file dialog: done when the file is read or
// written, or the dialog refuses the path in a message box of its own, or
// the question about unsaved work comes first, which the next step answers.
void awaitDocument(const MainWindow& window, StepRun& run, int line) {
  run.followUps.emplace_back([&window, &run] {
    return waitUntil(
        run,
        [&window, &run] {
          HWND main = window.handles().main;
          HWND dialog = fileDialogOver(main);
          return run.lastDocument.has_value() ||
                 (dialog != nullptr && messageBoxOwnedBy(dialog) != nullptr) ||
                 unsavedQuestionOver(main) != nullptr;
        },
        kInputTicks, "the file dialog did not answer");
  });
  run.followUps.emplace_back([&window, &run, line] {
    if (unsavedQuestionOver(window.handles().main) != nullptr) return 1;
    return finishDocument(window, run, line);
  });
}

UnsavedAnswer answerNamed(const std::string& word) {
  if (word == "save") return UnsavedAnswer::save;
  if (word == "discard") return UnsavedAnswer::discard;
  return UnsavedAnswer::cancel;
}

standin::Shape& shapeNamed(const MainWindow& window, const std::string& name) {
  standin::Shape* shape = window.session().scene().findByName(name);
  if (shape == nullptr) throw ScriptError("no shape named " + name);
  return *shape;
}

// Writes text to path, whole.
void writeFile(const std::string& path, const std::string& text, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) throw ScriptError("cannot write " + path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) throw ScriptError("cannot write " + path);
}

// The steps done in the workbench's windows. One is made for each step, so
// what a step leaves for later ticks holds the window and the run, not this.
class WindowSteps final : public StepPlayer {
public:
  WindowSteps(MainWindow& window, StepRun& run) : window_(window), run_(run) {}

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
  HWND main() const { return window_.handles().main; }
  // A menu item clicked, the menu opened first.
  int menuItem(UINT item) {
    openMenuFor(window_, run_, item);
    return 1;
  }
  // The slider's thumb, the windows over the main window stacked above it.
  POINT sliderThumb(const std::string& id) {
    HWND slider = panelControl(window_, id, kSlider);
    restackOwnedWindows(main());
    return thumbOf(slider);
  }
  // File > Open or Save As, the path typed into the system's dialog.
  int document(const ScriptStep& step, UINT menuItem);
  // Undo or Redo with its keys or its menu item.
  int history(const ScriptStep& step, bool undoing);
  // The timeline's thumb stepped with the keys to the frame, once dragged
  // near it.
  void stepTimelineTo(int wanted, int keysAtMost);

  MainWindow& window_;
  StepRun& run_;
};

int WindowSteps::select(const ScriptStep& step) {
  const std::string& name = step.arguments[0];
  standin::Shape& wanted = shapeNamed(window_, name);
  window_.refreshAll();  // the tree as the scene is now
  HWND tree = window_.handles().tree;
  HTREEITEM item = treeItemWithData(tree, reinterpret_cast<LPARAM>(&wanted));
  if (item == nullptr) throw ScriptError(name + " is not in the scene's tree");
  const POINT screen = treeItemCentre(tree, item);
  if (!showsAt(tree, screen)) throw ScriptError(name + " is hidden in the scene's tree");
  clickAt(screen);
  return kSettleTicks;
}

int WindowSteps::clickJoint(const ScriptStep& step) {
  const std::string& name = step.arguments[0];
  standin::Shape& wanted = shapeNamed(window_, name);
  const Viewport& viewport = window_.viewport();
  for (const DrawnJoint& joint : viewport.posed().skeleton.joints) {
    if (joint.shape != &wanted) continue;
    const ScreenPoint at = viewport.project(joint.position);
    POINT screen{std::lround(at.x), std::lround(at.y)};
    ClientToScreen(viewport.handle(), &screen);
    // A real click lands on whatever is there: the panel may cover the joint.
    if (!at.visible || !showsAt(viewport.handle(), screen))
      throw ScriptError(name + " is hidden in the viewport");
    clickAt(screen);
    return kSettleTicks;
  }
  throw ScriptError(name + " is not a joint in the viewport");
}

int WindowSteps::command(const ScriptStep&) {
  openMenuFor(window_, run_, kMenuCommand);
  run_.followUps.emplace_back([] { return 2; });  // the panel takes longer to show
  return 1;
}

int WindowSteps::attribute(const ScriptStep&) {
  return menuItem(kMenuAttribute);
}

int WindowSteps::jointDrop(const ScriptStep&) {
  return menuItem(kMenuJointDrop);
}

int WindowSteps::refresh(const ScriptStep&) {
  return menuItem(kMenuRefresh);
}

int WindowSteps::drag(const ScriptStep& step) {
  const POINT thumb = sliderThumb(step.arguments[0]);
  RECT within;
  GetWindowRect(main(), &within);
  dragAt(thumb, std::stoi(step.arguments[1]), within);
  return kSettleTicks;
}

int WindowSteps::slowDrag(const ScriptStep& step) {
  // A move a tick with the button held, so that the windows go idle between
  // them, as they do under a person's hand.
  constexpr int kMoves = 4;
  const POINT from = sliderThumb(step.arguments[0]);
  RECT within;
  GetWindowRect(main(), &within);
  const POINT to = dragEnd(from, std::stoi(step.arguments[1]), within);
  pressAt(from);
  for (int move = 1; move <= kMoves; ++move)
    run_.followUps.emplace_back([from, to, move] {
      moveTo({from.x + (to.x - from.x) * move / kMoves, from.y});
      return 1;
    });
  run_.followUps.emplace_back([to] {
    releaseAt(to);
    return kSettleTicks;
  });
  return 1;
}

int WindowSteps::ctrlDrag(const ScriptStep& step) {
  // Ctrl held with the keyboard through a short drag of the thumb: the
  // slider's first drag notice opens the dialog while the button is down.
  ctrlDragAt(sliderThumb(step.arguments[0]), 3);
  return kSettleTicks;
}

int WindowSteps::dialog(const ScriptStep& step) {
  HWND dialog = dialogOverPanel(main());
  if (dialog == nullptr) throw ScriptError("no dialog is open");
  for (std::size_t i = 0; i < std::size(kDialogBoxes); ++i) {
    HWND box = GetDlgItem(dialog, kDialogBoxes[i]);
    if (box == nullptr)
      throw ScriptError("the dialog has no box " + std::to_string(kDialogBoxes[i]));
    // One box a tick: input goes to the box with the focus when it arrives.
    run_.followUps.emplace_back([box, text = step.arguments[i]] {
      typeInto(box, text);
      return kSettleTicks;
    });
  }
  run_.followUps.emplace_back([dialog] {
    clickAt(controlCentre(GetDlgItem(dialog, IDOK)));
    return kSettleTicks;
  });
  return 1;
}

int WindowSteps::answer(const ScriptStep&) {
  HWND box = messageBoxOverPanel(main());
  if (box == nullptr) throw ScriptError("no message box is open");
  clickAt(controlCentre(GetDlgItem(box, IDOK)));
  return kSettleTicks;
}

int WindowSteps::type(const ScriptStep& step) {
  typeInto(panelControl(window_, step.arguments[0], kEditBox), step.arguments[1]);
  return kSettleTicks;
}

int WindowSteps::press(const ScriptStep& step) {
  HWND button = panelControl(window_, step.arguments[0], kButton);
  restackOwnedWindows(main());
  const POINT centre = controlCentre(button);
  if (!showsAt(button, centre))
    throw ScriptError("the panel's control " + step.arguments[0] + " is hidden");
  clickAt(centre);
  return kSettleTicks;
}

int WindowSteps::record(const ScriptStep& step) {
  // The menu item turns recording over.
  if (window_.session().recording() != (step.arguments[0] == "on"))
    openMenuFor(window_, run_, kMenuRecording);
  return 1;
}

int WindowSteps::position(const ScriptStep& step) {
  // As a user sets a frame exactly: the timeline's thumb dragged to about
  // the frame, then stepped with the arrow keys. However far the frame, the
  // input is one drag and at most a few pixels' worth of keys.
  HWND timeline = window_.handles().timeline;
  const int wanted = std::stoi(step.arguments[0]);
  const auto least = static_cast<int>(SendMessageW(timeline, TBM_GETRANGEMIN, 0, 0));
  const auto most = static_cast<int>(SendMessageW(timeline, TBM_GETRANGEMAX, 0, 0));
  if (wanted < least || wanted > most)
    throw ScriptError("the timeline goes from frame " + std::to_string(least) + " to " +
                      std::to_string(most));
  const auto now = static_cast<int>(SendMessageW(timeline, TBM_GETPOS, 0, 0));
  if (now == wanted) return 1;
  const POINT thumb = thumbOf(timeline);
  if (!showsAt(timeline, thumb)) throw ScriptError("the timeline is hidden");
  RECT channel{};
  RECT thumbPlace{};
  SendMessageW(timeline, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  SendMessageW(timeline, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumbPlace));
  const int track =
      std::max(1L, (channel.right - channel.left) - (thumbPlace.right - thumbPlace.left));
  const double frames = static_cast<double>(most) - least;
  const auto dx = static_cast<int>(
      std::lround((static_cast<double>(wanted) - now) * track / std::max(frames, 1.0)));
  RECT within;
  GetWindowRect(main(), &within);
  dragAt(thumb, dx, within);
  // Two pixels' worth either way, and the ends' rounding.
  stepTimelineTo(wanted, static_cast<int>(std::ceil(frames / track)) * 2 + 4);
  return kSettleTicks;
}

void WindowSteps::stepTimelineTo(int wanted, int keysAtMost) {
  run_.followUps.emplace_back([&window = window_, wanted, keysAtMost] {
    const auto at =
        static_cast<int>(SendMessageW(window.handles().timeline, TBM_GETPOS, 0, 0));
    if (std::abs(wanted - at) > keysAtMost)
      throw ScriptError("the timeline's thumb went to frame " + std::to_string(at) +
                        ", far from " + std::to_string(wanted));
    if (at != wanted) pressKey(wanted > at ? VK_RIGHT : VK_LEFT, std::abs(wanted - at));
    return 1;
  });
  run_.followUps.emplace_back([&window = window_, &run = run_, wanted] {
    return waitUntil(
        run,
        [&window, wanted] {
          return window.session().scene().sequencePosition() ==
                 static_cast<float>(wanted);
        },
        kInputTicks, "the timeline did not reach " + std::to_string(wanted));
  });
}

int WindowSteps::play(const ScriptStep&) {
  HWND button = window_.handles().play;
  const POINT centre = controlCentre(button);
  if (!showsAt(button, centre)) throw ScriptError("the Play button is hidden");
  clickAt(centre);
  run_.followUps.emplace_back([&window = window_, &run = run_] {
    return waitUntil(
        run, [&window] { return !window.playing(); }, kPlaybackTicks,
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
  return menuItem(kMenuFrameAll);
}

int WindowSteps::document(const ScriptStep& step, UINT menuItem) {
  const std::string path = wholePath(run_, step.arguments[0]);
  if (menuItem == kMenuOpen &&
      GetFileAttributesW(wide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    throw ScriptError("there is no file " + path);
  run_.lastDocument.reset();
  openMenuFor(window_, run_, menuItem);
  run_.followUps.emplace_back([&window = window_, &run = run_] {
    return waitUntil(
        run, [&window] { return fileDialogOver(window.handles().main) != nullptr; },
        kInputTicks, "no file dialog opened");
  });
  run_.followUps.emplace_back(
      [&window = window_, path] { return answerFileDialogOver(window, path); });
  awaitDocument(window_, run_, step.line);
  return 1;
}

int WindowSteps::screenshot(const ScriptStep& step) {
  window_.refreshAll();
  UpdateWindow(window_.viewport().handle());
  workbench::screenshot(window_, run_.outDir + "/" + step.arguments[0] + ".png");
  return 1;
}

int WindowSteps::plugins(const ScriptStep& step) {
  // Shown, read back, pictured and closed with its own button.
  HWND window = showPluginsWindow(main(), window_.session().description());
  UpdateWindow(window);
  const std::string path = run_.outDir + "/" + step.arguments[0] + ".txt";
  writeFile(path, pluginsWindowText(window), "wb");
  workbench::screenshot(window_, run_.outDir + "/" + step.arguments[0] + ".png");
  PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  return kSettleTicks;
}

int WindowSteps::dump(const ScriptStep& step) {
  Session& session = window_.session();
  writeFile(run_.outDir + "/dump.txt",
            "# line " + std::to_string(step.line) + "\n" +
                dumpScene(session.scene(), session.document()),
            "ab");
  return 1;
}

int WindowSteps::undo(const ScriptStep& step) {
  return history(step, true);
}

int WindowSteps::redo(const ScriptStep& step) {
  return history(step, false);
}

int WindowSteps::history(const ScriptStep& step, bool undoing) {
  window_.edits().settle();
  const EditedDocument& edited = window_.edits().document();
  if (!(undoing ? edited.canUndo() : edited.canRedo()))
    throw ScriptError(undoing ? "there is nothing to undo" : "there is nothing to redo");
  const std::size_t before = edited.undoSteps();
  std::string how;
  if (step.arguments[0] == "menu") {
    openMenuFor(window_, run_, undoing ? kMenuUndo : kMenuRedo);
    how = undoing ? "Edit > Undo" : "Edit > Redo";
  } else {
    // Keys go where the keyboard is, as a person's do.
    if (GetFocus() == nullptr)
      throw ScriptError("no window of the workbench has the keyboard");
    pressChord(VK_CONTROL, undoing ? 'Z' : 'Y');
    how = undoing ? "Ctrl+Z" : "Ctrl+Y";
  }
  run_.followUps.emplace_back([&edited, &run = run_, before, how] {
    return waitUntil(
        run, [&edited, before] { return edited.undoSteps() != before; }, kInputTicks,
        how + " did nothing");
  });
  return 1;
}

int WindowSteps::unsaved(const ScriptStep& step) {
  HWND question = unsavedQuestionOver(main());
  if (question == nullptr) throw ScriptError("no question about unsaved changes is open");
  run_.lastDocument.reset();
  clickAt(controlCentre(GetDlgItem(question, buttonFor(answerNamed(step.arguments[0])))));
  run_.followUps.emplace_back([&window = window_, &run = run_] {
    return waitUntil(
        run, [&window] { return unsavedQuestionOver(window.handles().main) == nullptr; },
        kInputTicks, "the question did not close");
  });
  // A save dialog for a document with no file is the next step's to answer;
  // else what the save or the open did is this step's.
  run_.followUps.emplace_back([&window = window_, &run = run_, line = step.line] {
    if (fileDialogOver(window.handles().main) != nullptr || !run.lastDocument)
      return kSettleTicks;
    return finishDocument(window, run, line);
  });
  return 1;
}

int WindowSteps::file(const ScriptStep& step) {
  // The dialog may still be on its way after the question's answer.
  run_.lastDocument.reset();
  run_.followUps.emplace_back([&window = window_, &run = run_] {
    return waitUntil(
        run, [&window] { return fileDialogOver(window.handles().main) != nullptr; },
        kInputTicks, "no file dialog is open");
  });
  run_.followUps.emplace_back(
      [&window = window_, path = wholePath(run_, step.arguments[0])] {
        return answerFileDialogOver(window, path);
      });
  awaitDocument(window_, run_, step.line);
  return 1;
}

int WindowSteps::exitWorkbench(const ScriptStep&) {
  return menuItem(kMenuExit);
}

int WindowSteps::closeWorkbench(const ScriptStep&) {
  const std::optional<POINT> button = closeButtonOf(main());
  if (!button) throw ScriptError("the main window has no close button");
  if (!showsAt(main(), *button))
    throw ScriptError("the main window's close button is hidden");
  clickAt(*button);
  return kSettleTicks;
}

// The title, Undo and Redo as the Edit menu shows them, and what the panel's
// boxes show, in the order of their ids.
std::string describedWindow(HWND main) {
  std::string text = "title " + utf8(windowText(main)) + "\n";
  HMENU menus = GetMenu(main);
  for (const auto& [item, name] : {std::pair{kMenuUndo, "undo"}, {kMenuRedo, "redo"}}) {
    const UINT shown = GetMenuState(menus, item, MF_BYCOMMAND);
    text += std::string(name) + ((shown & MF_GRAYED) != 0 ? " greyed\n" : " enabled\n");
  }
  if (HWND panel = panelOf(main)) {
    std::vector<std::pair<int, std::string>> boxes;
    for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (isOfClass(child, L"Edit"))
        boxes.emplace_back(GetDlgCtrlID(child), utf8(windowText(child)));
    std::sort(boxes.begin(), boxes.end());
    for (const auto& [id, shown] : boxes)
      text += "box " + std::to_string(id) + " " + shown + "\n";
  }
  return text;
}

int WindowSteps::describeWindow(const ScriptStep& step) {
  window_.edits().settle();
  window_.refreshAll();
  writeFile(run_.outDir + "/" + step.arguments[0] + ".txt", describedWindow(main()),
            "wb");
  return 1;
}

}  // namespace

int performStep(MainWindow& window, StepRun& run, const ScriptStep& step) {
  WindowSteps steps(window, run);
  return playStep(steps, step);
}

}  // namespace jolvent::workbench
