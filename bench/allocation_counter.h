// Heap allocations, each counted for the part of the program that asked for
// it: the innermost frame on the stack whose code belongs to a part (shared
// code, the C and C++ libraries included, counts for its caller).
//
// The program replaces every allocation function: operator new and new[] in
// all their forms, malloc, calloc, realloc, aligned_alloc, memalign,
// posix_memalign, valloc and pvalloc, each passing on to the C library's own.
// While nobody counts they cost one test of a flag.
#pragma once

#include "bench/code_map.h"

namespace jolvent::bench {

// From now on every allocation walks the stack to find its part.
void startCountingAllocations(const CodeMap& map);
// Stops counting and answers what was counted since the start. An
// allocation whose stack holds no frame of any part counts as shared.
PartCounts stopCountingAllocations();

}  // namespace jolvent::bench
