// One dump of callgrind's output, read for its instructions by part of the
// program. The dump must come from a run with --dump-instr=yes, so that each
// cost has the address of its instruction, and --separate-callers=N, so that
// each function's costs are kept apart by its N innermost callers.
//
// An instruction in the program's own code counts for the part its address
// is in (code_map.h). Any other, shared code and the libraries, counts for
// the innermost caller in its function's context whose own instructions
// belong to a part; it stays shared when the context names none.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "bench/code_map.h"

namespace jolvent::bench {

struct DumpCounts {
  std::string stretch;      // the client request's name the dump was taken at
  std::uint64_t total = 0;  // the dump's own total of instructions
  PartCounts instructions;  // the same total, by part
};

// Throws std::runtime_error when the dump is not what it should be read as.
DumpCounts readCallgrindDump(std::istream& dump, const CodeMap& map);

}  // namespace jolvent::bench
