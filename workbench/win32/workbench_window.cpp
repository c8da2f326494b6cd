// The workbench's main window: the viewport, the scene's tree, a timeline and
// the menus a host offers, over one session. The decisions live in the plain
// files beside this one; this file is the Win32 glue.
#include "workbench/win32/workbench_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbench/core/session.h"
#include "workbench/core/text_encoding.h"
#include "workbench/win32/document_commands.h"
#include "workbench/win32/edit_commands.h"
#include "workbench/win32/guarded.h"
#include "workbench/win32/main_window.h"
#include "workbench/win32/menu_ids.h"
#include "workbench/win32/plugins_window.h"
#include "workbench/win32/viewport.h"
#include "workbench/win32/win32_text.h"
#include "workbench/win32/window_class.h"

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
// The sequence advances this much a tick of playback.
constexpr float kPlayStep = 1.0F;
const wchar_t kMainClass[] = L"JolventWorkbench";

// Playing goes on from the current position, or starts over once it has
// reached the last key.
float playStart(Session& session) {
  const float at = session.scene().sequencePosition();
  return at < session.lastKeyPosition() ? at : 0.0F;
}

HMENU buildPluginMenu(const Session& session) {
  HMENU plugin = CreatePopupMenu();
  AppendMenuW(plugin, MF_STRING, kMenuCommand,
              wideFromCp932(session.commandName()).c_str());
  AppendMenuW(plugin, MF_STRING, kMenuAttribute,
              wideFromCp932(session.attributeName()).c_str());
  AppendMenuW(plugin, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(plugin, MF_STRING, kMenuRecording, L"Motion &recording");
  AppendMenuW(plugin, MF_STRING, kMenuJointDrop, L"&Joint drop notice");
  AppendMenuW(plugin, MF_STRING, kMenuRefresh, L"Re&fresh notice");
  AppendMenuW(plugin, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(plugin, MF_STRING, kMenuPlugins, L"&Plug-ins...");
  return plugin;
}

HMENU buildMenus(HMENU plugin) {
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
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugin), L"&Plug-in");
  return bar;
}

// The tree's items for the scene's shapes, each pointing at its shape.
void addTreeItems(HWND tree, standin::Shape& node, HTREEITEM parent) {
  const std::wstring name = wide(node.name());
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(name.c_str());
  insert.item.lParam = reinterpret_cast<LPARAM>(&node);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  for (standin::Shape* child : node.children()) addTreeItems(tree, *child, item);
  TreeView_Expand(tree, item, TVE_EXPAND);
}

}  // namespace

// The main window itself: its child windows and what they show, its menus'
// commands, and its own state, which nothing outside this file reaches.
class WorkbenchWindow::Frame final : public MainWindow {
public:
  explicit Frame(Session& session);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  void show();
  int run();

  Handles handles() const override { return {main_, tree_, timeline_, play_}; }
  Session& session() const override { return session_; }
  DocumentEdits& edits() override { return edits_; }
  const Viewport& viewport() const override { return *viewport_; }
  void selectShapes(const std::vector<standin::Shape*>& shapes) override;
  void setPosition(float position) override;
  // The scene changed: posed again and shown anew at the next refresh.
  void markChanged() override {
    dirty_ = true;
    if (viewport_) viewport_->sceneChanged();
  }
  void refreshAll() override;
  void refreshIfChanged() override;
  void frameAll() override { viewport_->frameAll(); }
  bool playing() const override { return playing_; }
  void closeUnattended() override;
  void setWatcher(WindowWatcher* watcher) override { watcher_ = watcher; }
  WindowWatcher* watcher() const override { return watcher_; }

private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void createChildren();
  HWND child(const wchar_t* cls, DWORD style, int id, const wchar_t* text = L"");
  void layout();
  void fillTree();
  void updateRange();
  void updateTicks();
  void updateStatus();
  void onCommand(UINT id);
  void onPluginCommand(UINT id);
  void onTreeSelection(const NMHDR& header);
  void onTimer(WPARAM timer);
  void onClose();
  void togglePlay();
  void stopPlaying();
  // What a failed handler tells: a message box over the workbench, or, to
  // whoever plays a script, since nobody is there to answer one. The views
  // are redrawn from the scene as it is.
  void tellFailure(const std::string& text);

