// The main window's viewport: a child window that draws the session's scene
// through its camera, orbits and zooms it with the mouse, and picks a joint
// with a click. Private to the workbench executable.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "standin_host/standin_shape.h"
#include "workbench/view/camera.h"
#include "workbench/view/posed_scene.h"
#include "workbench/win32/viewport_canvas.h"

namespace jolvent::workbench {

class Session;

class Viewport {
public:
  // What the viewport tells the window it is in.
  struct Hooks {
    std::function<void(standin::Shape& joint)> picked;
    std::function<void(const std::string& failure)> failed;
  };

  Viewport(Session& session, HWND parent, int id, Hooks hooks);
  ~Viewport();
  Viewport(const Viewport&) = delete;
  Viewport& operator=(const Viewport&) = delete;

  HWND handle() const { return window_; }
  const Camera& camera() const { return camera_; }
  // Where a point of the scene is drawn, in the viewport's client area.
  ScreenPoint project(const Vec3& position) const;

  // The scene as the viewport draws it: posed once after each change, and
  // shared by the painting, the framing and the picking.
  const PosedScene& posed() const;
  // The scene changed: it is posed again when next drawn or asked for.
  void sceneChanged() { posed_.reset(); }

  // Turns the camera to everything the viewport draws, as posed now.
  void frameAll();
  // Drawn again at the next paint.
  void invalidate() const;

private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HDC target);
  void press(POINT at);
  void move(POINT at);
  void release(POINT at);
  void pick(POINT at);

  Session& session_;
  Hooks hooks_;
  HWND window_ = nullptr;
  Camera camera_;
  ViewportCanvas canvas_;
  bool dragging_ = false;
  bool dragMoved_ = false;
  POINT dragFrom_{};
  mutable std::optional<PosedScene> posed_;
  mutable unsigned posedDocument_ = 0;  // the session's count of opens it is of
};

}  // namespace jolvent::workbench
