// Registering the workbench's own window classes. Private to the workbench
// executable.
#pragma once

#include <windows.h>

namespace jolvent::workbench {

// Registers a class of this program with the arrow cursor and background
// (null: the window paints all of itself). Registering again fails
// harmlessly: each window made of the class registers it first.
inline void registerWindowClass(const wchar_t* name, WNDPROC procedure,
                                HBRUSH background) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = procedure;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.hbrBackground = background;
  cls.lpszClassName = name;
  RegisterClassExW(&cls);
}

// The dialog face colour, for a window that looks like a dialog.
inline HBRUSH dialogFaceBrush() {
  return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

}  // namespace jolvent::workbench
