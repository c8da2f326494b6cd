/*
 * Lookups into the measured results, with a missing name reported as -1 or nullptr, and a printf
 * helper for one value.
 */
#include "bench/results.h"

#include <cstdio>

namespace jolvent::bench {

double Results::nsOf(const std::string& name) const {
  const auto found = ns.find(name);
  return found == ns.end() ? -1 : found->second;
}

const DumpCounts* Results::countsOf(const std::string& name) const {
  const auto found = counts.find(name);
  return found == counts.end() ? nullptr : &found->second;
}

// Output longer than 31 characters is cut short by snprintf.
std::string format(const char* pattern, double value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace jolvent::bench
