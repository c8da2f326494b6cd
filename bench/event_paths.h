// The plug-in's event paths, natively in the stand-in host and the headless
// window system (event_session.h): each event's time, its instructions split
// into the plug-in's, the stand-in host's and the window system's, and the
// heap allocations each part makes per event once the first event is past.
#pragma once

#include <map>
#include <string>

#include "bench/code_map.h"
#include "bench/results.h"

namespace jolvent::bench {

// Allocations per event by part, by event name.
using EventAllocations = std::map<std::string, PartCounts>;

// Counts every event's allocations. Answers false, having said why on
// stderr, when the plug-in's part of an event allocates: nothing, but for the
// active-shape notice's one copy of the list.
bool countEventAllocations(const CodeMap& map, EventAllocations* allocations);

// Each event as a Google Benchmark benchmark; a session that ends with
// problems in the host or the window system is reported as an error.
void registerEventPaths();
// Under callgrind: one dump per event.
void countEventInstructions();
void printEventTable(const Results& results, const EventAllocations& allocations);

}  // namespace jolvent::bench
