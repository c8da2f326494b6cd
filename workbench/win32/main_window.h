// What the document commands and a script's player may ask of the main
// window, and the hook through which the window tells whoever plays a
// script what it met. Neither knows the window's own state.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin_host/standin_shape.h"

namespace jolvent::workbench {

class Session;
class DocumentEdits;
class Viewport;
struct DocumentResult;

// Told what a script cannot see in a message box, since nobody is there to
// answer one.
class WindowWatcher {
public:
  // A handler of the window failed with text.
  virtual void failed(const std::string& text) = 0;
  // What File > Open or Save did, told before a message box says it.
  virtual void documentDone(const DocumentResult& result) = 0;

protected:
  ~WindowWatcher() = default;
};

class MainWindow {
public:
  // The windows a step finds its way by; the viewport is viewport()'s.
  struct Handles {
    HWND main;
    HWND tree;
    HWND timeline;
    HWND play;
  };
  virtual Handles handles() const = 0;
  virtual Session& session() const = 0;
  virtual DocumentEdits& edits() = 0;
  virtual const Viewport& viewport() const = 0;

  // Selects the shapes as the user does, sending the active-shape notice.
  virtual void selectShapes(const std::vector<standin::Shape*>& shapes) = 0;
  // Moves the sequence, and the timeline's thumb with it.
  virtual void setPosition(float position) = 0;
  // The scene changed: the views are shown anew at the next refresh.
  virtual void markChanged() = 0;
  // Shows the scene's tree, keys, status and viewport as they are now; the
  // second only when something changed since.
  virtual void refreshAll() = 0;
  virtual void refreshIfChanged() = 0;
  // Turns the camera to everything the viewport draws, as posed now.
  virtual void frameAll() = 0;
  // Whether Play is playing the sequence.
  virtual bool playing() const = 0;
  // Closes the window without asking about unsaved work: nobody is left to
  // answer.
  virtual void closeUnattended() = 0;

  // The window's failures and file results go to watcher, null for nobody:
  // then a failure is told in a message box.
  virtual void setWatcher(WindowWatcher* watcher) = 0;
  virtual WindowWatcher* watcher() const = 0;

protected:
  ~MainWindow() = default;
};

}  // namespace jolvent::workbench
