// How a fuzz target reports a fault libFuzzer cannot see by itself: the
// fault on stderr, then abort(), which libFuzzer reports with the input.
#pragma once

#include <string>

namespace jolvent::fuzz {

[[noreturn]] void fail(const std::string& what);

}  // namespace jolvent::fuzz
