// ./run bench: the rotation math's table and the plug-in's event paths.
//
//   jolvent_bench --count-instructions   under callgrind: one dump per stretch
//   jolvent_bench --instructions=DIR     count the events' allocations, time
//                                        everything and print the tables with
//                                        the counts dumped into DIR
// Other arguments go to Google Benchmark (--benchmark_filter and the like).
// Exits with 1 when the plug-in's part of an event allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/code_map.h"
#include "bench/event_paths.h"
#include "bench/instruction_counts.h"
#include "bench/results.h"
#include "bench/rotation_math.h"

namespace jolvent::bench {
namespace {

// Keeps the median of each benchmark's repetitions and prints nothing.
class MedianCollector : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                     run.error_message.c_str());
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }

  std::map<std::string, double> medians;  // ns per call
};

std::string cpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "unknown processor";
}

// The linker's map of this program, written beside it when it was linked.
CodeMap ownCodeMap() {
  std::ifstream map(std::filesystem::read_symlink("/proc/self/exe").string() + ".map");
  if (!map) throw std::runtime_error("no linker map beside the program");
  return CodeMap::fromLinkerMap(map);
}

int run(int argc, char** argv) {
  std::string instructionFolder;
  // Defaults first, so that the caller's flags win; interleaving spreads a
  // noisy neighbour's load over every benchmark alike.
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=" + std::to_string(kRepetitions),
                            "--benchmark_min_time=0.05",
                            "--benchmark_enable_random_interleaving=true",
                            "--benchmark_report_aggregates_only=true"};
  for (std::string& flag : defaults) args.push_back(flag.data());
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--count-instructions") {
      countRotationMath();
      countEventInstructions();
      return 0;
    }
    if (arg.starts_with("--instructions=")) {
      instructionFolder = arg.substr(arg.find('=') + 1);
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  const CodeMap map = ownCodeMap();
  EventAllocations allocations;
  if (!countEventAllocations(map, &allocations)) {
    std::fprintf(stderr, "The plug-in's event paths must not allocate: see above.\n");
    return 1;
  }

  registerRotationMath();
  registerEventPaths();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  Results results;
  results.ns = std::move(collector.medians);
  if (!instructionFolder.empty()) results.counts = readCounts(instructionFolder, map);
  std::printf("%s, g++ %s, %s\n\n", cpuModel().c_str(), __VERSION__, JOLVENT_BENCH_FLAGS);
  printRotationMathTable(results);
  std::printf("\n");
  printEventTable(results, allocations);
  return 0;
}

}  // namespace
}  // namespace jolvent::bench

int main(int argc, char** argv) {
  return jolvent::bench::run(argc, argv);
}
