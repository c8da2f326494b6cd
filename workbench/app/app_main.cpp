// jolvent_workbench [--plugin PATH] [--japanese] [--script FILE --out DIR]
//                   [--fault-sweep [--every-call|--first-calls] [--only OPERATION]
//                                  [--follow-up-joint NAME] [--tick MS] [--verbose]]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "workbench/app/fault_sweep.h"
#include "workbench/app/leftovers.h"
#include "workbench/app/session.h"
#include "workbench/app/workbench_window.h"

namespace {

std::string besideExe(const char* name) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  const std::size_t slash = folder.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) +
         name;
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
  for (int i = 1; i < argc; ++i) {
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
      sweepSettings.onlyOperation = argv[++i];
    } else if (argument == "--follow-up-joint" && i + 1 < argc) {
      sweepSettings.followUpJoint = argv[++i];
    } else if (argument == "--tick" && i + 1 < argc) {
      sweepSettings.stepMilliseconds =
          static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (argument == "--verbose") {
      sweepSettings.verbose = true;
    } else {
      complain(
          "Unknown argument " + argument +
          "; usage: jolvent_workbench [--plugin PATH] [--japanese] [--script FILE "
          "--out DIR] [--fault-sweep [--every-call|--first-calls] [--only OPERATION] "
          "[--follow-up-joint NAME] [--tick MS] [--verbose]]");
      return 2;
    }
  }
  if (sweep && script.empty()) {
    complain("--fault-sweep plays a script: name it with --script");
    return 2;
  }
  std::string text;
  if (!script.empty()) {
    std::ifstream file(script, std::ios::binary);
    if (!file) {
      complain("Cannot read the script " + script);
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(file), {});
    quiet = true;
    try {
      jolvent::workbench::parseScript(text);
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
      return jolvent::workbench::runFaultSweep(jolvent::workbench::parseScript(text),
                                               sweepSettings);
    }
    int status = 0;
    {
      jolvent::workbench::Session session(plugin, japanese);
      jolvent::workbench::WorkbenchWindow window(session);
      // A plug-in that fails as the scene opens makes its panel at the next
      // opening (File > Open); the workbench is told and goes on.
      if (const std::string failed = session.start(); !failed.empty()) complain(failed);
      window.show();
      if (!script.empty()) window.playScript(jolvent::workbench::parseScript(text), out);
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
