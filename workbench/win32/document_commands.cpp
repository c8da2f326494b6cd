#include "workbench/win32/document_commands.h"

#include <commdlg.h>

#include <string>

#include "platform/scope_exit.h"
#include "workbench/core/session.h"
#include "workbench/win32/edit_commands.h"
#include "workbench/win32/menu_ids.h"
#include "workbench/win32/owned_windows.h"
#include "workbench/win32/win32_text.h"

namespace jolvent::workbench {

namespace {

// The message box's Yes and No, named for what they do as editors name them.
constexpr int kSaveButton = IDYES;
constexpr int kDiscardButton = IDNO;
constexpr wchar_t kSaveText[] = L"&Save";
constexpr wchar_t kDiscardText[] = L"Do&n't Save";

HHOOK questionHook = nullptr;

LRESULT CALLBACK nameTheButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    // Its controls are there once it is activated.
    HWND box = reinterpret_cast<HWND>(wParam);
    if (GetDlgItem(box, kSaveButton) != nullptr &&
        GetDlgItem(box, kDiscardButton) != nullptr) {
      SetDlgItemTextW(box, kSaveButton, kSaveText);
      SetDlgItemTextW(box, kDiscardButton, kDiscardText);
    }
  }
  return CallNextHookEx(questionHook, code, wParam, lParam);
}

UnsavedAnswer askToSave(HWND owner, const std::string& name) {
  questionHook = SetWindowsHookExW(WH_CBT, nameTheButtons, nullptr, GetCurrentThreadId());
  const ScopeExit unhook([] {
    if (questionHook != nullptr) UnhookWindowsHookEx(questionHook);
    questionHook = nullptr;
  });
  const std::wstring text = wide("Do you want to save the changes to " + name + "?");
  switch (MessageBoxW(owner, text.c_str(), kWorkbenchCaption,
                      MB_YESNOCANCEL | MB_ICONWARNING)) {
    case kSaveButton:
      return UnsavedAnswer::save;
    case kDiscardButton:
      return UnsavedAnswer::discard;
    default:
      return UnsavedAnswer::cancel;
  }
}

// The path the person picks in the system's file dialog, or "" when cancelled.
std::string askForDocument(HWND owner, bool open) {
  // Room for the longest path the system takes, not MAX_PATH's 260.
  std::wstring file(kLongestPath + 1, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"glTF 2.0 (*.gltf, *.glb)\0*.gltf;*.glb\0";
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = L"gltf";
  // The process's folder stays, so relative paths keep their meaning.
  dialog.Flags = OFN_NOCHANGEDIR | (open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST
                                         : OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  const BOOL chosen = open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (chosen == FALSE) return {};
  file.resize(file.find(L'\0'));
  return utf8(file);
}

// What a file action did, told to whoever plays a script first and in a
// message box when there is anything to tell: the script answers the box.
void report(MainWindow& window, const DocumentResult& result) {
  if (WindowWatcher* watcher = window.watcher()) watcher->documentDone(result);
  std::string message = result.error;
  for (const std::string& warning : result.warnings) message += "\n" + warning;
  if (!message.empty())
    MessageBoxW(window.handles().main, wide(message).c_str(), kWorkbenchCaption,
                MB_OK | (result.error.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
}

}  // namespace

int buttonFor(UnsavedAnswer answer) {
  switch (answer) {
    case UnsavedAnswer::save:
      return kSaveButton;
    case UnsavedAnswer::discard:
      return kDiscardButton;
    case UnsavedAnswer::cancel:
      break;
  }
  return IDCANCEL;
}

HWND unsavedQuestionOver(HWND main) {
  for (HWND window : ownedWindows(main))
    if (GetDlgItem(window, kSaveButton) != nullptr &&
        GetDlgItem(window, kDiscardButton) != nullptr &&
        GetDlgItem(window, IDCANCEL) != nullptr)
      return window;
  return nullptr;
}

bool mayDropWork(MainWindow& window) {
  DocumentEdits& edits = window.edits();
  edits.settle(true);
  return mayDropDocument(
      edits.document().modified(),
      [&] { return askToSave(window.handles().main, edits.document().name()); },
      [&window] { return saveDocument(window, false); });
}

void openDocument(MainWindow& window) {
  const std::string path = askForDocument(window.handles().main, true);
  if (path.empty() || !mayDropWork(window)) return;
  const DocumentResult result = window.session().open(path);
  // The document is the file's from here, also when the message box below is
  // still up.
  if (result.error.empty()) {
    window.edits().document().opened(path);
    // A document made elsewhere is in units of its own: the camera frames it.
    window.frameAll();
  }
  window.markChanged();
  report(window, result);
}

bool saveDocument(MainWindow& window, bool askName) {
  DocumentEdits& edits = window.edits();
  edits.settle(true);
  std::string path = edits.document().path();
  if (askName || path.empty()) path = askForDocument(window.handles().main, false);
  if (path.empty()) return false;
  const DocumentResult result = window.session().save(path);
  if (result.error.empty()) edits.document().saved(path);
  window.markChanged();
  report(window, result);
  return result.error.empty();
}

}  // namespace jolvent::workbench
