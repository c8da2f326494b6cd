// jolvent_workbench [--plugin PATH] [--japanese] [--script FILE --out DIR]
//                   [--fault-sweep [--every-call|--first-calls] [--only OPERATION[:CALL]]
//                                  [--follow-up-joint NAME] [--tick MS] [--verbose]]
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "workbench/core/dialog_template.h"
#include "workbench/core/session.h"
#include "workbench/scripted/fault_sweep.h"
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

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = besideExe("Jolvent10.dll");
  bool japanese = false;
  std::string script;
  std::string out = ".";
  bool sweep = false;
  jolvent::workbench::SweepSettings sweepSettings;
  std::string command = argv[0];
  for (int i = 1; i < argc; ++i) {
    const int first = i;
    const std::string argument = argv[i];
    if (argument == "--plugin" && i + 1 < argc) {
      plugin = argv[++i];
    } else if (argument == "--script" && i + 1 < argc) {
      script = argv[++i];
    } else if (argument == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (argument == "--japanese") {
      japanese = true;
    } else if (argument == "--fault-sweep") {
      sweep = true;
    } else if (argument == "--every-call") {
      sweepSettings.calls = jolvent::workbench::SweepCalls::Every;
    } else if (argument == "--first-calls") {
      sweepSettings.calls = jolvent::workbench::SweepCalls::First;
    } else if (argument == "--only" && i + 1 < argc) {
      sweepSettings.only = argv[++i];
      continue;  // not part of the command a broken triple is printed with
    } else if (argument == "--follow-up-joint" && i + 1 < argc) {
      sweepSettings.followUpJoint = argv[++i];
    } else if (argument == "--tick" && i + 1 < argc) {
      sweepSettings.stepMilliseconds =
          static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (argument == "--verbose") {
      sweepSettings.verbose = true;
    } else {
      complain("Unknown argument " + argument +
               "; usage: jolvent_workbench [--plugin PATH] [--japanese] [--script FILE "
               "--out DIR] [--fault-sweep [--every-call|--first-calls] [--only "
               "OPERATION[:CALL]] "
               "[--follow-up-joint NAME] [--tick MS] [--verbose]]");
      return 2;
    }
    for (int k = first; k <= i; ++k) command += std::string(" ") + argv[k];
  }
  sweepSettings.command = command;
  if (sweep && script.empty()) {
    complain("--fault-sweep plays a script: name it with --script");
    return 2;
  }
  std::string text;
  std::vector<jolvent::workbench::ScriptStep> steps;
  if (!script.empty()) {
    std::ifstream file(script, std::ios::binary);
    if (!file) {
      complain("Cannot read the script " + script);
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(file), {});
    quiet = true;
    try {
      // Checked against the panel's controls when the plug-in has them.
      const jolvent::workbench::DialogControls controls = panelControlsOf(plugin);
      steps =
          jolvent::workbench::parseScript(text, controls.empty() ? nullptr : &controls);
    } catch (const jolvent::workbench::ScriptError& error) {
      complain(script + ": " + error.what());
      return 2;
    }
  }
  try {
    if (sweep) {
      sweepSettings.plugin = plugin;
      sweepSettings.japanese = japanese;
      sweepSettings.outDir = out;
      return jolvent::workbench::runFaultSweep(steps, sweepSettings);
    }
    int status = 0;
    {
      jolvent::workbench::Session session(plugin, japanese);
      jolvent::workbench::WorkbenchWindow window(session);
      // A plug-in that fails as the scene opens makes its panel at the next
      // opening (File > Open); the workbench is told and goes on.
      if (const std::string failed = session.start(); !failed.empty()) complain(failed);
      window.show();
      if (!script.empty()) window.playScript(steps, out);
      status = window.run();
    }
    // With the window, the panel and the module gone, nothing of the session
    // may be left in the process: a script fails on a window or a timer.
    if (!script.empty() && !leftNothing()) status = 1;
    return status;
  } catch (const jolvent::standin::PluginLoadError& error) {
    const DWORD attributes = GetFileAttributesA(plugin.c_str());
    complain(jolvent::workbench::explainLoadFailure(
        plugin, attributes != INVALID_FILE_ATTRIBUTES, error.what()));
    return 1;
  }
}
