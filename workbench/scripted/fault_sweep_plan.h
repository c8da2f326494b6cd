// Which host calls a fault sweep fails, and what it found after each run.
// A scripted run under Wine takes seconds, so a sweep may take each
// operation's first, second and last calls only: the first meets the path
// cold, the second after it has run once, the last as the session ends.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jolvent::workbench {

struct SweepTriple {
  std::string operation;
  int call = 0;  // from 1

  std::string describe() const;
};

// Every call; each operation's first, second and last; or its first only,
// where one run per operation is all the time allows.
enum class SweepCalls { Every, FirstSecondLast, First };

// The runs to make from the calls per operation a counting run made; names
// that are no host operation (IUnknown's) are left out.
std::vector<SweepTriple> sweepTriples(
    const std::map<std::string, int, std::less<>>& calls, SweepCalls which);

// What one failing run left behind.
struct SweepOutcome {
  // Injected failures thrown: 0 when the run made fewer calls than the
  // counting one (the panel's own messages vary with timing), which is noted
  // but breaks nothing.
  int thrown = 0;
  std::string hostProblems;     // the stand-in host's, once the plug-in is gone
  bool startFailed = false;     // the document's opening notice failed
  bool scriptPassed = false;    // set aside when a call was made to fail
  bool followUpPassed = false;  // the short session after it played through
  bool jointTurned = false;     // and its typed value and drag turned the joint
};

// One line per invariant the outcome breaks; none when all held.
std::vector<std::string> brokenInvariants(const SweepOutcome& outcome);

}  // namespace jolvent::workbench
