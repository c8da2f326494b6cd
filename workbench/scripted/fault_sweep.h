// The workbench's host-fault sweep: a script played once counting the host
// calls the plug-in makes, then once per chosen call with that call failing,
// each time from a freshly loaded plug-in and document.
#pragma once

#include <string>
#include <vector>

#include "workbench/core/script.h"
#include "workbench/scripted/fault_sweep_plan.h"

namespace jolvent::workbench {

struct SweepSettings {
  std::string plugin;
  bool japanese = false;
  std::string outDir;
  SweepCalls calls = SweepCalls::FirstSecondLast;
  bool verbose = false;           // names each run before it starts
  unsigned stepMilliseconds = 0;  // the script's tick; 0 for the usual
  // When given, the triples of that operation only ("OPERATION"), or one
  // triple ("OPERATION:CALL").
  std::string only;
  // The command that ran the sweep, without --only: a broken triple is
  // printed as this command with the --only that runs it alone.
  std::string command;
  // The joint the follow-up poses: one the script's last document has and
  // the script leaves alone.
  std::string followUpJoint = "knee_R";
};

// Prints the number of triples run and every broken invariant on stdout;
// answers 0 when all held.
int runFaultSweep(const std::vector<ScriptStep>& script, const SweepSettings& settings);

}  // namespace jolvent::workbench
