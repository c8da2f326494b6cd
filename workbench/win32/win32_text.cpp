/*
 * Converts between UTF-8 and UTF-16, or another code page, with Win32's two-pass conversion: the
 * first call measures and the second fills a string of exactly that length. It also reads the text
 * of windows and list-view cells.
 */
#include "workbench/win32/win32_text.h"

#include <commctrl.h>

namespace jolvent::workbench {

std::wstring wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  // Empty input makes this call return 0, so the result is an empty string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string utf8(const std::wstring& wide) {
  return narrow(wide, CP_UTF8);
}

std::string narrow(const std::wstring& wide, UINT codePage) {
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr,
                      nullptr);
  return text;
}

std::wstring windowText(HWND window) {
  // The +1 leaves room for the terminating NUL. The resize then keeps only the characters actually
  // copied, which drops the NUL.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring listViewCell(HWND list, int row, int column) {
  wchar_t cell[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = cell;
  // Text longer than 255 characters comes back cut to fit this buffer.
  item.cchTextMax = sizeof cell / sizeof cell[0];
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return cell;
}

}  // namespace jolvent::workbench
