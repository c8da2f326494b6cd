/*
 * Reads a callgrind dump line by line. It tracks the current object and function names with their
 * compressed numbers, the last value of each position field, and whether the next cost line is a
 * call's. Each self cost in the program's own object is charged to the part its instruction
 * address falls in, and that context's innermost function is noted as owned by the part. Costs
 * elsewhere are summed per context. Once the self costs are checked against the totals line, each
 * shared context's sum goes to its innermost owned name. Any input it cannot read throws
 * std::runtime_error.
 */
#include "bench/callgrind_dump.h"

#include <charconv>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace jolvent::bench {

namespace {

// The rest of a line with this prefix names the client request the dump was taken at and becomes
// the result's stretch.
constexpr std::string_view kTrigger = "desc: Trigger: Client Request: ";

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("callgrind dump: " + what);
}

// The whole text must parse: "12x" or an empty field fails instead of yielding 12 or 0.
std::uint64_t number(std::string_view text, int base) {
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) {
    fail("\"" + std::string(text) + "\" is no number");
  }
  return value;
}

// A position's field: absolute ("0x1f" or "31"), relative to the last one
// of its kind ("+4", "-2"), or the same ("*").
std::uint64_t subposition(std::string_view field, std::uint64_t last) {
  // With last at 0x400, "+4" gives 0x404, "-2" gives 0x3fe and "*" gives 0x400; relative offsets
  // are read in base 10.
  if (field == "*") return last;
  if (field.starts_with('+')) return last + number(field.substr(1), 10);
  if (field.starts_with('-')) return last - number(field.substr(1), 10);
  if (field.starts_with("0x")) return number(field.substr(2), 16);
  return number(field, 10);
}

// Names are compressed: "(12) name" defines the number, "(12)" uses it.
class Names {
public:
  // "(3) main" stores main under "(3)" and returns it, and a later "(3)" returns main. An
  // uncompressed entry is kept in spelled_ so the returned reference outlives the call, though the
  // next such entry overwrites it.
  const std::string& resolve(std::string_view entry) {
    if (!entry.starts_with('(')) return spelled_ = std::string(entry);
    const auto close = entry.find(')');
    if (close == std::string_view::npos) fail("a name's number is not closed");
    const std::string id(entry.substr(0, close + 1));
    std::string_view name = entry.substr(close + 1);
    if (name.starts_with(' ')) name.remove_prefix(1);
    if (!name.empty()) return byId_[id] = std::string(name);
    const auto found = byId_.find(id);
    if (found == byId_.end()) fail("name " + id + " used before it was given");
    return found->second;
  }

private:
  std::map<std::string, std::string> byId_;
  std::string spelled_;
};

// The text after the last '/', or the whole path when there is none.
std::string_view baseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A function's context, "function'caller'caller's caller...", as its
// names, innermost first; a recursion's depth ("'2") is dropped.
std::vector<std::string_view> contextNames(std::string_view context) {
  // "f'g'2'h" gives {"f", "g", "h"}; a trailing apostrophe as in "f'" adds an empty name, since
  // the loop runs once more with start equal to the size.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= context.size()) {
    auto end = context.find('\'', start);
    if (end == std::string_view::npos) end = context.size();
    const std::string_view name = context.substr(start, end - start);
    const bool depth =
        !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
    if (!depth) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Which part each function's own instructions are in; a name seen in two
// parts (two local functions of one name) is no owner.
class Owners {
public:
  // The first part seen is kept. A different part later demotes the name to shared, and it stays
  // shared, since note is called only with parts that are not shared.
  void note(std::string_view function, Part part) {
    auto [entry, added] = parts_.try_emplace(std::string(function), part);
    if (!added && entry->second != part) entry->second = Part::shared;
  }
  // A name never noted is shared, so the resolution loop moves on to the next caller.
  Part of(std::string_view function) const {
    const auto found = parts_.find(std::string(function));
    return found == parts_.end() ? Part::shared : found->second;
  }

private:
  std::map<std::string, Part> parts_;
};

}  // namespace

