// The workbench's command line:
//   jolvent_workbench [--plugin PATH] [--japanese] [--script FILE --out DIR]
//                     [--fault-sweep [--every-call|--first-calls]
//                                    [--only OPERATION[:CALL]]
//                                    [--follow-up-joint NAME] [--tick MS] [--verbose]]
#pragma once

#include <string>
#include <vector>

#include "workbench/scripted/fault_sweep.h"

namespace jolvent::workbench {

struct AppOptions {
  std::string plugin;
  bool japanese = false;
  std::string script;  // "" for a session without one
  std::string out = ".";
  bool sweep = false;
  // The sweep's own options, and the command that ran it without --only.
  SweepSettings sweepSettings;
};

// The options, or error: what is wrong with the command line, with the
// usage. plugin is the module loaded when --plugin names none.
struct ParsedOptions {
  AppOptions options;
  std::string error;
};

// arguments are argv, the program's own path first.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, std::string plugin);

}  // namespace jolvent::workbench
