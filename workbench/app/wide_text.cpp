/*
 * Converts between UTF-8 and UTF-16 with the Windows conversions: one call to size the result, a
 * second to fill it.
 */
#include "workbench/app/wide_text.h"

#include <windows.h>

namespace jolvent::workbench {

std::wstring wide(const std::string& utf8) {
  // The explicit length keeps embedded NULs and adds no terminator; an empty input gives length 0
  // and an empty result.
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr,
                      nullptr);
  return text;
}

}  // namespace jolvent::workbench
