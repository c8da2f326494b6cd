// The main window's state and the actions on it that both the window and
// the script player take. Private to the workbench executable.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workbench/core/edited_document.h"
#include "workbench/core/script.h"
#include "workbench/core/session.h"
#include "workbench/view/camera.h"
#include "workbench/win32/viewport_canvas.h"
#include "workbench/win32/workbench_window.h"

namespace jolvent::workbench {

// The caption of the workbench's message boxes.
inline constexpr wchar_t kWorkbenchCaption[] = L"Jolvent workbench";

// The menus' items.
enum MenuId : UINT {
  kMenuOpen = 100,
  kMenuSave,
  kMenuExit,
  kMenuCommand,
  kMenuAttribute,
  kMenuRecording,
  kMenuJointDrop,
  kMenuRefresh,
  kMenuPlugins,
  kMenuSaveAs,
  kMenuUndo,
  kMenuRedo,
  kMenuFrameAll,
};

struct WorkbenchWindow::State {
  Session* session = nullptr;
  HWND main = nullptr;
  HWND tree = nullptr;
  HWND viewport = nullptr;
  HWND timeline = nullptr;
  HWND play = nullptr;
  HWND status = nullptr;
  HMENU pluginMenu = nullptr;
  Camera camera;
  ViewportCanvas canvas;
  bool dirty = true;
  bool dragging = false;
  bool dragMoved = false;
  POINT dragFrom{};
  std::string treeShape;  // the tree as last shown, with its shapes
  bool filling = false;
  bool playing = false;
  float playPosition = 0.0F;
  std::vector<int> ticks;
  // The script being played.
  std::vector<ScriptStep> steps;
  std::size_t nextStep = 0;
  int waitTicks = 0;
  // What a step does on later ticks, once the windows it opened are there
  // (a menu, a file dialog); each answers the ticks to wait after it.
  std::deque<std::function<int()>> followUps;
  // What the last File > Open or Save did.
  std::optional<DocumentResult> lastDocument;
  // The document's file, unsaved changes, Undo and Redo; made with the
  // window.
  std::optional<EditedDocument> edited;
  std::string shownTitle;
  // The box the person's keys last went to, or kOwnStep after other input.
  StepGroup inputGroup = kOwnStep;
  // A script's end closes the workbench without asking about unsaved work.
  bool closeWithoutAsking = false;
  std::string outDir;
  int exitStatus = 0;
  // Where the script goes on when a step before it fails, instead of
  // failing the run, and what is done when it gets there (failed or not).
  std::optional<std::size_t> resumeAt;
  std::function<void()> onResume;
  bool skippedToFollowUp = false;
  // A step's tick, 0 for the usual one.
  UINT stepMilliseconds = 0;
  // The thread timer playing the script, 0 when none is.
  UINT_PTR scriptTimer = 0;
};

// A step failed: the run fails and ends, or goes on at resumeAt.
void abandonStep(WorkbenchWindow::State& state);
// Stops the script's timer: a window that goes before its script ended (the
// workbench closed by a step) must not be ticked again once it is gone.
void stopScript(WorkbenchWindow::State& state);

// The sequence advances this much a tick of playback.
inline constexpr float kPlayStep = 1.0F;

// Playing goes on from the current position, or starts over once it has
// reached the last key.
float playStart(Session& session);

// Selects the shapes as the user does, sending the active-shape notice.
void selectShapes(WorkbenchWindow::State& state,
                  const std::vector<standin::Shape*>& shapes);
// Moves the sequence, and the timeline's thumb with it.
void setPosition(WorkbenchWindow::State& state, float position);
// Shows the scene's tree, keys, status and viewport as they are now.
void refreshAll(WorkbenchWindow::State& state);
// Turns the camera to everything the viewport draws, as posed now.
void frameAll(WorkbenchWindow::State& state);

}  // namespace jolvent::workbench
