#include "bench/instruction_counts.h"

#include <valgrind/callgrind.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace jolvent::bench {

namespace {
// callgrind.out, callgrind.out.1, ...: valgrind's own log may lie beside them.
constexpr std::string_view kDumpPrefix = "callgrind.out";
}  // namespace

void startCounting() {
  CALLGRIND_ZERO_STATS;
}

void stopCounting(const std::string& name) {
  CALLGRIND_DUMP_STATS_AT(name.c_str());
}

std::map<std::string, DumpCounts> readCounts(const std::string& folder,
                                             const CodeMap& map) {
  std::map<std::string, DumpCounts> counts;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.path().filename().string().starts_with(kDumpPrefix)) continue;
    std::ifstream file(entry.path());
    DumpCounts dump = readCallgrindDump(file, map);
    // The final dump at the program's end has no stretch.
    if (!dump.stretch.empty()) counts[dump.stretch] = std::move(dump);
  }
  return counts;
}

}  // namespace jolvent::bench
