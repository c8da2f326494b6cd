/*
 * Turns clicks, drags and key presses into SendInput batches. Each mouse record is placed in
 * absolute coordinates scaled to the primary screen. Helpers that send several records send them
 * in one call, so that no other input comes between them. dragAt clamps its end through dragEnd,
 * while pressAt, moveTo and releaseAt let a caller spread one drag over several calls.
 */
#include "workbench/scripted/synthetic_input.h"

#include <algorithm>
#include <vector>

#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

INPUT keyInput(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = flags;
  return input;
}

INPUT mouseAt(POINT screen, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input runs from 0 to 65535 across the primary screen: on a screen 1920 pixels wide, x
  // 0 gives 0 and x 1919 gives 65535.
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  // The move flag is always set, so that a button flag acts at this point and not wherever the
  // pointer was.
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

void send(std::vector<INPUT>& inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void clickAt(POINT screen) {
  INPUT inputs[] = {mouseAt(screen, 0), mouseAt(screen, MOUSEEVENTF_LEFTDOWN),
                    mouseAt(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
}

// Under Wine without a window manager, a button released where no window of
// the application is gets lost, and the trackbar keeps the mouse captured; so
// a drag ends over the main window, dragged past a channel's end or not.
POINT dragEnd(POINT from, int dx, const RECT& within) {
  // With within from 0 to 800, a drag from x 700 by 300 ends at 798, one pixel inside the right
  // edge.
  return {std::clamp(from.x + dx, within.left + 1, within.right - 2), from.y};
}

void dragAt(POINT from, int dx, const RECT& within) {
  // The steps and the release below use the clamped distance, not the one asked for.
  dx = dragEnd(from, dx, within).x - from.x;
  std::vector<INPUT> inputs{mouseAt(from, 0), mouseAt(from, MOUSEEVENTF_LEFTDOWN)};
  constexpr int kMoves = 4;
  // Moves in quarters while the button is held; with dx 100 they go to 25, 50, 75 and 100 pixels.
  for (int i = 1; i <= kMoves; ++i)
    inputs.push_back(mouseAt({from.x + dx * i / kMoves, from.y}, 0));
  inputs.push_back(mouseAt({from.x + dx, from.y}, MOUSEEVENTF_LEFTUP));
  send(inputs);
}

void pressAt(POINT screen) {
  INPUT inputs[] = {mouseAt(screen, 0), mouseAt(screen, MOUSEEVENTF_LEFTDOWN)};
  SendInput(2, inputs, sizeof(INPUT));
}

void moveTo(POINT screen) {
  INPUT input = mouseAt(screen, 0);
  SendInput(1, &input, sizeof(INPUT));
}

void releaseAt(POINT screen) {
  INPUT input = mouseAt(screen, MOUSEEVENTF_LEFTUP);
  SendInput(1, &input, sizeof(INPUT));
}

void ctrlDragAt(POINT from, int dx) {
  std::vector<INPUT> inputs;
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = VK_CONTROL;
  inputs.push_back(key);
  inputs.push_back(mouseAt(from, 0));
  inputs.push_back(mouseAt(from, MOUSEEVENTF_LEFTDOWN));
  inputs.push_back(mouseAt({from.x + dx, from.y}, 0));
  inputs.push_back(mouseAt({from.x + dx, from.y}, MOUSEEVENTF_LEFTUP));
  // The same record, now with the key-up flag, releases Ctrl after the button is released.
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  inputs.push_back(key);
  send(inputs);
}

void typeInto(HWND box, const std::string& text) {
  SetFocus(box);
  // Selects the box's whole text, so the typed characters replace it.
  SendMessageW(box, EM_SETSEL, 0, -1);
  std::vector<INPUT> inputs;
  for (wchar_t c : wide(text))
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE, wScan carries the character itself and wVk stays zero.
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(input);
    }
  send(inputs);
}

void pressKey(WORD key, int times) {
  std::vector<INPUT> inputs;
  // A count of zero or less builds an empty batch.
  for (int press = 0; press < times; ++press)
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}})
      inputs.push_back(keyInput(key, up));
  send(inputs);
}

void pressChord(WORD modifier, WORD key) {
  std::vector<INPUT> inputs{keyInput(modifier, 0), keyInput(key, 0),
                            keyInput(key, KEYEVENTF_KEYUP),
                            keyInput(modifier, KEYEVENTF_KEYUP)};
  send(inputs);
}

}  // namespace jolvent::workbench
