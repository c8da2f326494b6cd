// The rotation math's table: each primitive, ours beside the plain rendering
// of its written steps (reference/written_steps.cpp) and the nearest
// equivalents in glm and Eigen.
#pragma once

#include "bench/results.h"

namespace jolvent::bench {

// Each primitive's contenders as Google Benchmark benchmarks.
void registerRotationMath();
// Under callgrind: one dump per contender, and one of the loop alone.
void countRotationMath();
void printRotationMathTable(const Results& results);

}  // namespace jolvent::bench
