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
         "drag 1001 -400\n"
         "type 1012 17\n";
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
    if (settings.stepMilliseconds != 0)
      window.setStepMilliseconds(settings.stepMilliseconds);
    // The plug-in makes its panel at the first scene notice that gets the
    // main window: after a failed opening the document is opened again, as a
    // host does, before the panel is asked for.
    window.playScriptThen(script, parseScript(followUpOf(joint)), outDir,
                          [&, atFollowUp = std::move(atFollowUp)] {
                            atFollowUp();
                            if (outcome.startFailed) {
                              session.close();
                              session.start();
                            }
                            before = rotationOf(session, joint);
                          });
    status = window.run();
    outcome.scriptPassed = !window.skippedToFollowUp();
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

}  // namespace

int runFaultSweep(const std::vector<ScriptStep>& script, const SweepSettings& settings) {
  const auto started = std::chrono::steady_clock::now();
  CreateDirectoryA(settings.outDir.c_str(), nullptr);
  // Taken before the clean run saves anything.
  const std::vector<std::string> documents = documentsIn(settings.outDir);
  std::map<std::string, int, std::less<>> calls;
  {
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
    if (!works || !problems.empty()) {
      std::printf(
          "fault sweep: with no fault injected, %s%s\n",
          works ? "the host was left with: " : "the script or the follow-up fails",
          problems.c_str());
      return 1;
    }
  }
  std::vector<SweepTriple> triples = sweepTriples(calls, settings.calls);
  if (!settings.only.empty())
    std::erase_if(triples, [&settings](const SweepTriple& triple) {
      return triple.operation != settings.only &&
             triple.operation + ":" + std::to_string(triple.call) != settings.only;
    });
  int broken = 0;
  int runs = 0;
  int unreached = 0;
  for (const SweepTriple& triple : triples) {
    if (settings.verbose) {
      std::fprintf(stderr, "fault sweep: %s\n", triple.describe().c_str());
      std::fflush(stderr);
    }
    Session session(settings.plugin, settings.japanese);
    standin::FaultPlan& faults = session.host().faults();
    faults.failOnCall(triple.operation, triple.call);
    SweepOutcome outcome;
    // Each run saves into a folder of its own: a file there already would
    // bring the question whether to replace it. The documents the script
    // opens are copied there.
    const std::string outDir = settings.outDir + "/" + std::to_string(++runs);
    CreateDirectoryA(outDir.c_str(), nullptr);
    for (const std::string& name : documents)
      CopyFileA((settings.outDir + "/" + name).c_str(), (outDir + "/" + name).c_str(),
                TRUE);
    // A call the script did not reach this time must not fail in the
    // follow-up.
    playWithFollowUp(
        outcome, session, script, outDir, [&faults] { faults.clear(); }, settings);
    outcome.thrown = faults.thrownCount();
    outcome.hostProblems = session.shutDown();
    if (outcome.thrown == 0) {
      ++unreached;
      std::printf("%s: not reached, the run made fewer calls\n",
                  triple.describe().c_str());
    }
    const std::vector<std::string> lines = brokenInvariants(outcome);
    for (const std::string& line : lines) {
      std::printf("%s: %s\n", triple.describe().c_str(), line.c_str());
      ++broken;
    }
    if (!lines.empty()) {
      std::printf("run alone with: %s --only %s:%d\n", settings.command.c_str(),
                  triple.operation.c_str(), triple.call);
    }
    std::fflush(stdout);
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  std::printf(
      "fault sweep: %zu (script, operation, call) triples run over %zu operations in "
      "%lld s, %d not reached, %d invariants broken\n",
      triples.size(), calls.size(), static_cast<long long>(seconds), unreached, broken);
  return broken == 0 ? 0 : 1;
}

}  // namespace jolvent::workbench
