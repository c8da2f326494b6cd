/*
 * Reports a broken invariant on stderr, flushed so the message survives the immediate abort.
 */
#include "fuzz/failure.h"

#include <cstdio>
#include <cstdlib>

namespace jolvent::fuzz {

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace jolvent::fuzz
