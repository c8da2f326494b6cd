// Where a person would look in a screenshot of the workbench, as text:
//   slider ID ROW LEFT RIGHT MIN MAX VALUE THUMB
//                                            a panel slider's channel, its
//                                            range, its box's number and
//                                            its thumb's width
//   joint NAME X Y                           the selected joint
//   viewport LEFT TOP RIGHT BOTTOM           the viewport's picture
//   meshes N                                 how many meshes it draws
//   codepage N                               the ANSI code page
//   text WHERE MISSING WIDTH ROOM FACE       a text on the screen: the face
//       it is drawn in, how many of its characters the face has no glyph
//       for, its width to the end of its ink and the room its control
//       gives it (-1: not bounded)
//   label WHERE LEFT TOP RIGHT BOTTOM        where that text's label lies,
//                                            when no window lies over it
#pragma once

#include <windows.h>

#include <string>

#include "workbench/win32/main_window.h"

namespace jolvent::workbench {

// Writes the layout of the screen's area (the screenshot's, on the screen;
// positions are written from its corner) to path. Throws ScriptError when
// the file cannot be written.
void writeLayout(const MainWindow& window, const RECT& area, const std::string& path);

}  // namespace jolvent::workbench