  Session& session_;
  DocumentEdits edits_;
  HWND main_ = nullptr;
  HWND tree_ = nullptr;
  HWND timeline_ = nullptr;
  HWND play_ = nullptr;
  HWND status_ = nullptr;
  HMENU pluginMenu_ = nullptr;
  std::optional<Viewport> viewport_;
  bool dirty_ = true;
  std::string treeShape_;  // the tree as last shown, with its shapes
  bool filling_ = false;
  bool playing_ = false;
  float playPosition_ = 0.0F;
  std::vector<int> ticks_;
  // A script's end closes the workbench without asking about unsaved work.
  bool closeWithoutAsking_ = false;
  WindowWatcher* watcher_ = nullptr;
};

WorkbenchWindow::Frame::Frame(Session& session)
    : session_(session), edits_(session, [this] { markChanged(); }) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  registerWindowClass(kMainClass, procedure, dialogFaceBrush());
  main_ = CreateWindowExW(0, kMainClass, L"Jolvent workbench", WS_OVERLAPPEDWINDOW, 0, 0,
                          1000, 700, nullptr, nullptr, instance, this);
  edits_.showIn(main_);
  pluginMenu_ = buildPluginMenu(session);
  SetMenu(main_, buildMenus(pluginMenu_));
  createChildren();
  layout();
  // The plug-in's panel belongs to this window, as it would to the host's.
  session.scene().setMainWindowHandle(main_);
  // Every host call the plug-in makes may change what is shown.
  session.host().journal().setWatcher([this](const std::string&) { markChanged(); });
  SetTimer(main_, kRedrawTimer, 30, nullptr);
}

WorkbenchWindow::Frame::~Frame() {
  session_.host().journal().setWatcher(nullptr);
  if (IsWindow(main_)) DestroyWindow(main_);
}

