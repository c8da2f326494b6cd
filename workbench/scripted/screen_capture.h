// Screenshots of the workbench with the windows over it, and beside each a
// layout file that says where a person would look in it (screen_layout.h).
#pragma once

#include <string>

#include "workbench/win32/main_window.h"

namespace jolvent::workbench {

// Writes the main window and every window of the workbench over it as
// PNG to path (ending in .png), and its layout beside it as NAME.layout.
// Throws ScriptError when a file cannot be written.
void screenshot(const MainWindow& window, const std::string& path);

}  // namespace jolvent::workbench
