/*
 * Turns a counting run's calls per operation into the (operation, call) runs to fail, and turns
 * what a failing run left behind into one line per broken invariant.
 */
#include "workbench/scripted/fault_sweep_plan.h"

#include "standin_host/operations.h"

namespace jolvent::workbench {

std::string SweepTriple::describe() const {
  return operation + " failing at call " + std::to_string(call);
}

std::vector<SweepTriple> sweepTriples(
    const std::map<std::string, int, std::less<>>& calls, SweepCalls which) {
  std::vector<SweepTriple> triples;
  for (const auto& [operation, count] : calls) {
    if (!standin::isKnownOperation(operation)) continue;
    for (int call = 1; call <= count; ++call) {
      // With FirstSecondLast and a count of 5, calls 1, 2 and 5 are taken; with a count of 1, call
      // 1 once.
      const bool taken =
          which == SweepCalls::Every ||
          (which == SweepCalls::First ? call == 1 : call <= 2 || call == count);
      if (taken) triples.push_back({operation, call});
    }
  }
  return triples;
}

std::vector<std::string> brokenInvariants(const SweepOutcome& outcome) {
  std::vector<std::string> broken;
  // A thrown count of 0 (not reached) breaks nothing; only more than one throw does.
  if (outcome.thrown > 1)
    broken.push_back("the injected failure was thrown " + std::to_string(outcome.thrown) +
                     " times, not once");
  if (!outcome.hostProblems.empty())
    broken.push_back("the host was left with: " + outcome.hostProblems);
  if (!outcome.followUpPassed) broken.push_back("the follow-up session failed a step");
  // Checked only after a passing follow-up, so a failed follow-up yields one line, not two.
  if (outcome.followUpPassed && !outcome.jointTurned)
    broken.push_back(
        "the follow-up's slider drag and typed value left the joint as it was");
  return broken;
}

}  // namespace jolvent::workbench
