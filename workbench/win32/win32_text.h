// Text between UTF-8 and the wide text of the Win32 functions, and the texts
// windows hold.
#pragma once

#include <windows.h>

#include <string>

namespace jolvent::workbench {

// The longest path the W functions take, in UTF-16 units without the NUL.
inline constexpr std::size_t kLongestPath = 32767;

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);
// The wide text in a code page of the narrow functions (CP_ACP, say).
std::string narrow(const std::wstring& wide, UINT codePage);

// A window's text: a control's, a window's caption.
std::wstring windowText(HWND window);
// The text in a list view's cell.
std::wstring listViewCell(HWND list, int row, int column);

}  // namespace jolvent::workbench
