// The host-fault sweep: the suite run again and again (--gtest_repeat=-1 with
// JOLVENT_FAULT_SWEEP=1 in the environment; =verbose names each run on
// stderr before it starts; =first fails each operation at its first call
// only), each scenario once to count the
// host calls its body makes, then once for each of those calls with that call
// failing, until every (scenario, operation, call) triple has run. The
// program then prints how many ran and ends, failing if any run failed; each
// failing triple is printed as the command that runs it alone
// (JOLVENT_FAULT_SWEEP_ONLY=operation:call).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace jolvent::test::sweep {

// Whether this run is the sweep.
bool enabled();

// What the sweep asks of one run of a scenario.
struct Turn {
  enum Kind {
    Off,     // not sweeping: the scenario runs as it always does
    Record,  // its first run: as always, counting the host calls of its body
    Fail,    // the call'th call of operation fails
    Done     // every call has failed once already
  } kind = Off;
  std::string operation;
  int call = 0;

  std::string describe() const;
};

// The turn of the scenario running now.
Turn nextTurn();
// The calls per operation its recording run made.
void recorded(const std::map<std::string, int, std::less<>>& calls);
// The call this run was to fail never came.
void notReached();

}  // namespace jolvent::test::sweep
