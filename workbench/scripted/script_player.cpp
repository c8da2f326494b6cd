#include "workbench/scripted/script_player.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "workbench/win32/owned_windows.h"

namespace jolvent::workbench {

namespace {

// The player the thread timer ticks: a timer callback takes no pointer.
ScriptPlayer* playing = nullptr;

constexpr UINT kStepMilliseconds = 100;

}  // namespace

ScriptPlayer::ScriptPlayer(MainWindow& window, std::vector<ScriptStep> steps,
                           std::string outDir)
    : window_(window), steps_(std::move(steps)) {
  run_.outDir = std::move(outDir);
}

ScriptPlayer::~ScriptPlayer() {
  stop();
  if (window_.watcher() == this) window_.setWatcher(nullptr);
}

void ScriptPlayer::thenPlay(const std::vector<ScriptStep>& followUp,
                            std::function<void()> atFollowUp) {
  resumeAt_ = steps_.size();
  steps_.insert(steps_.end(), followUp.begin(), followUp.end());
  onResume_ = std::move(atFollowUp);
}

void ScriptPlayer::start() {
  nextStep_ = 0;
  waitTicks_ = kSettleTicks;
  // Each dump is added to one file, begun afresh for every run.
  std::remove((run_.outDir + "/dump.txt").c_str());
  // Nobody is there to answer a message box: the window tells the player.
  window_.setWatcher(this);
  playing = this;
  timer_ =
      SetTimer(nullptr, 0, stepMilliseconds_ != 0 ? stepMilliseconds_ : kStepMilliseconds,
               onTimer);
}

int ScriptPlayer::result(int loopStatus) const {
  if (nextStep_ < steps_.size()) {
    const ScriptStep& step = steps_[nextStep_];
    std::fprintf(stderr, "line %d: %s: the workbench closed before this step\n",
                 step.line, step.verb.c_str());
    return 1;
  }
  return exitStatus_ != 0 ? exitStatus_ : loopStatus;
}

void CALLBACK ScriptPlayer::onTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (playing != nullptr) playing->tick();
}

void ScriptPlayer::tick() {
  if (waitTicks_ > 0) {
    --waitTicks_;
    return;
  }
  window_.refreshIfChanged();
  if (run_.followUps.empty()) {
    const bool ending = nextStep_ >= steps_.size();
    const bool resuming = resumeAt_ && nextStep_ == *resumeAt_;
    if ((ending || resuming) && cancelLeftDialog()) return;
    if (resuming) {
      resumeAt_.reset();
      if (onResume_) onResume_();
    }
    if (ending) {
      finish();
      return;
    }
  }
  playNext();
  std::fflush(stdout);
}

bool ScriptPlayer::cancelLeftDialog() {
  // The window they belong to must not go while their modal loops run, and
  // the steps resumed start from the main window.
  HWND dialog = modalDialogOver(window_.handles().main);
  if (dialog == nullptr) return false;
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  waitTicks_ = 1;
  return true;
}

void ScriptPlayer::finish() {
  stop();
  // Nobody is left to answer a question about unsaved work.
  window_.closeUnattended();
}

// The next follow-up of the step before, or the next step.
void ScriptPlayer::playNext() {
  const bool followingUp = !run_.followUps.empty();
  const ScriptStep& step = steps_[followingUp ? nextStep_ - 1 : nextStep_++];
  try {
    if (followingUp) {
      const std::function<int()> next = std::move(run_.followUps.front());
      run_.followUps.pop_front();
      waitTicks_ = next();
    } else {
      waitTicks_ = performStep(window_, run_, step);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "line %d: %s: %s\n", step.line, step.verb.c_str(), error.what());
    abandonStep();
  }
}

void ScriptPlayer::abandonStep() {
  run_.followUps.clear();
  if (resumeAt_ && nextStep_ <= *resumeAt_) {
    nextStep_ = *resumeAt_;
    skippedToFollowUp_ = true;
    return;
  }
  exitStatus_ = 1;
  nextStep_ = steps_.size();
}

// A window that goes before its script ended (the workbench closed by a
// step) must not be ticked again once it is gone.
void ScriptPlayer::stop() {
  if (timer_ == 0) return;
  KillTimer(nullptr, timer_);
  timer_ = 0;
  if (playing == this) playing = nullptr;
}

// What a failed handler tells goes to the script's output, and the run fails.
void ScriptPlayer::failed(const std::string& text) {
  std::fprintf(stderr, "the workbench failed: %s\n", text.c_str());
  abandonStep();
}

void ScriptPlayer::documentDone(const DocumentResult& result) {
  run_.lastDocument = result;
}

}  // namespace jolvent::workbench