DumpCounts readCallgrindDump(std::istream& dump, const CodeMap& map) {
  DumpCounts result;
  std::string program;
  std::size_t positionFields = 0;
  Names objects;
  Names functions;
  std::string object;
  std::string function;
  // One value per position field, sized when positions: is read; relative fields are resolved
  // against it, and last[0] is always the instruction address.
  std::vector<std::uint64_t> last;
  bool callCost = false;  // the next cost line is a call's, not the function's own
  bool totalSeen = false;
  std::uint64_t counted = 0;
  Owners owners;
  // Keyed by the full context string, so one function reached through different callers is given
  // to different owners.
  std::map<std::string, std::uint64_t> sharedByContext;

  std::string line;
  while (std::getline(dump, line)) {
    const std::string_view text = line;
    if (text.empty() || text.starts_with('#')) continue;
    const char first = text.front();
    // Cost lines start with a digit, a sign or '*', exactly the forms subposition accepts.
    if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '*') {
      if (positionFields == 0) fail("a cost before its positions were named");
      std::istringstream fields(line);
      std::string field;
      for (std::size_t i = 0; i < positionFields; ++i) {
        if (!(fields >> field)) fail("a cost line without its positions");
        last[i] = subposition(field, last[i]);
      }
      std::uint64_t instructions = 0;
      // Only the first event, checked to be Ir, is read; a cost line with no event counts 0.
      if (fields >> field) instructions = number(field, 10);
      // A call's inclusive cost would count the callee's instructions twice. exchange also clears
      // the flag, so only the one line after calls= is skipped.
      if (std::exchange(callCost, false)) continue;  // the callee's, counted there
      counted += instructions;
      const Part part =
          baseName(object) == baseName(program) ? map.partAt(last[0]) : Part::shared;
      if (part == Part::shared) {
        sharedByContext[function] += instructions;
      } else {
        result.instructions[part] += instructions;
        owners.note(contextNames(function).front(), part);
      }
    } else if (text.starts_with("calls=")) {
      callCost = true;
    } else if (text.starts_with("fn=")) {
      function = functions.resolve(text.substr(3));
    } else if (text.starts_with("cfn=")) {
      // cfn= and cob= are resolved only so their compressed numbers are known when a later fn= or
      // ob= uses them; the current function and object stay as they were.
      functions.resolve(text.substr(4));
    } else if (text.starts_with("ob=")) {
      object = objects.resolve(text.substr(3));
    } else if (text.starts_with("cob=")) {
      objects.resolve(text.substr(4));
    } else if (text.starts_with("jump=") || text.starts_with("jcnd=")) {
      fail("jumps are not read: run callgrind without --collect-jumps");
    } else if (text.starts_with("cmd:")) {
      std::istringstream(line.substr(4)) >> program;
    } else if (text.starts_with("positions:")) {
      std::istringstream names(line.substr(10));
      std::string name;
      names >> name;
      // The first position must be instr; each further name, such as line, adds one field that
      // every cost line carries.
      if (name != "instr") fail("no instruction addresses: run with --dump-instr=yes");
      positionFields = 1;
      while (names >> name) ++positionFields;
      last.assign(positionFields, 0);
    } else if (text.starts_with("events:")) {
      std::istringstream names(line.substr(7));
      std::string name;
      if (!(names >> name) || name != "Ir") fail("the first event is not Ir");
    } else if (text.starts_with(kTrigger)) {
      result.stretch = text.substr(kTrigger.size());
    } else if (text.starts_with("totals:")) {
      result.total =
          number(std::string_view(line).substr(line.find_first_not_of(' ', 7)), 10);
      totalSeen = true;
    }
  }
  if (!totalSeen) fail("no totals");
  // A match shows every self cost was read exactly once, with no call cost taken as a self cost.
  if (counted != result.total) {
    fail("its costs add up to " + std::to_string(counted) + ", its totals say " +
         std::to_string(result.total));
  }

  // Done after every line has been read, because a shared context can come before its callers' own
  // costs have noted their owners. For "memcpy'f'g", memcpy is unowned; if f was noted as the
  // driver's, all of its instructions go to the driver.
  for (const auto& [context, instructions] : sharedByContext) {
    Part part = Part::shared;
    for (std::string_view name : contextNames(context)) {
      part = owners.of(name);
      if (part != Part::shared) break;
    }
    result.instructions[part] += instructions;
  }
  return result;
}

}  // namespace jolvent::bench
