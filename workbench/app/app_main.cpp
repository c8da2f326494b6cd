// The workbench: a session over the plug-in in its main window, with a
// script played in it or a fault sweep, as the command line asks
// (app_options.h).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "workbench/app/app_options.h"
#include "workbench/core/dialog_template.h"
#include "workbench/core/session.h"
#include "workbench/scripted/fault_sweep.h"
#include "workbench/scripted/script_player.h"
#include "workbench/win32/leftovers.h"
#include "workbench/win32/win32_text.h"
#include "workbench/win32/workbench_window.h"

namespace {

std::string besideExe(const char* name) {
  // Its own path, however deep the folder (MAX_PATH would cut it short), in
  // the ANSI code page as the command line's paths and the loader take them.
  std::wstring path(jolvent::workbench::kLongestPath + 1, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  const std::string folder = jolvent::workbench::narrow(path, CP_ACP);
  const std::size_t slash = folder.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) +
         name;
}

BOOL CALLBACK addDialog(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR controls) {
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes != nullptr)
    jolvent::workbench::addTemplateControls(
        static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found),
        *reinterpret_cast<jolvent::workbench::DialogControls*>(controls));
  return TRUE;
}

// The controls of the plug-in's dialogs, read from its resources without
// running it; empty when it has none or cannot be read.
jolvent::workbench::DialogControls panelControlsOf(const std::string& plugin) {
  jolvent::workbench::DialogControls controls;
  HMODULE module = LoadLibraryExA(
      plugin.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return controls;
  // RT_DIALOG, as the W functions name it.
  EnumResourceNamesW(module, MAKEINTRESOURCEW(5), addDialog,
                     reinterpret_cast<LONG_PTR>(&controls));
  FreeLibrary(module);
  return controls;
}

// Scripts run unattended: their complaints go to stderr only.
bool quiet = false;

void complain(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!quiet)
    MessageBoxW(nullptr, wide.c_str(), L"Jolvent workbench", MB_OK | MB_ICONERROR);
}

// The longest period of a timer the session may have set: the panel's
// AutoShade check, a tenth of a second, with room for a late tick.
constexpr unsigned kLongestTimerMilliseconds = 250;

bool leftNothing() {
  bool nothing = true;
  for (const std::string& window : jolvent::workbench::windowsLeft()) {
    std::fprintf(stderr, "the session left a window: %s\n", window.c_str());
    nothing = false;
  }
  if (jolvent::workbench::timerStillTicks(kLongestTimerMilliseconds)) {
    std::fprintf(stderr, "the session left a timer ticking\n");
    nothing = false;
  }
  return nothing;
}

// The script's steps, checked against the panel's controls when the plug-in
// has them; false, complained, when it cannot be read or is wrong.
bool readScript(const jolvent::workbench::AppOptions& options,
                std::vector<jolvent::workbench::ScriptStep>& steps) {
  std::ifstream file(options.script, std::ios::binary);
  if (!file) {
    complain("Cannot read the script " + options.script);
    return false;
  }
  const std::string text(std::istreambuf_iterator<char>(file), {});
  quiet = true;
  try {
    const jolvent::workbench::DialogControls controls = panelControlsOf(options.plugin);
    steps = jolvent::workbench::parseScript(text, controls.empty() ? nullptr : &controls);
    return true;
  } catch (const jolvent::workbench::ScriptError& error) {
    complain(options.script + ": " + error.what());
    return false;
  }
}

// The main window over a session of the plug-in until it closes, with the
// script played in it when there is one; answers the exit status.
int runSession(const jolvent::workbench::AppOptions& options,
               const std::vector<jolvent::workbench::ScriptStep>& steps) {
  const bool scripted = !options.script.empty();
  int status = 0;
  {
    jolvent::workbench::Session session(options.plugin, options.japanese);
    jolvent::workbench::WorkbenchWindow window(session);
    // A plug-in that fails as the scene opens makes its panel at the next
    // opening (File > Open); the workbench is told and goes on.
    if (const std::string failed = session.start(); !failed.empty()) complain(failed);
    window.show();
    if (scripted) {
      jolvent::workbench::ScriptPlayer player(window.access(), steps, options.out);
      player.start();
      status = player.result(window.run());
    } else {
      status = window.run();
    }
  }
  // With the window, the panel and the module gone, nothing of the session
  // may be left in the process: a script fails on a window or a timer.
  if (scripted && !leftNothing()) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const jolvent::workbench::ParsedOptions parsed = jolvent::workbench::parseOptions(
      std::vector<std::string>(argv, argv + argc), besideExe("Jolvent10.dll"));
  if (!parsed.error.empty()) {
    complain(parsed.error);
    return 2;
  }
  const jolvent::workbench::AppOptions& options = parsed.options;
  std::vector<jolvent::workbench::ScriptStep> steps;
  if (!options.script.empty() && !readScript(options, steps)) return 2;
  try {
    if (!options.sweep) return runSession(options, steps);
    jolvent::workbench::SweepSettings settings = options.sweepSettings;
    settings.plugin = options.plugin;
    settings.japanese = options.japanese;
    settings.outDir = options.out;
    return jolvent::workbench::runFaultSweep(steps, settings);
  } catch (const jolvent::standin::PluginLoadError& error) {
    const DWORD attributes = GetFileAttributesA(options.plugin.c_str());
    complain(jolvent::workbench::explainLoadFailure(
        options.plugin, attributes != INVALID_FILE_ATTRIBUTES, error.what()));
    return 1;
  }
}
