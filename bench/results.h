// What the timed run and the callgrind run measured, by benchmark name, for
// the tables to print.
#pragma once

#include <map>
#include <string>

#include "bench/callgrind_dump.h"

namespace jolvent::bench {

// Every benchmark runs this many times; its median is kept.
inline constexpr int kRepetitions = 7;

struct Results {
  std::map<std::string, double> ns;          // CPU time per call, the median
  std::map<std::string, DumpCounts> counts;  // callgrind's, by stretch name

  // -1 when not measured.
  double nsOf(const std::string& name) const;
  const DumpCounts* countsOf(const std::string& name) const;
};

// printf's pattern applied to one number.
std::string format(const char* pattern, double value);

}  // namespace jolvent::bench
