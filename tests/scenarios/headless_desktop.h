// The scenarios' user at the screen of the headless window system.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/scenarios/desktop.h"
#include "window_system/headless_window_system.h"

namespace jolvent::test {

// Implements Desktop over a HeadlessWindowSystem that it borrows by reference, so the window
// system must outlive it.
class HeadlessDesktop final : public Desktop {
public:
  explicit HeadlessDesktop(HeadlessWindowSystem& windows);
  ~HeadlessDesktop() override;

  // The modeless dialog the plug-in created (the first alive), or null.
  HWND panel() override;
  HWND item(HWND dialog, int id) override;

  LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void setFocus(HWND window) override;
  HWND focus() override;
  void pressKey(HWND window, int virtualKey) override;

  std::string text(HWND window) override;
  bool enabled(HWND window) override;
  bool visible(HWND window) override;
  RECT rect(HWND window) override;
  void moveWindow(HWND window, int x, int y) override;

  void setCursor(int x, int y) override;
  void setControlKey(bool down) override;
  void elapse(int milliseconds) override;
  // Always false here; time moves through elapse, which forwards to the window system.
  bool messagesFollowRealTime() const override { return false; }

  void scriptModal(std::vector<DialogStep> steps,
                   std::vector<int> watchModalItems = {}) override;
  std::vector<ModalSeen> takeModalsSeen() override;
  std::vector<MessageBoxSeen> takeMessageBoxesSeen() override;
  // The driver's own problems, then the window system's.
  std::string problems() override;

  void deleteKey(const char* path) override;
  std::optional<DWORD> readDword(const char* path, const char* name) override;
  void writeDword(const char* path, const char* name, DWORD value) override;

  int systemMetric(int index) override;

private:
  // Called by the window system on each round of a modal loop; takes at most one step.
  void actIn(HWND dialog);
  // Called for each message box; it consumes an AnswerMessageBox step when one is next.
  int answerMessageBox(const HeadlessWindowSystem::MessageBoxRecord& box);

  HeadlessWindowSystem& windows_;
  std::vector<DialogStep> steps_;
  // Index into steps_; equal to its size once the script is finished or abandoned.
  std::size_t nextStep_ = 0;
  std::vector<int> watched_;
  // Modal dialogs already recorded in modalsSeen_, kept across scripts.
  std::vector<HWND> seenDialogs_;
  std::vector<ModalSeen> modalsSeen_;
  std::vector<MessageBoxSeen> messageBoxesSeen_;
  // Reported by problems() ahead of the window system's own.
  std::vector<std::string> problems_;
  int modalDepth_ = 0;
};

}  // namespace jolvent::test
