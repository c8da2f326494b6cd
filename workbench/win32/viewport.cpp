/*
 * Draws the session's posed scene in a child window through the viewport's own camera. A
 * left-button drag orbits the camera, a click picks a joint, and the wheel zooms. The Viewport
 * pointer is stored in the window's user data, and the static procedure routes each message
 * through guarded() to handle(). posed() keeps one posed copy of the scene, and paint, frameAll
 * and pick all read that copy. It is rebuilt only after sceneChanged() or after the session opens
 * another document.
 */
#include "workbench/win32/viewport.h"

#include <windowsx.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "workbench/core/session.h"
#include "workbench/view/framing.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"
#include "workbench/win32/gdi_objects.h"
#include "workbench/win32/guarded.h"
#include "workbench/win32/window_class.h"

namespace jolvent::workbench {

namespace {

const wchar_t kClass[] = L"JolventWorkbenchViewport";
// Passed to pickNearest together with the click's client coordinates, so it is measured in the
// same client-area units that project() returns.
constexpr float kPickRadius = 8.0F;
// A press that moves no further than this is a click, not an orbit.
constexpr int kClickSlop = 3;

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so while the mouse is captured a point left of or
// above the window comes out negative instead of as a large unsigned value.
POINT pointOf(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

Viewport::Viewport(Session& session, HWND parent, int id, Hooks hooks)
    : session_(session), hooks_(std::move(hooks)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  registerWindowClass(kClass, procedure, nullptr);
  window_ = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                            nullptr);
  // The pointer is stored only after creation, so messages sent during CreateWindowExW find no
  // viewport and go to DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Viewport::~Viewport() {
  // The window is not destroyed here; it goes with its parent. Clearing the pointer sends any
  // later messages to the default procedure instead of to this destroyed object.
  if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

ScreenPoint Viewport::project(const Vec3& position) const {
  RECT area;
  GetClientRect(window_, &area);
  return workbench::project(camera_, area.right, area.bottom, position);
}

const PosedScene& Viewport::posed() const {
  // A new document has new shapes, so the cached pose is dropped when the session's count of opens
  // moves, for example from 2 to 3. Edits within one document rely on sceneChanged() to drop it.
  if (!posed_ || posedDocument_ != session_.documentsOpened()) {
    posed_ = session_.posed();
    posedDocument_ = session_.documentsOpened();
  }
  return *posed_;
}

void Viewport::frameAll() {
  RECT area;
  GetClientRect(window_, &area);
  camera_ = framed(camera_, posed().bounds, area.right, area.bottom);
  invalidate();
}

void Viewport::invalidate() const {
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK Viewport::procedure(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  auto* viewport = reinterpret_cast<Viewport*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (viewport == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // If handle fails during WM_PAINT, the middle action validates the window; an invalid region
  // left behind would bring WM_PAINT straight back. The failure text goes to the owner's failed
  // hook.
  return guarded([&] { return viewport->handle(message, wParam, lParam); },
                 [&] {
                   if (message == WM_PAINT) ValidateRect(window, nullptr);
                 },
                 [&](const std::string& failure) { viewport->hooks_.failed(failure); });
}

LRESULT Viewport::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      const PaintDc dc(window_);
      paint(dc.get());
      return 0;
    }
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a flash, because paint covers the whole client
      // area with one BitBlt.
      return 1;
    case WM_LBUTTONDOWN:
      press(pointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      move(pointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      release(pointOf(lParam));
      return 0;
    case WM_MOUSEWHEEL:
      zoom(camera_, GET_WHEEL_DELTA_WPARAM(wParam));
      invalidate();
      return 0;
    case WM_KEYDOWN:
      // A letter key's virtual-key code is its uppercase character, so 'F' matches the F key with
      // or without Shift.
      if (wParam == 'F' || wParam == VK_HOME) {
        frameAll();
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void Viewport::paint(HDC target) {
  RECT area;
  GetClientRect(window_, &area);
  const PosedScene& scene = posed();
  canvas_.paint(target, area.right, area.bottom, camera_,
                {scene.meshes, scene.skeleton, session_.scene().selection()});
}

void Viewport::press(POINT at) {
  // Focus brings the F and Home keys here. Capture keeps move and release messages coming when the
  // pointer leaves the window.
  SetFocus(window_);
  SetCapture(window_);
  dragging_ = true;
  dragMoved_ = false;
  dragFrom_ = at;
}

void Viewport::move(POINT at) {
  if (!dragging_) return;
  const int dx = at.x - dragFrom_.x;
  const int dy = at.y - dragFrom_.y;
  // The slop is |dx|+|dy| from the press. A press at (100,100) moving to (102,101) totals 3 and
  // stays a click; moving to (102,102) totals 4 and orbits by (2,2). Once a drag has moved, every
  // move orbits, and because dragFrom_ advances, each orbit gets only the step since the last one.
  if (!dragMoved_ && std::abs(dx) + std::abs(dy) <= kClickSlop) return;
  dragMoved_ = true;
  orbit(camera_, dx, dy);
  dragFrom_ = at;
  invalidate();
}

void Viewport::release(POINT at) {
  if (!dragging_) return;
  ReleaseCapture();
  dragging_ = false;
  // Only a press that never passed the slop picks, and it picks at the release point.
  if (!dragMoved_) pick(at);
}

void Viewport::pick(POINT at) {
  const SkeletonView& view = posed().skeleton;
  std::vector<ScreenPoint> points;
  // The points are in the same order as view.joints, so the index pickNearest returns names the
  // joint; a negative index means no joint was close enough.
  for (const DrawnJoint& joint : view.joints) points.push_back(project(joint.position));
  const int picked = pickNearest(points, static_cast<float>(at.x),
                                 static_cast<float>(at.y), kPickRadius);
  if (picked >= 0) hooks_.picked(*view.joints[static_cast<std::size_t>(picked)].shape);
}

}  // namespace jolvent::workbench
