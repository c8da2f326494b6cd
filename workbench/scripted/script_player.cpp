// Playing a session script in the running workbench, a step a tick or
// more. A thread timer drives it, so that it goes on inside the modal loops
// the panel's dialogs run.
#include "workbench/win32/workbench_window.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "workbench/scripted/window_steps.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/window_state.h"

namespace jolvent::workbench {

namespace {

WorkbenchWindow::State* playing = nullptr;

constexpr UINT kStepMilliseconds = 100;

void CALLBACK scriptTick(HWND, UINT, UINT_PTR timer, DWORD) {
  WorkbenchWindow::State& state = *playing;
  if (state.waitTicks > 0) {
    --state.waitTicks;
    return;
  }
  if (state.dirty) refreshAll(state);
  const bool followingUp = !state.followUps.empty();
  const bool ending = state.nextStep >= state.steps.size();
  const bool resuming = state.resumeAt && state.nextStep == *state.resumeAt;
  if (!followingUp && (ending || resuming)) {
    // The dialogs a failed step left open are cancelled first: the window
    // they belong to must not go while their modal loops run, and the steps
    // resumed start from the main window.
    if (HWND dialog = modalDialogOver(state.main)) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      state.waitTicks = 1;
      return;
    }
  }
  if (!followingUp && resuming) {
    state.resumeAt.reset();
    if (state.onResume) state.onResume();
  }
  if (!followingUp && ending) {
    KillTimer(nullptr, timer);
    state.scriptTimer = 0;
    playing = nullptr;
    // Nobody is left to answer a question about unsaved work.
    state.closeWithoutAsking = true;
    PostMessageW(state.main, WM_CLOSE, 0, 0);
    return;
  }
  const ScriptStep& step =
      state.steps[followingUp ? state.nextStep - 1 : state.nextStep++];
  try {
    if (followingUp) {
      const std::function<int()> next = std::move(state.followUps.front());
      state.followUps.pop_front();
      state.waitTicks = next();
    } else {
      state.waitTicks = performStep(state, step);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "line %d: %s: %s\n", step.line, step.verb.c_str(), error.what());
    abandonStep(state);
  }
  std::fflush(stdout);
}

}  // namespace

void WorkbenchWindow::playScript(std::vector<ScriptStep> steps, std::string outDir) {
  state_->steps = std::move(steps);
  state_->outDir = std::move(outDir);
  state_->nextStep = 0;
  state_->waitTicks = kSettleTicks;
  // Each dump is added to one file, begun afresh for every run.
  std::remove((state_->outDir + "/dump.txt").c_str());
  playing = state_.get();
  state_->scriptTimer = SetTimer(
      nullptr, 0,
      state_->stepMilliseconds != 0 ? state_->stepMilliseconds : kStepMilliseconds,
      scriptTick);
}

void WorkbenchWindow::playScriptThen(std::vector<ScriptStep> script,
                                     std::vector<ScriptStep> followUp, std::string outDir,
                                     std::function<void()> atFollowUp) {
  const std::size_t resumeAt = script.size();
  script.insert(script.end(), followUp.begin(), followUp.end());
  playScript(std::move(script), std::move(outDir));
  state_->resumeAt = resumeAt;
  state_->onResume = std::move(atFollowUp);
}

void WorkbenchWindow::setStepMilliseconds(unsigned milliseconds) {
  state_->stepMilliseconds = milliseconds;
}

bool WorkbenchWindow::skippedToFollowUp() const {
  return state_->skippedToFollowUp;
}

void abandonStep(WorkbenchWindow::State& state) {
  state.followUps.clear();
  if (state.resumeAt && state.nextStep <= *state.resumeAt) {
    state.nextStep = *state.resumeAt;
    state.skippedToFollowUp = true;
    return;
  }
  state.exitStatus = 1;
  state.nextStep = state.steps.size();
}

void stopScript(WorkbenchWindow::State& state) {
  if (state.scriptTimer == 0) return;
  KillTimer(nullptr, state.scriptTimer);
  state.scriptTimer = 0;
  if (playing == &state) playing = nullptr;
}

}  // namespace jolvent::workbench
