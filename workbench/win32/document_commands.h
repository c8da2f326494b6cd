// File > Open, Save and Save As, and closing the workbench, with the question
// before unsaved work is lost. Private to the workbench executable.
#pragma once

#include <windows.h>

#include "workbench/core/edited_document.h"
#include "workbench/win32/main_window.h"

namespace jolvent::workbench {

// The question's buttons: Save, Don't Save, Cancel.
int buttonFor(UnsavedAnswer answer);
// The question over the main window, or null.
HWND unsavedQuestionOver(HWND main);

// File > Open: the file asked for, then the question when the open document
// has unsaved changes, then the file read in its place.
void openDocument(MainWindow& window);
// File > Save writes the document's file, asking for one when it has none;
// Save As always asks. True when it was written.
bool saveDocument(MainWindow& window, bool askName);
// Whether the document may go (the workbench close, another open): at once
// without unsaved changes, or as the person answers the question.
bool mayDropWork(MainWindow& window);

}  // namespace jolvent::workbench
