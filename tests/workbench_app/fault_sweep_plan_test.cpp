/*
 * Checks the fault sweep's plan and verdicts: which operation-and-call triples sweepTriples makes
 * from counted calls under each SweepCalls choice, and how brokenInvariants judges an outcome,
 * with each wrong outcome naming one invariant.
 */
#include "workbench/scripted/fault_sweep_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jolvent::workbench {
namespace {

// Plans are compared by their describe() lines, so a failure prints readable text.
std::vector<std::string> described(const std::vector<SweepTriple>& triples) {
  std::vector<std::string> lines;
  for (const SweepTriple& triple : triples) lines.push_back(triple.describe());
  return lines;
}

TEST(FaultSweepPlan, TakesEveryCallOrTheFirstSecondAndLastOfEachOperation) {
  const std::map<std::string, int, std::less<>> calls = {
      {"shape_class::getStream", 5}, {"shape_class::name", 1}, {"Stream::AddRef", 3}};
  // getStream's 5 calls give calls 1, 2 and 5, and name's single call gives 1 once; no expected
  // plan holds Stream::AddRef, so Every's 6 is 5 plus 1.
  EXPECT_EQ(described(sweepTriples(calls, SweepCalls::FirstSecondLast)),
            (std::vector<std::string>{"shape_class::getStream failing at call 1",
                                      "shape_class::getStream failing at call 2",
                                      "shape_class::getStream failing at call 5",
                                      "shape_class::name failing at call 1"}));
  EXPECT_EQ(sweepTriples(calls, SweepCalls::Every).size(), 6U);
  EXPECT_EQ(described(sweepTriples(calls, SweepCalls::First)),
            (std::vector<std::string>{"shape_class::getStream failing at call 1",
                                      "shape_class::name failing at call 1"}));
}

TEST(FaultSweepPlan, NamesEachBrokenInvariant) {
  SweepOutcome clean{1, "", false, false, true, true};
  EXPECT_TRUE(brokenInvariants(clean).empty());
  SweepOutcome notReached = clean;
  notReached.thrown = 0;
  // A thrown count of 0 breaks no invariant.
  EXPECT_TRUE(brokenInvariants(notReached).empty());
  SweepOutcome thrownTwice = clean;
  thrownTwice.thrown = 2;
  SweepOutcome leaked = clean;
  leaked.hostProblems = "references outstanding:\nStream joint1: 1\n";
  SweepOutcome stuck = clean;
  stuck.jointTurned = false;
  // Two fields go wrong here, yet the test expects one broken invariant.
  SweepOutcome panelGone = clean;
  panelGone.followUpPassed = false;
  panelGone.jointTurned = false;
  for (const SweepOutcome& outcome : {thrownTwice, leaked, stuck, panelGone})
    EXPECT_EQ(brokenInvariants(outcome).size(), 1U);
}

}  // namespace
}  // namespace jolvent::workbench
