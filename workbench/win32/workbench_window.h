// The workbench's main window: viewport, scene tree, timeline, menus and
// status bar over one session. The panel the plug-in opens is owned by it.
#pragma once

#include <memory>

#include "platform/win32_types.h"

namespace jolvent::workbench {

class MainWindow;
class Session;

class WorkbenchWindow {
public:
  explicit WorkbenchWindow(Session& session);
  ~WorkbenchWindow();
  WorkbenchWindow(const WorkbenchWindow&) = delete;
  WorkbenchWindow& operator=(const WorkbenchWindow&) = delete;

  HWND handle() const;
  void show();
  // The message loop, until the window is closed; answers its exit code.
  int run();
  // What a script's player and the commands may ask of the window.
  MainWindow& access();

private:
  class Frame;
  std::unique_ptr<Frame> frame_;
};

}  // namespace jolvent::workbench
