// File > Open, Save and Save As, and closing the workbench, with the question
// before unsaved work is lost. Private to the workbench executable.
#pragma once

#include <windows.h>

#include "workbench/core/edited_document.h"
#include "workbench/win32/window_state.h"

namespace jolvent::workbench {

// The question's buttons: Save, Don't Save, Cancel.
int buttonFor(UnsavedAnswer answer);
// The question over the main window, or null.
HWND unsavedQuestionOver(HWND main);

// File > Open: the file asked for, then the question when the open document
// has unsaved changes, then the file read in its place.
void openDocument(WorkbenchWindow::State& state);
// File > Save writes the document's file, asking for one when it has none;
// Save As always asks. True when it was written.
bool saveDocument(WorkbenchWindow::State& state, bool askName);
// Whether the workbench may close: at once without unsaved changes, after a
// script's last step, or as the person answers the question.
bool mayClose(WorkbenchWindow::State& state);

}  // namespace jolvent::workbench
