// The workbench's main window: the viewport, the scene's tree, a timeline and
// the menus a host offers, over one session. The decisions live in the plain
// files beside this one; this file is the Win32 glue.
#include "workbench/win32/workbench_window.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "workbench/core/session.h"
#include "workbench/core/text_encoding.h"
#include "workbench/view/camera.h"
#include "workbench/view/framing.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"
#include "workbench/win32/document_commands.h"
#include "workbench/win32/edit_commands.h"
#include "workbench/win32/gdi_objects.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/plugins_window.h"
#include "workbench/win32/win32_text.h"
#include "workbench/win32/window_state.h"

namespace jolvent::workbench {

namespace {

std::wstring wideFromCp932(const std::string& cp932) {
  return wide(utf8FromCp932(cp932));
}

enum ChildId : int { kTreeId = 10, kViewportId, kTimelineId, kPlayId, kStatusId };

constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT_PTR kPlayTimer = 2;
constexpr int kTreeWidth = 200;
constexpr int kTimelineHeight = 34;
constexpr int kPlayWidth = 60;
// The timeline's end at the least; it reaches further, to the last key.
constexpr int kTimelineMaximum = 100;
constexpr float kPickRadius = 8.0F;
const wchar_t kMainClass[] = L"JolventWorkbench";
const wchar_t kViewportClass[] = L"JolventWorkbenchViewport";

WorkbenchWindow::State* stateOf(HWND window) {
  return reinterpret_cast<WorkbenchWindow::State*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
}

void paintViewport(WorkbenchWindow::State& state, HDC target) {
  RECT area;
  GetClientRect(state.viewport, &area);
  Session& session = *state.session;
  const std::vector<PosedMesh> meshes =
      posedMeshes(session.geometry(), session.nodeWorlds());
  const SkeletonView skeleton = viewOf(session.scene(), session.document());
  state.canvas.paint(target, area.right, area.bottom, state.camera,
                     {meshes, skeleton, session.scene().selection()});
}

void fillTree(WorkbenchWindow::State& state) {
  // The items point at the shapes, and a document opened again has the same
  // tree of new shapes: both must match for the items to stay.
  std::string shape = state.session->scene().describeTree();
  for (const standin::Shape* node : state.session->scene().shapesInOrder())
    shape += std::to_string(reinterpret_cast<std::uintptr_t>(node)) + ' ';
  if (shape == state.treeShape) return;
  state.treeShape = shape;
  state.filling = true;
  TreeView_DeleteAllItems(state.tree);
  struct Walker {
    HWND tree;
    void add(standin::Shape& node, HTREEITEM parent) {
      const std::wstring name = wide(node.name());
      TVINSERTSTRUCTW insert{};
      insert.hParent = parent;
      insert.hInsertAfter = TVI_LAST;
      insert.item.mask = TVIF_TEXT | TVIF_PARAM;
      insert.item.pszText = const_cast<wchar_t*>(name.c_str());
      insert.item.lParam = reinterpret_cast<LPARAM>(&node);
      HTREEITEM item = reinterpret_cast<HTREEITEM>(
          SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
      for (standin::Shape* child : node.children()) add(*child, item);
      TreeView_Expand(tree, item, TVE_EXPAND);
    }
  } walker{state.tree};
  for (standin::Shape* child : state.session->scene().root().children())
    walker.add(*child, TVI_ROOT);
  state.filling = false;
}

// The timeline reaches the document's last key (a file's keys stand no
// further than kLastFrame, so this fits an int), so every key can be reached.
void updateRange(WorkbenchWindow::State& state) {
  const int last =
      static_cast<int>(std::ceil(std::min(state.session->lastKeyPosition(), kLastFrame)));
  const int end = std::max(kTimelineMaximum, last);
  if (SendMessageW(state.timeline, TBM_GETRANGEMAX, 0, 0) == end) return;
  SendMessageW(state.timeline, TBM_SETRANGEMAX, TRUE, end);
  // A new range may bring its own ticks: the keys' are set again.
  state.ticks = {-1};
}

void updateTicks(WorkbenchWindow::State& state) {
  std::vector<int> ticks;
  const std::vector<standin::Shape*>& selection = state.session->scene().selection();
  if (!selection.empty())
    for (const standin::MotionKey& key : selection.front()->motion().keys())
      ticks.push_back(static_cast<int>(std::lround(key.position)));
  if (ticks == state.ticks) return;
  state.ticks = ticks;
  SendMessageW(state.timeline, TBM_CLEARTICS, TRUE, 0);
  for (int tick : ticks) SendMessageW(state.timeline, TBM_SETTIC, 0, tick);
}

void updateStatus(WorkbenchWindow::State& state) {
  const std::vector<standin::Shape*>& selection = state.session->scene().selection();
  std::string selected = "Selection: ";
  if (selection.empty()) selected += "(none)";
  for (std::size_t i = 0; i < selection.size(); ++i)
    selected += (i > 0 ? ", " : "") + selection[i]->name();
  const std::string bracket = state.session->host().editBracket().isOpen()
                                  ? "Edit bracket open"
                                  : "Edit bracket closed";
  const std::string recording =
      state.session->recording() ? "Recording motion" : "Not recording";
  const std::wstring parts[] = {wide(selected), wide(bracket), wide(recording)};
  for (int i = 0; i < 3; ++i)
    SendMessageW(state.status, SB_SETTEXTW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(parts[i].c_str()));
  CheckMenuItem(state.pluginMenu, kMenuRecording,
                state.session->recording() ? MF_CHECKED : MF_UNCHECKED);
}

void layout(WorkbenchWindow::State& state) {
  RECT area;
  GetClientRect(state.main, &area);
  SendMessageW(state.status, WM_SIZE, 0, 0);
  RECT statusArea;
  GetWindowRect(state.status, &statusArea);
  const int statusHeight = statusArea.bottom - statusArea.top;
  const int bottom = area.bottom - statusHeight;
  const int top = bottom - kTimelineHeight;
  MoveWindow(state.tree, 0, 0, kTreeWidth, top, TRUE);
  MoveWindow(state.viewport, kTreeWidth, 0, area.right - kTreeWidth, top, TRUE);
  MoveWindow(state.play, 0, top + 2, kPlayWidth, kTimelineHeight - 4, TRUE);
  MoveWindow(state.timeline, kPlayWidth, top, area.right - kPlayWidth, kTimelineHeight,
             TRUE);
  const int widths[] = {area.right / 2, area.right * 3 / 4, -1};
  SendMessageW(state.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(widths));
}

void stopPlaying(WorkbenchWindow::State& state) {
  if (!state.playing) return;
  state.playing = false;
  KillTimer(state.main, kPlayTimer);
  SetWindowTextW(state.play, L"Play");
}

void onCommand(WorkbenchWindow::State& state, UINT id) {
  Session& session = *state.session;
  switch (id) {
    case kMenuCommand:
      withoutEdit(state, [&session] { session.command(); });
      break;
    case kMenuAttribute:
      session.attributeAction();
      break;
    case kMenuRecording:
      session.setRecording(!session.recording());
      break;
    case kMenuJointDrop:
      withoutEdit(state, [&session] { session.jointDrop(); });
      break;
    case kMenuRefresh:
      withoutEdit(state, [&session] { session.refresh(); });
      break;
    case kMenuOpen:
      openDocument(state);
      refreshAll(state);
      break;
    case kMenuSave:
    case kMenuSaveAs:
      saveDocument(state, id == kMenuSaveAs);
      refreshAll(state);
      break;
    case kMenuUndo:
      undoEdit(state);
      break;
    case kMenuRedo:
      redoEdit(state);
      break;
    case kMenuFrameAll:
      frameAll(state);
      break;
    case kMenuPlugins:
      showPluginsWindow(state.main, session.description());
      break;
    case kMenuExit:
      SendMessageW(state.main, WM_CLOSE, 0, 0);
      break;
    case kPlayId:
      if (state.playing) {
        stopPlaying(state);
      } else {
        state.playing = true;
        state.playPosition = playStart(*state.session);
        SetWindowTextW(state.play, L"Stop");
        SetTimer(state.main, kPlayTimer, 40, nullptr);
      }
      break;
    default:
      break;
  }
  state.dirty = true;
}

// What a failed handler tells: a message box over the workbench, or, while a
// script plays and nobody is there to answer one, the script's output, and
// the run fails. The views are redrawn from the scene as it is.
void tellFailure(WorkbenchWindow::State& state, const std::string& text) {
  state.dirty = true;
  if (!state.steps.empty()) {
    std::fprintf(stderr, "the workbench failed: %s\n", text.c_str());
    abandonStep(state);
    return;
  }
  MessageBoxW(state.main, wide(text).c_str(), kWorkbenchCaption, MB_OK | MB_ICONERROR);
}

// A handler's failure, told as the command's.
void reportFailure(WorkbenchWindow::State& state, const std::string& what) {
  tellFailure(state, "The command failed: " + what);
}

// No exception may unwind through the system's frames back to the message
// loop: a handler's failure is told, after whatever must come first (a
// picture that failed is no longer asked for, or its message box would be
// painted over by the next failure), and the message answered as handled.
template <class Handle, class Before>
LRESULT guarded(HWND window, Handle handle, Before before) {
  std::string failure;
  try {
    return handle();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (const char* text) {
    // The host's own failures are texts.
    failure = text != nullptr ? text : "an unknown failure";
  } catch (...) {
    failure = "an unknown failure";
  }
  before();
  if (WorkbenchWindow::State* state = stateOf(window)) reportFailure(*state, failure);
  return 0;
}

LRESULT handleViewport(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WorkbenchWindow::State* state = stateOf(window);
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      const PaintDc dc(window);
      paintViewport(*state, dc.get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      SetCapture(window);
      state->dragging = true;
      state->dragMoved = false;
      state->dragFrom = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return 0;
    case WM_MOUSEMOVE:
      if (state->dragging) {
        const POINT now{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int dx = now.x - state->dragFrom.x;
        const int dy = now.y - state->dragFrom.y;
        if (state->dragMoved || std::abs(dx) + std::abs(dy) > 3) {
          state->dragMoved = true;
          orbit(state->camera, dx, dy);
          state->dragFrom = now;
          InvalidateRect(window, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->dragging) {
        ReleaseCapture();
        state->dragging = false;
        if (!state->dragMoved) {
          RECT area;
          GetClientRect(window, &area);
          const SkeletonView view =
              viewOf(state->session->scene(), state->session->document());
          std::vector<ScreenPoint> points;
          for (const DrawnJoint& joint : view.joints)
            points.push_back(
                project(state->camera, area.right, area.bottom, joint.position));
          const int picked =
              pickNearest(points, static_cast<float>(GET_X_LPARAM(lParam)),
                          static_cast<float>(GET_Y_LPARAM(lParam)), kPickRadius);
          if (picked >= 0)
            selectShapes(*state, {view.joints[static_cast<std::size_t>(picked)].shape});
        }
      }
      return 0;
    case WM_MOUSEWHEEL:
      zoom(state->camera, GET_WHEEL_DELTA_WPARAM(wParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (wParam == 'F' || wParam == VK_HOME) {
        frameAll(*state);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HMENU buildMenus(WorkbenchWindow::State& state) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kMenuOpen, L"&Open...");
  AppendMenuW(file, MF_STRING, kMenuSave, L"&Save\tCtrl+S");
  AppendMenuW(file, MF_STRING, kMenuSaveAs, L"Save &As...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kMenuExit, L"E&xit");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(buildEditMenu()), L"&Edit");
  HMENU view = CreatePopupMenu();
  AppendMenuW(view, MF_STRING, kMenuFrameAll, L"&Frame All\tF");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
  HMENU plugin = CreatePopupMenu();
  AppendMenuW(plugin, MF_STRING, kMenuCommand,
              wideFromCp932(state.session->commandName()).c_str());
  AppendMenuW(plugin, MF_STRING, kMenuAttribute,
              wideFromCp932(state.session->attributeName()).c_str());
  AppendMenuW(plugin, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(plugin, MF_STRING, kMenuRecording, L"Motion &recording");
  AppendMenuW(plugin, MF_STRING, kMenuJointDrop, L"&Joint drop notice");
  AppendMenuW(plugin, MF_STRING, kMenuRefresh, L"Re&fresh notice");
  AppendMenuW(plugin, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(plugin, MF_STRING, kMenuPlugins, L"&Plug-ins...");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugin), L"&Plug-in");
  state.pluginMenu = plugin;
  return bar;
}

LRESULT CALLBACK viewportProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(
      window, [&] { return handleViewport(window, message, wParam, lParam); },
      [&] {
        if (message == WM_PAINT) ValidateRect(window, nullptr);
      });
}

LRESULT handleMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WorkbenchWindow::State* state = stateOf(window);
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      layout(*state);
      return 0;
    case WM_COMMAND:
      onCommand(*state, LOWORD(wParam));
      return 0;
    case WM_INITMENUPOPUP:
      // Undo and Redo as they are once what the person did before is settled.
      settleEdits(*state, true);
      showEditState(*state);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == state->tree && header->code == TVN_SELCHANGEDW &&
          !state->filling) {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        auto* shape = reinterpret_cast<standin::Shape*>(change->itemNew.lParam);
        if (shape != nullptr) selectShapes(*state, {shape});
      }
      return 0;
    }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == state->timeline) {
        const auto position =
            static_cast<float>(SendMessageW(state->timeline, TBM_GETPOS, 0, 0));
        if (position != state->session->scene().sequencePosition())
          setPosition(*state, position);
      }
      return 0;
    case WM_MOUSEWHEEL:
      return SendMessageW(state->viewport, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kPlayTimer) {
        const float last = state->session->lastKeyPosition();
        state->playPosition += kPlayStep;
        if (state->playPosition > last) {
          setPosition(*state, last);
          stopPlaying(*state);
        } else {
          setPosition(*state, state->playPosition);
        }
      }
      if (wParam == kRedrawTimer) settleEdits(*state);
      if (state->dirty) refreshAll(*state);
      return 0;
    case WM_CLOSE:
      // The document goes before the window the panel belongs to.
      stopPlaying(*state);
      if (!mayClose(*state)) return 0;
      // The window goes also when the plug-in fails as the scene closes.
      if (const std::string failed = state->session->close(); !failed.empty())
        tellFailure(*state, failed);
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kRedrawTimer);
      stopPlaying(*state);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Menu commands and every other message of the main window: a failure is
// reported and the document stays as the command left it.
LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(
      window, [&] { return handleMain(window, message, wParam, lParam); }, [] {});
}

}  // namespace

float playStart(Session& session) {
  const float at = session.scene().sequencePosition();
  return at < session.lastKeyPosition() ? at : 0.0F;
}

void selectShapes(WorkbenchWindow::State& state,
                  const std::vector<standin::Shape*>& shapes) {
  withoutEdit(state, [&] { state.session->select(shapes); });
  state.dirty = true;
}

void setPosition(WorkbenchWindow::State& state, float position) {
  withoutEdit(state, [&] { state.session->setPosition(position); });
  SendMessageW(state.timeline, TBM_SETPOS, TRUE, std::lround(position));
  state.dirty = true;
}

void frameAll(WorkbenchWindow::State& state) {
  RECT area;
  GetClientRect(state.viewport, &area);
  Session& session = *state.session;
  const Bounds drawn = boundsOf(posedMeshes(session.geometry(), session.nodeWorlds()),
                                viewOf(session.scene(), session.document()));
  state.camera = framed(state.camera, drawn, area.right, area.bottom);
  InvalidateRect(state.viewport, nullptr, FALSE);
}

void refreshAll(WorkbenchWindow::State& state) {
  fillTree(state);
  updateRange(state);
  updateTicks(state);
  updateStatus(state);
  showEditState(state);
  InvalidateRect(state.viewport, nullptr, FALSE);
  state.dirty = false;
}

WorkbenchWindow::WorkbenchWindow(Session& session) : state_(std::make_unique<State>()) {
  state_->session = &session;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSEXW main{};
  main.cbSize = sizeof main;
  main.lpfnWndProc = mainProc;
  main.hInstance = instance;
  main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszClassName = kMainClass;
  RegisterClassExW(&main);
  WNDCLASSEXW viewport = main;
  viewport.lpfnWndProc = viewportProc;
  viewport.hbrBackground = nullptr;
  viewport.lpszClassName = kViewportClass;
  RegisterClassExW(&viewport);

  State& state = *state_;
  state.edited.emplace(session);
  state.main = CreateWindowExW(0, kMainClass, L"Jolvent workbench", WS_OVERLAPPEDWINDOW,
                               0, 0, 1000, 700, nullptr, nullptr, instance, state_.get());
  SetMenu(state.main, buildMenus(state));
  auto child = [&](const wchar_t* cls, DWORD style, int id, const wchar_t* text = L"") {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                           state.main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           instance, nullptr);
  };
  state.tree = child(
      WC_TREEVIEWW,
      WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
      kTreeId);
  state.viewport = child(kViewportClass, 0, kViewportId);
  SetWindowLongPtrW(state.viewport, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(state_.get()));
  state.timeline = child(TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS, kTimelineId);
  SendMessageW(state.timeline, TBM_SETRANGE, TRUE, MAKELPARAM(0, kTimelineMaximum));
  state.play = child(L"BUTTON", BS_PUSHBUTTON, kPlayId, L"Play");
  state.status = child(STATUSCLASSNAMEW, 0, kStatusId);
  layout(state);

  // The plug-in's panel belongs to this window, as it would to the host's.
  session.scene().setMainWindowHandle(state.main);
  // Every host call the plug-in makes may change what is shown.
  session.host().journal().setWatcher(
      [this](const std::string&) { state_->dirty = true; });
  SetTimer(state.main, kRedrawTimer, 30, nullptr);
}

WorkbenchWindow::~WorkbenchWindow() {
  stopScript(*state_);
  state_->session->host().journal().setWatcher(nullptr);
  if (IsWindow(state_->main)) DestroyWindow(state_->main);
}

HWND WorkbenchWindow::handle() const {
  return state_->main;
}

void WorkbenchWindow::show() {
  // What the open document's notices made the plug-in do is no edit.
  state_->edited->follow();
  ShowWindow(state_->main, SW_SHOW);
  UpdateWindow(state_->main);
  refreshAll(*state_);
}

int WorkbenchWindow::run() {
  const Accelerators keys;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    noteInput(*state_, message);
    // The workbench's keys come first wherever the keyboard is: Ctrl+Z in
    // the panel's box undoes the scene, not the box's text.
    if (keys.translate(state_->main, message)) continue;
    // The panel is a modeless dialog: give it its keyboard navigation.
    HWND active = GetActiveWindow();
    if (active != nullptr && active != state_->main && IsDialogMessageW(active, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (state_->nextStep < state_->steps.size()) {
    const ScriptStep& step = state_->steps[state_->nextStep];
    std::fprintf(stderr, "line %d: %s: the workbench closed before this step\n",
                 step.line, step.verb.c_str());
    return 1;
  }
  return state_->exitStatus != 0 ? state_->exitStatus : static_cast<int>(message.wParam);
}

}  // namespace jolvent::workbench
