#include "bench/code_map.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace jolvent::bench {

namespace {

struct Library {
  std::string_view name;
  Part part;
};

// The rooms' libraries, as CMake names their archives.
constexpr Library kLibraries[] = {
    {"libjolvent_math.a", Part::plugin},
    {"libjolvent_host.a", Part::plugin},
    {"libjolvent_editing.a", Part::plugin},
    {"libjolvent_panel.a", Part::plugin},
    {"libjolvent_notices.a", Part::plugin},
    {"libjolvent_plugin.a", Part::plugin},
    {"libjolvent_linked_module.a", Part::plugin},
    {"libjolvent_standin_host.a", Part::host},
    {"libjolvent_window_system.a", Part::windows},
    {"libjolvent_written_steps.a", Part::driver},
};

constexpr std::string_view kBenchObjects = "CMakeFiles/jolvent_bench.dir/";
constexpr std::string_view kAllocationCounter = "allocation_counter.cpp.o";

// The sections an object owns outright: its functions' own code, and the
// parts the compiler moved out of them by how often they run. Any other
// .text.NAME section is one of a group.
constexpr std::string_view kOwnedSections[] = {".text", ".text.unlikely", ".text.hot",
                                               ".text.startup", ".text.exit"};

bool owned(std::string_view section) {
  return std::find(std::begin(kOwnedSections), std::end(kOwnedSections), section) !=
         std::end(kOwnedSections);
}

std::string_view baseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "0x00000000004024a0 0x123 FILE" after a section's name, on its line or the
// next one when the name is long.
bool readPlacement(std::istringstream& line, std::uint64_t* address, std::uint64_t* size,
                   std::string* file) {
  std::string addressText;
  std::string sizeText;
  if (!(line >> addressText >> sizeText)) return false;
  if (!addressText.starts_with("0x") || !sizeText.starts_with("0x")) return false;
  *address = std::stoull(addressText, nullptr, 16);
  *size = std::stoull(sizeText, nullptr, 16);
  std::getline(line >> std::ws, *file);
  return !file->empty();
}

}  // namespace

const char* partName(Part part) {
  switch (part) {
    case Part::plugin:
      return "plug-in";
    case Part::host:
      return "stand-in host";
    case Part::windows:
      return "window system";
    case Part::driver:
      return "driver";
    case Part::shared:
      break;
  }
  return "shared";
}

std::uint64_t PartCounts::total() const {
  std::uint64_t sum = 0;
  for (std::uint64_t count : counts) sum += count;
  return sum;
}

Part partOfObject(std::string_view path) {
  const auto member = path.find('(');
  if (member != std::string_view::npos) {
    const std::string_view archive = baseName(path.substr(0, member));
    for (const Library& library : kLibraries) {
      if (archive == library.name) return library.part;
    }
    return Part::shared;
  }
  if (path.find(kBenchObjects) == std::string_view::npos) return Part::shared;
  return baseName(path) == kAllocationCounter ? Part::shared : Part::driver;
}

CodeMap CodeMap::fromLinkerMap(std::istream& map) {
  // A section of a group (a template instance, an inline function) is in
  // every object that used it; the linker keeps one copy and lists the others
  // as discarded. It is a part's when every copy was that part's.
  struct Placed {
    std::uint64_t address;
    std::uint64_t size;
    std::string section;
    Part part;
  };
  std::vector<Placed> placed;
  std::map<std::string, std::set<Part>> groupParts;

  enum class Listing { before, discarded, memoryMap } listing = Listing::before;
  std::string text;
  std::string pending;  // a section whose placement is on the next line
  while (std::getline(map, text)) {
    if (text.starts_with("Discarded input sections")) {
      listing = Listing::discarded;
      continue;
    }
    if (text.starts_with("Linker script and memory map")) {
      listing = Listing::memoryMap;
      continue;
    }
    if (listing == Listing::before) continue;
    std::istringstream line(text);
    std::string section = std::exchange(pending, {});
    const bool named = section.empty();
    if (named) {
      // An input section is indented by one space; an output section is not.
      if (text.size() < 2 || text[0] != ' ' || text[1] != '.') continue;
      line >> section;
    }
    if (!section.starts_with(".text")) continue;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    std::string file;
    if (!readPlacement(line, &address, &size, &file)) {
      if (named) pending = section;
      continue;
    }
    const Part part = partOfObject(file);
    if (!owned(section)) groupParts[section].insert(part);
    if (listing == Listing::memoryMap && size != 0) {
      placed.push_back({address, size, section, part});
    }
  }

  CodeMap result;
  for (const Placed& p : placed) {
    Part part = p.part;
    if (!owned(p.section)) {
      const std::set<Part>& parts = groupParts[p.section];
      part = parts.size() == 1 ? *parts.begin() : Part::shared;
    }
    if (part != Part::shared)
      result.ranges_.push_back({p.address, p.address + p.size, part});
  }
  std::sort(result.ranges_.begin(), result.ranges_.end(),
            [](const Range& a, const Range& b) { return a.begin < b.begin; });
  return result;
}

Part CodeMap::partAt(std::uint64_t address) const {
  auto after = std::upper_bound(
      ranges_.begin(), ranges_.end(), address,
      [](std::uint64_t value, const Range& range) { return value < range.begin; });
  if (after == ranges_.begin()) return Part::shared;
  const Range& range = *(after - 1);
  return address < range.end ? range.part : Part::shared;
}

}  // namespace jolvent::bench
