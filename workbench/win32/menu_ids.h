// The main window's menu items, which its keys, its commands and a script's
// steps click, and the caption of the workbench's message boxes.
#pragma once

#include <windows.h>

namespace jolvent::workbench {

inline constexpr wchar_t kWorkbenchCaption[] = L"Jolvent workbench";

enum MenuId : UINT {
  kMenuOpen = 100,
  kMenuSave,
  kMenuExit,
  kMenuCommand,
  kMenuAttribute,
  kMenuRecording,
  kMenuJointDrop,
  kMenuRefresh,
  kMenuPlugins,
  kMenuSaveAs,
  kMenuUndo,
  kMenuRedo,
  kMenuFrameAll,
};

}  // namespace jolvent::workbench
