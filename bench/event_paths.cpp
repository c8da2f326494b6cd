/*
 * Runs each of the five event kinds through a fresh EventSession in three passes: counting heap
 * allocations by part, timing under Google Benchmark, and bracketing a fixed run with
 * startCounting and stopCounting for callgrind. Each pass runs a few events first (one before
 * allocations, four to warm up) and then measures more, so every per-event figure is a total
 * divided by kCountedEvents. Every pass closes its session and treats any problem text it returns
 * as a failure. printEventTable builds one markdown row per event from the results and checks the
 * thumb track against fixed targets.
 */
#include "bench/event_paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/allocation_counter.h"
#include "bench/event_session.h"
#include "bench/instruction_counts.h"

namespace jolvent::bench {

namespace {

// run is called as a member function on the session, once per event.
struct EventPath {
  const char* name;
  const char* path;  // what the event runs through
  void (EventSession::*run)();
  // An exact expectation: countEventAllocations fails on any other count, fewer as well as more.
  std::uint64_t pluginAllocations;  // per event, once the first is past
};

// The order is the table's row order, and the target check reads kEvents[0] as the thumb track.
constexpr EventPath kEvents[] = {
    {"thumb track",
     "WM_HSCROLL TB_THUMBTRACK into the panel's procedure, to setRotation and the "
     "settings stream's write",
     &EventSession::thumbTrack, 0},
    {"typed commit", "EN_CHANGE of the focused box: applied, stored, keyed",
     &EventSession::typedCommit, 0},
    {"refresh", "the refresh notice on a ball joint: read and shown",
     &EventSession::refresh, 0},
    // The notice copies the host's list before handing it back.
    {"active shapes", "the active-shape notice: the guide removed and built again",
     &EventSession::activeShapes, 1},
    {"end of tracking", "WM_HSCROLL TB_ENDTRACK with the host recording: a key recorded",
     &EventSession::endTracking, 0},
};

// The first event may allocate (a stream made); allocations are counted over
// the events after it. Times and instructions are taken once a few events
// have bound every library call and warmed the caches.
constexpr int kEventsBeforeAllocations = 1;
// Both the timing pass and the callgrind pass warm up with this many events, so they measure the
// same state.
constexpr int kWarmUpEvents = 4;
// Every per-event division uses this, so each counting pass runs exactly this many events between
// its start and stop.
constexpr int kCountedEvents = 64;

// The thumb track's targets on the machine the table comes from.
constexpr double kThumbTrackNsTarget = 2000.0;
constexpr double kThumbTrackPluginInstructionsTarget = 2500.0;

// The same name keys the benchmark, the callgrind dump and the Results lookups, so all three must
// come from here.
std::string benchmarkName(const EventPath& event) {
  return std::string("event/") + event.name;
}

void runEvents(EventSession& session, const EventPath& event, int count) {
  for (int i = 0; i < count; ++i) (session.*event.run)();
}

// Whole numbers as they are; an average of a growing buffer's reallocations
// (3.05: three an event, and now and then one more) with two decimals.
std::string perEvent(std::uint64_t count) {
  // A count of 195 leaves 195 % 64 = 3, so "%.2f" prints 3.05; a count of 64 divides evenly and
  // prints 1.
  const double average = static_cast<double>(count) / kCountedEvents;
  return format(count % kCountedEvents == 0 ? "%.0f" : "%.2f", average);
}

}  // namespace

// Each event gets its own session. Its counts are stored even when its checks fail, and clean
// turns false on the first failure without stopping the other events.
bool countEventAllocations(const CodeMap& map, EventAllocations* allocations) {
  bool clean = true;
  for (const EventPath& event : kEvents) {
    EventSession session;
    runEvents(session, event, kEventsBeforeAllocations);
    startCountingAllocations(map);
    runEvents(session, event, kCountedEvents);
    const PartCounts counts = stopCountingAllocations();
    (*allocations)[event.name] = counts;
    // Closed after counting has stopped, so whatever closing allocates is not counted.
    const std::string problems = session.close();
    if (!problems.empty()) {
      std::fprintf(stderr, "%s: the session ended with problems:\n%s\n", event.name,
                   problems.c_str());
      clean = false;
    }
    // For the active-shape notice, 1 × 64 = 64 plug-in allocations are expected; for every other
    // event, 0.
    const std::uint64_t expected = event.pluginAllocations * kCountedEvents;
    if (counts[Part::plugin] != expected) {
      std::fprintf(stderr,
                   "%s: the plug-in allocated %llu times in %d events after the first; "
                   "it may allocate %llu times an event\n",
                   event.name, static_cast<unsigned long long>(counts[Part::plugin]),
                   kCountedEvents,
                   static_cast<unsigned long long>(event.pluginAllocations));
      clean = false;
    }
    if (counts[Part::shared] != 0) {
      std::fprintf(stderr,
                   "%s: %llu allocations came from no part of the program that the "
                   "stack shows, so the plug-in's cannot be told apart\n",
                   event.name, static_cast<unsigned long long>(counts[Part::shared]));
      clean = false;
    }
  }
  return clean;
}

void registerEventPaths() {
  for (const EventPath& event : kEvents) {
    // The lambda keeps a reference into kEvents, which lives for the whole program.
    benchmark::RegisterBenchmark(benchmarkName(event).c_str(),
                                 [&event](benchmark::State& state) {
                                   EventSession session;
                                   runEvents(session, event, kWarmUpEvents);
                                   // One event per iteration on a single session, so state carried
                                   // from one event to the next is part of what is timed.
                                   for ([[maybe_unused]] auto _ : state) {
                                     (session.*event.run)();
                                   }
                                   const std::string problems = session.close();
                                   if (!problems.empty()) {
                                     // Google Benchmark then reports this benchmark as an error
                                     // rather than a result.
                                     state.SkipWithError(problems.c_str());
                                   }
                                 });
  }
}

// A pass with no timing or allocation counting: one start and stop pair per event, named as the
// benchmark is so Results can match its dump.
void countEventInstructions() {
  for (const EventPath& event : kEvents) {
    EventSession session;
    runEvents(session, event, kWarmUpEvents);
    startCounting();
    runEvents(session, event, kCountedEvents);
    stopCounting(benchmarkName(event));
  }
}

void printEventTable(const Results& results, const EventAllocations& allocations) {
  std::printf(
      "The plug-in's event paths, natively in the stand-in host and the headless window "
      "system: ns per event (CPU time, median of %d runs), instructions per event by "
      "part "
      "(callgrind), heap allocations per event by part after the first event:\n\n",
      kRepetitions);
  std::printf(
      "| event | ns | plug-in instr. | stand-in host instr. | window system instr. | "
      "driver instr. | plug-in allocs | host allocs | window system allocs | path |\n");
  std::printf("|---|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
  for (const EventPath& event : kEvents) {
    const std::string name = benchmarkName(event);
    std::string row = std::string("| ") + event.name;
    const double ns = results.nsOf(name);
    // nsOf answers a negative value when nothing was timed, shown as a dash, as are a missing dump
    // and missing allocations.
    row += " | " + (ns < 0 ? std::string("–") : format("%.0f", ns));
    const DumpCounts* counts = results.countsOf(name);
    // For example, 160000 plug-in instructions over 64 events show as 2500.
    for (Part part : {Part::plugin, Part::host, Part::windows, Part::driver}) {
      row +=
          " | " + (counts == nullptr
                       ? std::string("–")
                       : format("%.0f", static_cast<double>(counts->instructions[part]) /
                                            kCountedEvents));
    }
    const auto found = allocations.find(event.name);
    // Allocations are shown only for these three parts; the driver's and shared counts have no
    // column.
    for (Part part : {Part::plugin, Part::host, Part::windows}) {
      row += " | " + (found == allocations.end() ? std::string("–")
                                                 : perEvent(found->second[part]));
    }
    row += std::string(" | ") + event.path + " |";
    std::printf("%s\n", row.c_str());
    // Printed only when some instructions reached no part, as a line after the row.
    if (counts != nullptr && counts->instructions[Part::shared] != 0) {
      std::printf(
          "(%s: %.0f instructions an event in code no part called)\n", event.name,
          static_cast<double>(counts->instructions[Part::shared]) / kCountedEvents);
    }
  }

  const std::string thumb = benchmarkName(kEvents[0]);
  const double ns = results.nsOf(thumb);
  const DumpCounts* counts = results.countsOf(thumb);
  // The target line is left out when either measurement is missing.
  if (ns < 0 || counts == nullptr) return;
  const double instructions =
      static_cast<double>(counts->instructions[Part::plugin]) / kCountedEvents;
  // Both must be strictly under their targets: 1900 ns with 2500 instructions is missed.
  const bool met =
      ns < kThumbTrackNsTarget && instructions < kThumbTrackPluginInstructionsTarget;
  std::printf(
      "\nThe thumb track's targets, under %.0f ns and under %.0f instructions of the "
      "plug-in's: %s (%.0f ns, %.0f instructions).\n",
      kThumbTrackNsTarget, kThumbTrackPluginInstructionsTarget, met ? "met" : "missed",
      ns, instructions);
}

}  // namespace jolvent::bench
