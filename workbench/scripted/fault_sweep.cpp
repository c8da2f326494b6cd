#include "workbench/scripted/fault_sweep.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "math/quaternion.h"
#include "standin_host/faults.h"
#include "standin_host/standin_scene.h"
#include "standin_host/standin_shape.h"
#include "workbench/core/session.h"
#include "workbench/scripted/script_player.h"
#include "workbench/win32/workbench_window.h"

namespace jolvent::workbench {

namespace {

// After the script, failed or not, the panel must still take a person's
// input: a joint the script leaves alone, its panel opened, a slider dragged
// to its channel's end and a value typed.
std::string followUpOf(const std::string& joint) {
  return "select " + joint +
         "\n"
         "command\n"
         "drag pitch -400\n"
         "type yaw 17\n";
}

std::optional<Quaternion> rotationOf(Session& session, const std::string& name) {
  const standin::Shape* shape = session.scene().findByName(name);
  if (shape == nullptr) return std::nullopt;
  return shape->rotation();
}

bool sameRotation(const Quaternion& a, const Quaternion& b) {
  return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Plays the script and the follow-up in a new main window over the session's
// document; atFollowUp runs as the follow-up begins. Notes whether the
// follow-up played through and turned its joint.
void playWithFollowUp(SweepOutcome& outcome, Session& session,
                      const std::vector<ScriptStep>& script, const std::string& outDir,
                      std::function<void()> atFollowUp, const SweepSettings& settings) {
  const std::string& joint = settings.followUpJoint;
  // Taken as the follow-up begins: the script may have opened another
  // document.
  std::optional<Quaternion> before;
  int status = 0;
  {
    WorkbenchWindow window(session);
    // The scene notice that opens the document may fail too; the workbench
    // then goes on with the document open, as after a failed command.
    outcome.startFailed = !session.start().empty();
    window.show();
    ScriptPlayer player(window.access(), script, outDir);
    if (settings.stepMilliseconds != 0)
      player.setStepMilliseconds(settings.stepMilliseconds);
    // The plug-in makes its panel at the first scene notice that gets the
    // main window: after a failed opening the document is opened again, as a
    // host does, before the panel is asked for.
    player.thenPlay(parseScript(followUpOf(joint)),
                    [&, atFollowUp = std::move(atFollowUp)] {
                      atFollowUp();
                      if (outcome.startFailed) {
                        session.close();
                        session.start();
                      }
                      before = rotationOf(session, joint);
                    });
    player.start();
    status = player.result(window.run());
    outcome.scriptPassed = !player.skippedToFollowUp();
  }
  const std::optional<Quaternion> after = rotationOf(session, joint);
  outcome.followUpPassed = status == 0;
  outcome.jointTurned = before && after && !sameRotation(*before, *after);
}

// The glTF documents in folder, by name, for the script to open.
std::vector<std::string> documentsIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const char* pattern : {"/*.gltf", "/*.glb", "/*.bin"}) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found) != FALSE);
    FindClose(search);
  }
  return names;
}

// The calls per operation of a run with no fault injected, or nothing when
// that run already fails or leaves the host unclean (printed).
std::optional<std::map<std::string, int, std::less<>>> countCalls(
    const std::vector<ScriptStep>& script, const SweepSettings& settings) {
  std::map<std::string, int, std::less<>> calls;
  Session session(settings.plugin, settings.japanese);
  standin::FaultPlan& faults = session.host().faults();
  faults.setCounting(true);
  SweepOutcome clean;
  playWithFollowUp(
      clean, session, script, settings.outDir,
      [&] {
        calls = faults.calls();
        faults.setCounting(false);
      },
      settings);
  const std::string problems = session.shutDown();
  const bool works = !clean.startFailed && clean.scriptPassed && clean.followUpPassed &&
                     clean.jointTurned;
  if (works && problems.empty()) return calls;
  std::printf("fault sweep: with no fault injected, %s%s\n",
              works ? "the host was left with: " : "the script or the follow-up fails",
              problems.c_str());
  return std::nullopt;
}

