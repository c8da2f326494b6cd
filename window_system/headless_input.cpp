// Input: the keyboard focus (with the edit boxes' focus notifications), the
// cursor and the keys held down.
#include <algorithm>
#include <cctype>
#include <string>

#include "window_system/headless_window_system.h"

namespace jolvent {

// --- Focus ---

HWND HeadlessWindowSystem::changeFocus(HWND handle) {
  // Giving the focus to the window that has it counts nothing and notifies nothing. Otherwise
  // focus_ is set before any notification, so a dialog procedure answering EN_KILLFOCUS already
  // sees the new focus.
  const HWND previous = focus_;
  if (previous == handle) return previous;
  focus_ = handle;
  ++activity_;
  // Matches the class case-insensitively, and only for controls; unknown and external windows are
  // never edits.
  const auto isEdit = [this](HWND window) {
    const Window* record = find(window);
    if (record == nullptr || record->kind != Window::Kind::Control) return false;
    std::string name = record->className;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "edit";
  };
  if (isEdit(previous)) notifyParent(previous, EN_KILLFOCUS);
  // If the dialog procedure moved the focus while handling EN_KILLFOCUS, the window that lost the
  // race gets no EN_SETFOCUS.
  if (focus_ == handle && isEdit(handle)) notifyParent(handle, EN_SETFOCUS);
  return previous;
}

// A disabled window takes no focus, nor does a control of a disabled dialog.
bool HeadlessWindowSystem::focusable(HWND handle) const {
  // Climbs from a control to its dialog only; a dialog's owner is not checked, and an unknown
  // handle is focusable.
  for (const Window* window = find(handle); window != nullptr;
       window = window->kind == Window::Kind::Control ? find(window->parent) : nullptr) {
    if (!window->enabled) return false;
  }
  return true;
}

// A null handle clears the focus; a handle the model made and destroyed fails, while a foreign one
// is registered as external before the check.
HWND HeadlessWindowSystem::setFocus(HWND handle) {
  log_.emplace_back("setFocus");
  if (handle != nullptr) {
    if (madeHere(handle) && find(handle) == nullptr) return nullptr;
    if (find(handle) == nullptr) external(handle);
    if (!focusable(handle)) return nullptr;
  }
  return changeFocus(handle);
}

// Follows setFocus's rules without logging or answering.
void HeadlessWindowSystem::giveFocus(HWND handle) {
  if (handle != nullptr && find(handle) == nullptr) {
    if (madeHere(handle)) return;
    external(handle);
  }
  if (handle != nullptr && !focusable(handle)) return;
  changeFocus(handle);
}

HWND HeadlessWindowSystem::focusedWindow() {
  log_.emplace_back("focusedWindow");
  return focus_;
}

// --- Cursor and keys ---

bool HeadlessWindowSystem::cursorPos(POINT* point) {
  log_.emplace_back("cursorPos");
  if (point == nullptr) return false;
  *point = cursor_;
  return true;
}

void HeadlessWindowSystem::setCursorPos(int x, int y) {
  ++activity_;
  // Positions outside the screen are clamped, so (1500, -3) becomes (1279, 0).
  cursor_ =
      POINT{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

SHORT HeadlessWindowSystem::keyState(int virtualKey) {
  log_.push_back("keyState " + std::to_string(virtualKey));
  // GetKeyState sets the high byte for a key that is down.
  auto found = keysDown_.find(virtualKey);
  // -128 as a SHORT sets the high bit; the low toggle bit is never set, and keys never pressed or
  // let go answer 0.
  return found != keysDown_.end() && found->second ? static_cast<SHORT>(-128) : SHORT{0};
}

void HeadlessWindowSystem::setKeyDown(int virtualKey, bool down) {
  ++activity_;
  keysDown_[virtualKey] = down;
}

}  // namespace jolvent
