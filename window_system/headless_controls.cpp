// The controls' own models: what a trackbar, an edit box, a button and a
// static answer, and the notifications each sends its dialog.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "window_system/headless_window_system.h"
#include "window_system/trackbar.h"

namespace jolvent {

namespace {
bool sameClass(const std::string& name, const char* other) {
  const std::size_t length = std::strlen(other);
  if (name.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(other[i]))) {
      return false;
    }
  }
  return true;
}

// Check boxes and radio buttons keep a check state; push buttons do not.
bool checkable(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case 0x2:  // BS_CHECKBOX
    case 0x3:  // BS_AUTOCHECKBOX
    case 0x4:  // BS_RADIOBUTTON
    case 0x5:  // BS_3STATE
    case 0x6:  // BS_AUTO3STATE
    case 0x9:  // BS_AUTORADIOBUTTON
      return true;
    default:
      return false;
  }
}

// A position held inside the range, as the trackbar holds it.
void clampPosition(HeadlessWindowSystem::Trackbar& trackbar) {
  trackbar.position = std::clamp(trackbar.position, trackbar.minimum,
                                 std::max(trackbar.minimum, trackbar.maximum));
}

// Until a page size is asked for, it follows the range: a fifth of it.
void rangeChanged(HeadlessWindowSystem::Trackbar& trackbar) {
  clampPosition(trackbar);
  if (trackbar.pageSizeSet) return;
  trackbar.pageSize = (trackbar.maximum - trackbar.minimum) / 5;
  if (trackbar.pageSize == 0) trackbar.pageSize = 1;
}

// Each of a trackbar's messages below answers what the trackbar answers, or
// nothing for a message of another group.
using Answer = std::optional<LRESULT>;

int lowNumber(LPARAM lParam) {
  return static_cast<int>(static_cast<LONG>(lParam));
}

// The range and the position in it.
Answer rangeMessage(HeadlessWindowSystem::Trackbar& trackbar, UINT message,
                    LPARAM lParam) {
  switch (message) {
    case TBM_GETPOS:
      return trackbar.position;
    case TBM_GETRANGEMIN:
      return trackbar.minimum;
    case TBM_GETRANGEMAX:
      return trackbar.maximum;
    case TBM_SETRANGE:
      trackbar.minimum = trackbarRangeMinimum(lParam);
      trackbar.maximum = trackbarRangeMaximum(lParam);
      break;
    case TBM_SETRANGEMIN:
      trackbar.minimum = lowNumber(lParam);
      break;
    case TBM_SETRANGEMAX:
      trackbar.maximum = lowNumber(lParam);
      break;
    case TBM_SETPOS:
      trackbar.position = lowNumber(lParam);
      clampPosition(trackbar);
      return 0;
    default:
      return std::nullopt;
  }
  rangeChanged(trackbar);
  return 0;
}

// The selected part of the range, kept only by a trackbar made to show one.
Answer selectionMessage(HeadlessWindowSystem::Trackbar& trackbar, bool selection,
                        UINT message, LPARAM lParam) {
  switch (message) {
    case TBM_SETSEL:
      if (!selection) return 0;
      trackbar.selectionStart = std::max(trackbarRangeMinimum(lParam), trackbar.minimum);
      trackbar.selectionEnd = std::min(trackbarRangeMaximum(lParam), trackbar.maximum);
      return 0;
    case TBM_SETSELSTART:
      if (selection)
        trackbar.selectionStart = std::max(lowNumber(lParam), trackbar.minimum);
      return 0;
    case TBM_SETSELEND:
      if (selection)
        trackbar.selectionEnd = std::min(lowNumber(lParam), trackbar.maximum);
      return 0;
    case TBM_GETSELSTART:
      return trackbar.selectionStart;
    case TBM_GETSELEND:
      return trackbar.selectionEnd;
    default:
      return std::nullopt;
  }
}

// The tic marks, set within the range.
Answer ticMessage(HeadlessWindowSystem::Trackbar& trackbar, bool noTicks, UINT message,
                  WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_SETTIC: {
      const int tic = lowNumber(lParam);
      if (tic < trackbar.minimum || tic > trackbar.maximum) return 0;
      trackbar.tics.push_back(tic);
      return 1;
    }
    case TBM_CLEARTICS:
      trackbar.tics.clear();
      return 0;
    case TBM_GETTIC: {
      // The tics set, the ends not among them, in the order Wine's trackbar
      // keeps them: ascending as unsigned numbers, so negative ones come
      // last. -1 past the last.
      std::vector<int> tics = trackbar.tics;
      std::sort(tics.begin(), tics.end(), [](int a, int b) {
        return static_cast<unsigned>(a) < static_cast<unsigned>(b);
      });
      return wParam < tics.size() ? tics[wParam] : -1;
    }
    case TBM_GETNUMTICS:
      // The two ends count as tics.
      if (noTicks) return 0;
      return static_cast<LRESULT>(trackbar.tics.size() + 2);
    default:
      return std::nullopt;
  }
}

// How far a page and a line step the thumb.
Answer stepSizeMessage(HeadlessWindowSystem::Trackbar& trackbar, UINT message,
                       LPARAM lParam) {
  switch (message) {
    case TBM_SETPAGESIZE: {
      const int previous = trackbar.pageSize;
      trackbar.pageSizeSet = lowNumber(lParam) != -1;
      trackbar.pageSize = trackbar.pageSizeSet ? lowNumber(lParam) : 20;
      return previous;
    }
    case TBM_GETPAGESIZE:
      return trackbar.pageSize;
    case TBM_SETLINESIZE: {
      const int previous = trackbar.lineSize;
      trackbar.lineSize = lowNumber(lParam);
      return previous;
    }
    case TBM_GETLINESIZE:
      return trackbar.lineSize;
    default:
      return std::nullopt;
  }
}

