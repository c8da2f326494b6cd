// Which part of the benchmark program an instruction belongs to, read from
// the linker's map of the program (ld -Map): the address ranges of the code
// each object file brought, and the library that object came from.
//
// Code of no part by itself is "shared" and counts for the part that called
// it: a template instance or inline function that objects of several parts
// made (the linker keeps one copy of it), the allocation counter, the C and
// C++ libraries and everything else outside the program's own objects.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

namespace jolvent::bench {

enum class Part { plugin, host, windows, driver, shared };
inline constexpr std::size_t kPartCount = 5;

// How the tables name a part.
const char* partName(Part part);

// Counts of anything (instructions, allocations) by part.
struct PartCounts {
  std::array<std::uint64_t, kPartCount> counts{};

  std::uint64_t& operator[](Part part) { return counts[static_cast<std::size_t>(part)]; }
  std::uint64_t operator[](Part part) const {
    return counts[static_cast<std::size_t>(part)];
  }
  std::uint64_t total() const;
};

// The part whose code an object file holds, from its path as the linker
// names it: "../panel/libjolvent_panel.a(sliders.cpp.o)" is the plug-in's.
// The rooms' libraries are parts (math, host glue, editing, panel, notices
// and plugin are the plug-in's; standin_host the host's; window_system the
// window system's); the benchmark's own objects are the driver's, but for
// the allocation counter, which is shared like every other object.
Part partOfObject(std::string_view path);

class CodeMap {
public:
  // Reads a GNU ld map. The code an object owns outright is in .text and its
  // .unlikely, .hot, .startup and .exit kinds; any other .text.NAME section
  // is one of a group, which is a part's when every object that had a copy
  // of it (the one kept and those listed as discarded) was that part's.
  static CodeMap fromLinkerMap(std::istream& map);

  // The part of the code at address; shared outside every known range.
  Part partAt(std::uint64_t address) const;
  std::size_t rangeCount() const { return ranges_.size(); }

private:
  struct Range {
    std::uint64_t begin;
    std::uint64_t end;
    Part part;
  };
  std::vector<Range> ranges_;  // sorted, not overlapping
};

}  // namespace jolvent::bench
