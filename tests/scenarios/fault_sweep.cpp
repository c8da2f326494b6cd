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

struct Scenario {
  bool recorded = false;
  std::vector<std::pair<std::string, int>> triples;  // operation, call
  std::size_t next = 0;
};

struct Books {
  std::map<std::string, Scenario> scenarios;
  long triplesRun = 0;
  long notReached = 0;
  std::set<std::string> failed;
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

// Ends the endless repetition once the last triple has run.
class Ending : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result()->Failed()) {
      books().failed.insert(std::string(info.test_suite_name()) + "." + info.name());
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
    for (const std::string& name : all.failed) std::printf("failed: %s\n", name.c_str());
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

namespace {
std::string setting() {
  const char* value = std::getenv("JOLVENT_FAULT_SWEEP");
  return value != nullptr ? value : "";
}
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
  Scenario& scenario = books().scenarios[currentScenario()];
  if (!scenario.recorded) return {Turn::Record, {}, 0};
  if (scenario.next >= scenario.triples.size()) return {Turn::Done, {}, 0};
  const auto& [operation, call] = scenario.triples[scenario.next++];
  ++books().triplesRun;
  Turn turn{Turn::Fail, operation, call};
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
      if (triple % shards == index) scenario.triples.emplace_back(operation, call);
  }
}

}  // namespace jolvent::test::sweep
