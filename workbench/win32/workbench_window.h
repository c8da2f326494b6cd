// The workbench's main window: viewport, scene tree, timeline, menus and
// status bar over one session. The panel the plug-in opens is owned by it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "workbench/core/script.h"

namespace jolvent::workbench {

class Session;

class WorkbenchWindow {
public:
  explicit WorkbenchWindow(Session& session);
  ~WorkbenchWindow();
  WorkbenchWindow(const WorkbenchWindow&) = delete;
  WorkbenchWindow& operator=(const WorkbenchWindow&) = delete;

  HWND handle() const;
  void show();
  // The message loop, until the window is closed.
  int run();
  // Plays the script's steps one by one while the loop runs, writing what it
  // makes into outDir, then closes the window. run() answers 1 when a step
  // failed (reported on stderr with its line number).
  void playScript(std::vector<ScriptStep> steps, std::string outDir);
  // Plays the script, then the follow-up steps after it: a step of the
  // script that fails (or a failure the workbench reports meanwhile) skips to
  // them instead of failing the run. atFollowUp is called as they begin.
  void playScriptThen(std::vector<ScriptStep> script, std::vector<ScriptStep> followUp,
                      std::string outDir, std::function<void()> atFollowUp);
  // A shorter tick between steps than the usual 100 ms, before playing: the
  // fault sweep plays a script a hundred times over.
  void setStepMilliseconds(unsigned milliseconds);
  // Whether a failure skipped the rest of the script to the follow-up.
  bool skippedToFollowUp() const;

  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace jolvent::workbench