// The triples to run: as settings.calls chooses, narrowed by settings.only.
std::vector<SweepTriple> chosenTriples(
    const std::map<std::string, int, std::less<>>& calls, const SweepSettings& settings) {
  std::vector<SweepTriple> triples = sweepTriples(calls, settings.calls);
  if (!settings.only.empty())
    std::erase_if(triples, [&settings](const SweepTriple& triple) {
      return triple.operation != settings.only &&
             triple.operation + ":" + std::to_string(triple.call) != settings.only;
    });
  return triples;
}

// Each run saves into a folder of its own: a file there already would bring
// the question whether to replace it. The documents the script opens are
// copied there.
std::string runFolder(const SweepSettings& settings, int run,
                      const std::vector<std::string>& documents) {
  const std::string outDir = settings.outDir + "/" + std::to_string(run);
  CreateDirectoryA(outDir.c_str(), nullptr);
  for (const std::string& name : documents)
    CopyFileA((settings.outDir + "/" + name).c_str(), (outDir + "/" + name).c_str(),
              TRUE);
  return outDir;
}

// What a run with the triple's call failing left behind, from a fresh
// plug-in and document.
SweepOutcome runWithFault(const std::vector<ScriptStep>& script,
                          const SweepTriple& triple, const std::string& outDir,
                          const SweepSettings& settings) {
  if (settings.verbose) {
    std::fprintf(stderr, "fault sweep: %s\n", triple.describe().c_str());
    std::fflush(stderr);
  }
  Session session(settings.plugin, settings.japanese);
  standin::FaultPlan& faults = session.host().faults();
  faults.failOnCall(triple.operation, triple.call);
  SweepOutcome outcome;
  // A call the script did not reach this time must not fail in the
  // follow-up.
  playWithFollowUp(
      outcome, session, script, outDir, [&faults] { faults.clear(); }, settings);
  outcome.thrown = faults.thrownCount();
  outcome.hostProblems = session.shutDown();
  return outcome;
}

// Prints what the outcome broke, and how to run the triple alone; answers
// the number of invariants broken.
int reportOutcome(const SweepTriple& triple, const SweepOutcome& outcome,
                  const SweepSettings& settings) {
  if (outcome.thrown == 0)
    std::printf("%s: not reached, the run made fewer calls\n", triple.describe().c_str());
  const std::vector<std::string> lines = brokenInvariants(outcome);
  for (const std::string& line : lines)
    std::printf("%s: %s\n", triple.describe().c_str(), line.c_str());
  if (!lines.empty())
    std::printf("run alone with: %s --only %s:%d\n", settings.command.c_str(),
                triple.operation.c_str(), triple.call);
  std::fflush(stdout);
  return static_cast<int>(lines.size());
}

}  // namespace

int runFaultSweep(const std::vector<ScriptStep>& script, const SweepSettings& settings) {
  const auto started = std::chrono::steady_clock::now();
  CreateDirectoryA(settings.outDir.c_str(), nullptr);
  // Taken before the clean run saves anything.
  const std::vector<std::string> documents = documentsIn(settings.outDir);
  const auto calls = countCalls(script, settings);
  if (!calls) return 1;
  const std::vector<SweepTriple> triples = chosenTriples(*calls, settings);
  int broken = 0;
  int runs = 0;
  int unreached = 0;
  for (const SweepTriple& triple : triples) {
    const std::string outDir = runFolder(settings, ++runs, documents);
    const SweepOutcome outcome = runWithFault(script, triple, outDir, settings);
    if (outcome.thrown == 0) ++unreached;
    broken += reportOutcome(triple, outcome, settings);
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  std::printf(
      "fault sweep: %zu (script, operation, call) triples run over %zu operations in "
      "%lld s, %d not reached, %d invariants broken\n",
      triples.size(), calls->size(), static_cast<long long>(seconds), unreached, broken);
  return broken == 0 ? 0 : 1;
}

}  // namespace jolvent::workbench