// Moves the thumb as the key steps it, held in the range, and answers the
// scroll code the step reports; -1 for a key that steps nothing.
int keyStep(HeadlessWindowSystem::Trackbar& trackbar, int key) {
  int code = -1;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      trackbar.position -= trackbar.lineSize;
      code = TB_LINEUP;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      trackbar.position += trackbar.lineSize;
      code = TB_LINEDOWN;
      break;
    case VK_PRIOR:
      trackbar.position -= trackbar.pageSize;
      code = TB_PAGEUP;
      break;
    case VK_NEXT:
      trackbar.position += trackbar.pageSize;
      code = TB_PAGEDOWN;
      break;
    case VK_HOME:
      trackbar.position = trackbar.minimum;
      code = TB_TOP;
      break;
    case VK_END:
      trackbar.position = trackbar.maximum;
      code = TB_BOTTOM;
      break;
    default:
      return -1;
  }
  clampPosition(trackbar);
  return code;
}

// A key that steps the thumb ends its tracking when let go.
bool steppingKey(int key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}
}  // namespace

LRESULT HeadlessWindowSystem::controlMessage(HWND control, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  const Window* window = find(control);
  if (window == nullptr) return 0;
  ++activity_;
  if (sameClass(window->className, "msctls_trackbar32")) {
    return trackbarMessage(control, message, wParam, lParam);
  }
  if (sameClass(window->className, "Edit")) {
    return editMessage(control, message, wParam, lParam);
  }
  if (sameClass(window->className, "Button")) {
    return buttonMessage(control, message, wParam, lParam);
  }
  return textMessage(control, message, wParam, lParam);
}

LRESULT HeadlessWindowSystem::textMessage(HWND handle, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  Window* window = find(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      window->text = text == nullptr ? "" : text;
      return 1;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::size_t copied = std::min<std::size_t>(window->text.size(), wParam - 1);
      std::memcpy(buffer, window->text.data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    default:
      return 0;
  }
}

void HeadlessWindowSystem::notifyParent(HWND control, int code) {
  const Window* window = find(control);
  if (window == nullptr) return;
  callProc(window->parent, WM_COMMAND,
           MAKEWPARAM(static_cast<unsigned>(window->id), static_cast<unsigned>(code)),
           reinterpret_cast<LPARAM>(control));
}

LRESULT HeadlessWindowSystem::editMessage(HWND control, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      // A single-line box notifies whether or not the text changed, and
      // whether or not it has the focus; the limit is for typing only.
      textMessage(control, message, wParam, lParam);
      notifyParent(control, EN_UPDATE);
      notifyParent(control, EN_CHANGE);
      return 1;
    case EM_LIMITTEXT:
      find(control)->textLimit =
          wParam == 0 ? 0x7FFFFFFEU : static_cast<unsigned>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(find(control)->textLimit);
    default:
      return textMessage(control, message, wParam, lParam);
  }
}

LRESULT HeadlessWindowSystem::buttonMessage(HWND control, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  Window& button = *find(control);
  switch (message) {
    case BM_SETCHECK:
      if (checkable(button.style)) button.check = static_cast<LRESULT>(wParam);
      return 0;
    case BM_GETCHECK:
      return checkable(button.style) ? button.check : BST_UNCHECKED;
    case BM_CLICK: {
      // A click is the mouse pressed on the button, which takes the focus
      // unless the button is disabled, and released on it: the button clicks
      // all the same, as Win32's does for the program that asks.
      if (focusable(control)) changeFocus(control);
      Window* released = find(control);
      if (released == nullptr) return 0;
      if ((released->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        released->check = released->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      }
      notifyParent(control, BN_CLICKED);
      return 0;
    }
    default:
      return textMessage(control, message, wParam, lParam);
  }
}

void HeadlessWindowSystem::trackbarNotify(HWND control, int code) {
  const Window* window = find(control);
  if (window == nullptr) return;
  callProc(window->parent, WM_HSCROLL, static_cast<WPARAM>(code),
           reinterpret_cast<LPARAM>(control));
}

LRESULT HeadlessWindowSystem::trackbarMessage(HWND control, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  Window& window = *find(control);
  Trackbar& trackbar = window.trackbar;
  if (const std::optional<LRESULT> answer = rangeMessage(trackbar, message, lParam))
    return *answer;
  const bool selection = (window.style & TBS_ENABLESELRANGE) != 0;
  if (const std::optional<LRESULT> answer =
          selectionMessage(trackbar, selection, message, lParam))
    return *answer;
  const bool noTicks = (window.style & TBS_NOTICKS) != 0;
  if (const std::optional<LRESULT> answer =
          ticMessage(trackbar, noTicks, message, wParam, lParam))
    return *answer;
  if (const std::optional<LRESULT> answer = stepSizeMessage(trackbar, message, lParam))
    return *answer;
  if (message == WM_KEYDOWN) {
    // At the end of the range the key does nothing.
    const int before = trackbar.position;
    const int code = keyStep(trackbar, static_cast<int>(wParam));
    if (code >= 0 && trackbar.position != before) trackbarNotify(control, code);
    return 0;
  }
  if (message == WM_KEYUP) {
    if (steppingKey(static_cast<int>(wParam))) trackbarNotify(control, TB_ENDTRACK);
    return 0;
  }
  return textMessage(control, message, wParam, lParam);
}

}  // namespace jolvent
