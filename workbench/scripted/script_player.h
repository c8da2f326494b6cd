// Playing a session script in the running workbench, a step a tick or
// more. A thread timer drives it, so that it goes on inside the modal loops
// the panel's dialogs run. The player owns the run; it drives the main
// window through MainWindow and hears of its failures as its watcher.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workbench/core/script.h"
#include "workbench/scripted/window_steps.h"
#include "workbench/win32/main_window.h"

namespace jolvent::workbench {

class ScriptPlayer final : private WindowWatcher {
public:
  // Plays steps in window, writing what they make into outDir, then closes
  // the window. One player plays at a time.
  ScriptPlayer(MainWindow& window, std::vector<ScriptStep> steps, std::string outDir);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Follow-up steps after the script: a step of the script that fails (or a
  // failure the workbench reports meanwhile) skips to them instead of failing
  // the run. atFollowUp is called as they begin. Before start().
  void thenPlay(const std::vector<ScriptStep>& followUp,
                std::function<void()> atFollowUp);
  // A shorter tick between steps than the usual 100 ms, before start(): the
  // fault sweep plays a script a hundred times over.
  void setStepMilliseconds(unsigned milliseconds) { stepMilliseconds_ = milliseconds; }
  // Starts playing as the window's message loop runs.
  void start();

  // The run's exit status once the window's loop ended with loopStatus: 1
  // when a step failed (reported on stderr with its line number) or the
  // workbench closed before the last step.
  int result(int loopStatus) const;
  // Whether a failure skipped the rest of the script to the follow-up.
  bool skippedToFollowUp() const { return skippedToFollowUp_; }

private:
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
  void tick();
  // The dialogs a failed step left open are cancelled before the run ends
  // or resumes; true while one was.
  bool cancelLeftDialog();
  void finish();
  void playNext();
  // A step failed: the run fails and ends, or goes on at resumeAt_.
  void abandonStep();
  void stop();

  void failed(const std::string& text) override;
  void documentDone(const DocumentResult& result) override;

  MainWindow& window_;
  std::vector<ScriptStep> steps_;
  StepRun run_;
  std::size_t nextStep_ = 0;
  int waitTicks_ = 0;
  int exitStatus_ = 0;
  // Where the script goes on when a step before it fails, instead of
  // failing the run, and what is done when it gets there (failed or not).
  std::optional<std::size_t> resumeAt_;
  std::function<void()> onResume_;
  bool skippedToFollowUp_ = false;
  // A step's tick, 0 for the usual one.
  unsigned stepMilliseconds_ = 0;
  // The thread timer playing the script, 0 when none is.
  UINT_PTR timer_ = 0;
};

}  // namespace jolvent::workbench