HWND WorkbenchWindow::Frame::child(const wchar_t* cls, DWORD style, int id,
                                   const wchar_t* text) {
  return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, main_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

void WorkbenchWindow::Frame::createChildren() {
  tree_ = child(
      WC_TREEVIEWW,
      WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
      kTreeId);
  viewport_.emplace(
      session_, main_, kViewportId,
      Viewport::Hooks{[this](standin::Shape& joint) { selectShapes({&joint}); },
                      [this](const std::string& failure) {
                        tellFailure("The command failed: " + failure);
                      }});
  timeline_ = child(TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS, kTimelineId);
  SendMessageW(timeline_, TBM_SETRANGE, TRUE, MAKELPARAM(0, kTimelineMaximum));
  play_ = child(L"BUTTON", BS_PUSHBUTTON, kPlayId, L"Play");
  status_ = child(STATUSCLASSNAMEW, 0, kStatusId);
}

void WorkbenchWindow::Frame::show() {
  // What the open document's notices made the plug-in do is no edit.
  edits_.document().follow();
  ShowWindow(main_, SW_SHOW);
  UpdateWindow(main_);
  refreshAll();
}

int WorkbenchWindow::Frame::run() {
  const Accelerators keys;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    edits_.noteInput(message);
    // The workbench's keys come first wherever the keyboard is: Ctrl+Z in
    // the panel's box undoes the scene, not the box's text.
    if (keys.translate(main_, message)) continue;
    // The panel is a modeless dialog: give it its keyboard navigation.
    HWND active = GetActiveWindow();
    if (active != nullptr && active != main_ && IsDialogMessageW(active, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void WorkbenchWindow::Frame::selectShapes(const std::vector<standin::Shape*>& shapes) {
  edits_.withoutEdit([&] { session_.select(shapes); });
  markChanged();
}

void WorkbenchWindow::Frame::setPosition(float position) {
  edits_.withoutEdit([&] { session_.setPosition(position); });
  SendMessageW(timeline_, TBM_SETPOS, TRUE, std::lround(position));
  markChanged();
}

void WorkbenchWindow::Frame::refreshAll() {
  fillTree();
  updateRange();
  updateTicks();
  updateStatus();
  edits_.show();
  viewport_->invalidate();
  dirty_ = false;
}

void WorkbenchWindow::Frame::refreshIfChanged() {
  if (dirty_) refreshAll();
}

void WorkbenchWindow::Frame::closeUnattended() {
  closeWithoutAsking_ = true;
  PostMessageW(main_, WM_CLOSE, 0, 0);
}

void WorkbenchWindow::Frame::fillTree() {
  // The items point at the shapes, and a document opened again has the same
  // tree of new shapes: both must match for the items to stay.
  std::string shape = session_.scene().describeTree();
  for (const standin::Shape* node : session_.scene().shapesInOrder())
    shape += std::to_string(reinterpret_cast<std::uintptr_t>(node)) + ' ';
  if (shape == treeShape_) return;
  treeShape_ = shape;
  filling_ = true;
  TreeView_DeleteAllItems(tree_);
  for (standin::Shape* child : session_.scene().root().children())
    addTreeItems(tree_, *child, TVI_ROOT);
  filling_ = false;
}

// The timeline reaches the document's last key (a file's keys stand no
// further than kLastFrame, so this fits an int), so every key can be reached.
void WorkbenchWindow::Frame::updateRange() {
  const int last =
      static_cast<int>(std::ceil(std::min(session_.lastKeyPosition(), kLastFrame)));
  const int end = std::max(kTimelineMaximum, last);
  if (SendMessageW(timeline_, TBM_GETRANGEMAX, 0, 0) == end) return;
  SendMessageW(timeline_, TBM_SETRANGEMAX, TRUE, end);
  // A new range may bring its own ticks: the keys' are set again.
  ticks_ = {-1};
}

void WorkbenchWindow::Frame::updateTicks() {
  std::vector<int> ticks;
  const std::vector<standin::Shape*>& selection = session_.scene().selection();
  if (!selection.empty())
    for (const standin::MotionKey& key : selection.front()->motion().keys())
      ticks.push_back(static_cast<int>(std::lround(key.position)));
  if (ticks == ticks_) return;
  ticks_ = ticks;
  SendMessageW(timeline_, TBM_CLEARTICS, TRUE, 0);
  for (int tick : ticks) SendMessageW(timeline_, TBM_SETTIC, 0, tick);
}

void WorkbenchWindow::Frame::updateStatus() {
  const std::vector<standin::Shape*>& selection = session_.scene().selection();
  std::string selected = "Selection: ";
  if (selection.empty()) selected += "(none)";
  for (std::size_t i = 0; i < selection.size(); ++i)
    selected += (i > 0 ? ", " : "") + selection[i]->name();
  const std::string bracket = session_.host().editBracket().isOpen()
                                  ? "Edit bracket open"
                                  : "Edit bracket closed";
  const std::string recording =
      session_.recording() ? "Recording motion" : "Not recording";
  const std::wstring parts[] = {wide(selected), wide(bracket), wide(recording)};
  for (int i = 0; i < 3; ++i)
    SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(parts[i].c_str()));
  CheckMenuItem(pluginMenu_, kMenuRecording,
                session_.recording() ? MF_CHECKED : MF_UNCHECKED);
}

void WorkbenchWindow::Frame::layout() {
  RECT area;
  GetClientRect(main_, &area);
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT statusArea;
  GetWindowRect(status_, &statusArea);
  const int statusHeight = statusArea.bottom - statusArea.top;
  const int bottom = area.bottom - statusHeight;
  const int top = bottom - kTimelineHeight;
  MoveWindow(tree_, 0, 0, kTreeWidth, top, TRUE);
  MoveWindow(viewport_->handle(), kTreeWidth, 0, area.right - kTreeWidth, top, TRUE);
  MoveWindow(play_, 0, top + 2, kPlayWidth, kTimelineHeight - 4, TRUE);
  MoveWindow(timeline_, kPlayWidth, top, area.right - kPlayWidth, kTimelineHeight, TRUE);
  const int widths[] = {area.right / 2, area.right * 3 / 4, -1};
  SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(widths));
}

void WorkbenchWindow::Frame::stopPlaying() {
  if (!playing_) return;
  playing_ = false;
  KillTimer(main_, kPlayTimer);
  SetWindowTextW(play_, L"Play");
}

void WorkbenchWindow::Frame::togglePlay() {
  if (playing_) {
    stopPlaying();
    return;
  }
  playing_ = true;
  playPosition_ = playStart(session_);
  SetWindowTextW(play_, L"Stop");
  SetTimer(main_, kPlayTimer, 40, nullptr);
}

// The Plug-in menu's notices and actions.
void WorkbenchWindow::Frame::onPluginCommand(UINT id) {
  switch (id) {
    case kMenuCommand:
      edits_.withoutEdit([this] { session_.command(); });
      break;
    case kMenuAttribute:
      session_.attributeAction();
      break;
    case kMenuRecording:
      session_.setRecording(!session_.recording());
      break;
    case kMenuJointDrop:
      edits_.withoutEdit([this] { session_.jointDrop(); });
      break;
    case kMenuRefresh:
      edits_.withoutEdit([this] { session_.refresh(); });
      break;
    case kMenuPlugins:
      showPluginsWindow(main_, session_.description());
      break;
    default:
      break;
  }
}

void WorkbenchWindow::Frame::onCommand(UINT id) {
  switch (id) {
    case kMenuOpen:
      openDocument(*this);
      refreshAll();
      break;
    case kMenuSave:
    case kMenuSaveAs:
      saveDocument(*this, id == kMenuSaveAs);
      refreshAll();
      break;
    case kMenuUndo:
      edits_.undo();
      break;
    case kMenuRedo:
      edits_.redo();
      break;
    case kMenuFrameAll:
      frameAll();
      break;
    case kMenuExit:
      SendMessageW(main_, WM_CLOSE, 0, 0);
      break;
    case kPlayId:
      togglePlay();
      break;
    default:
      onPluginCommand(id);
      break;
  }
  markChanged();
}

void WorkbenchWindow::Frame::onTreeSelection(const NMHDR& header) {
  if (header.hwndFrom != tree_ || header.code != TVN_SELCHANGEDW || filling_) return;
  const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
  auto* shape = reinterpret_cast<standin::Shape*>(change.itemNew.lParam);
  if (shape != nullptr) selectShapes({shape});
}

void WorkbenchWindow::Frame::onTimer(WPARAM timer) {
  if (timer == kPlayTimer) {
    const float last = session_.lastKeyPosition();
    playPosition_ += kPlayStep;
    if (playPosition_ > last) {
      setPosition(last);
      stopPlaying();
    } else {
      setPosition(playPosition_);
    }
  }
  if (timer == kRedrawTimer) edits_.settle();
  refreshIfChanged();
}

void WorkbenchWindow::Frame::onClose() {
  // The document goes before the window the panel belongs to.
  stopPlaying();
  if (!closeWithoutAsking_ && !mayDropWork(*this)) return;
  // The window goes also when the plug-in fails as the scene closes.
  if (const std::string failed = session_.close(); !failed.empty()) tellFailure(failed);
  DestroyWindow(main_);
}

void WorkbenchWindow::Frame::tellFailure(const std::string& text) {
  markChanged();
  if (watcher_ != nullptr) {
    watcher_->failed(text);
    return;
  }
  MessageBoxW(main_, wide(text).c_str(), kWorkbenchCaption, MB_OK | MB_ICONERROR);
}

LRESULT WorkbenchWindow::Frame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (viewport_) layout();
      return 0;
    case WM_COMMAND:
      onCommand(LOWORD(wParam));
      return 0;
    case WM_INITMENUPOPUP:
      // Undo and Redo as they are once what the person did before is settled.
      edits_.settle(true);
      edits_.show();
      return 0;
    case WM_NOTIFY:
      onTreeSelection(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == timeline_) {
        const auto position =
            static_cast<float>(SendMessageW(timeline_, TBM_GETPOS, 0, 0));
        if (position != session_.scene().sequencePosition()) setPosition(position);
      }
      return 0;
    case WM_MOUSEWHEEL:
      return SendMessageW(viewport_->handle(), message, wParam, lParam);
    case WM_TIMER:
      onTimer(wParam);
      return 0;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_DESTROY:
      KillTimer(main_, kRedrawTimer);
      stopPlaying();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(main_, message, wParam, lParam);
  }
}

// Menu commands and every other message of the main window: a failure is
// reported and the document stays as the command left it.
LRESULT CALLBACK WorkbenchWindow::Frame::procedure(HWND window, UINT message,
                                                   WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* frame = static_cast<Frame*>(create->lpCreateParams);
    frame->main_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  auto* frame = reinterpret_cast<Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (frame == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return guarded([&] { return frame->handle(message, wParam, lParam); }, [] {},
                 [frame](const std::string& failure) {
                   frame->tellFailure("The command failed: " + failure);
                 });
}

WorkbenchWindow::WorkbenchWindow(Session& session)
    : frame_(std::make_unique<Frame>(session)) {}

WorkbenchWindow::~WorkbenchWindow() = default;

HWND WorkbenchWindow::handle() const {
  return frame_->handles().main;
}

void WorkbenchWindow::show() {
  frame_->show();
}

int WorkbenchWindow::run() {
  return frame_->run();
}

MainWindow& WorkbenchWindow::access() {
  return *frame_;
}

}  // namespace jolvent::workbench
