#include "tests/scenarios/fault_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "standin_host/operations.h"

namespace jolvent::test::sweep {

namespace {

std::string setting() {
  const char* value = std::getenv("JOLVENT_FAULT_SWEEP");
  return value != nullptr ? value : "";
}

// JOLVENT_FAULT_SWEEP_ONLY=operation:call: that triple alone, as a failing
// run prints it.
bool only(const std::string& operation, int call) {
  const char* value = std::getenv("JOLVENT_FAULT_SWEEP_ONLY");
  return value == nullptr || std::string(value) == operation + ":" + std::to_string(call);
}

struct Scenario {
  bool recorded = false;
  std::vector<std::pair<std::string, int>> triples;  // operation, call
  std::size_t next = 0;
};

struct Books {
  std::map<std::string, Scenario> scenarios;
  long triplesRun = 0;
  long notReached = 0;
  Turn turn;                     // the turn of the scenario running now
  std::set<std::string> failed;  // each a command that runs the failing triple alone
};

Books& books() {
  static Books books;
  return books;
}

std::string currentScenario() {
  const ::testing::TestInfo* info =
      ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

bool allDone() {
  for (const auto& [name, scenario] : books().scenarios) {
    if (!scenario.recorded || scenario.next < scenario.triples.size()) return false;
  }
  return true;
}

// The command that runs one failing triple of a scenario alone.
std::string reproduction(const std::string& scenario, const Turn& turn) {
  const std::vector<std::string> argv = ::testing::internal::GetArgvs();
  std::string command = "JOLVENT_FAULT_SWEEP=" + setting();
  if (turn.kind == Turn::Fail)
    command +=
        " JOLVENT_FAULT_SWEEP_ONLY=" + turn.operation + ":" + std::to_string(turn.call);
  return command + " " + (argv.empty() ? "PROGRAM" : argv[0]) +
         " --gtest_filter=" + scenario + " --gtest_repeat=-1";
}

// Ends the endless repetition once the last triple has run.
class Ending : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result()->Failed()) {
      books().failed.insert(reproduction(
          std::string(info.test_suite_name()) + "." + info.name(), books().turn));
    }
  }
  void OnTestIterationEnd(const ::testing::UnitTest& /*unit*/,
                          int /*iteration*/) override {
    if (!allDone()) return;
    const Books& all = books();
    std::printf(
        "fault sweep: %ld (scenario, operation, call) triples run over %zu "
        "scenarios, %ld not reached\n",
        all.triplesRun, all.scenarios.size(), all.notReached);
    for (const std::string& command : all.failed)
      std::printf("failed, run alone with: %s\n", command.c_str());
    std::fflush(stdout);
    std::exit(all.failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
  }
};

const bool kListening = [] {
  if (!enabled()) return false;
  ::testing::UnitTest::GetInstance()->listeners().Append(new Ending);
  return true;
}();

}  // namespace

// "first": each operation fails at its first call only, for where a run
// costs too much to fail every call (under Wine).
bool firstCallsOnly() {
  return setting() == "first";
}

// JOLVENT_FAULT_SWEEP_SHARD=i/n: this run takes every n-th triple of each
// scenario, from the i-th (0-based), so that n runs share a sweep too long
// for one process.
std::pair<int, int> shard() {
  const char* value = std::getenv("JOLVENT_FAULT_SWEEP_SHARD");
  int index = 0;
  int count = 1;
  if (value == nullptr || std::sscanf(value, "%d/%d", &index, &count) != 2 || count < 1 ||
      index < 0 || index >= count)
    return {0, 1};
  return {index, count};
}

bool enabled() {
  return setting() == "1" || setting() == "verbose" || firstCallsOnly();
}

std::string Turn::describe() const {
  return operation + " failing at call " + std::to_string(call);
}

Turn nextTurn() {
  if (!kListening) return {};
  Books& all = books();
  Scenario& scenario = all.scenarios[currentScenario()];
  if (!scenario.recorded) return all.turn = {Turn::Record, {}, 0};
  if (scenario.next >= scenario.triples.size()) return all.turn = {Turn::Done, {}, 0};
  const auto& [operation, call] = scenario.triples[scenario.next++];
  ++all.triplesRun;
  Turn turn{Turn::Fail, operation, call};
  all.turn = turn;
  // Verbose, each run is named before it starts: a crash is then found.
  if (setting() == "verbose") {
    std::fprintf(stderr, "%s: %s\n", currentScenario().c_str(), turn.describe().c_str());
  }
  return turn;
}

void notReached() {
  ++books().notReached;
}

void recorded(const std::map<std::string, int, std::less<>>& calls) {
  Scenario& scenario = books().scenarios[currentScenario()];
  scenario.recorded = true;
  const auto [index, shards] = shard();
  int triple = 0;
  for (const auto& [operation, count] : calls) {
    if (!standin::isKnownOperation(operation)) continue;
    const int last = firstCallsOnly() ? 1 : count;
    for (int call = 1; call <= last; ++call, ++triple)
      if (triple % shards == index && only(operation, call))
        scenario.triples.emplace_back(operation, call);
  }
}

}  // namespace jolvent::test::sweep
