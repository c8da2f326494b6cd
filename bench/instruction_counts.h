// Instructions per call, counted by valgrind's callgrind: the benchmark
// marks each measured stretch with a client request, callgrind writes one
// dump per stretch, and a later run reads the dumps back.
#pragma once

#include <map>
#include <string>

#include "bench/callgrind_dump.h"
#include "bench/code_map.h"

namespace jolvent::bench {

// Starts a stretch: callgrind's counters are set to zero. Does nothing when
// not run under callgrind.
void startCounting();

// Ends the stretch, dumping the counters under this name.
void stopCounting(const std::string& name);

// The instructions of every named stretch dumped into folder, by part of the
// program; empty when there are none.
std::map<std::string, DumpCounts> readCounts(const std::string& folder,
                                             const CodeMap& map);

}  // namespace jolvent::bench
