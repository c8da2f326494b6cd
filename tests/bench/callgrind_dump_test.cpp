// Reading callgrind's dumps: every instruction counted once, for the part
// whose code it is or, in shared code, for the innermost caller with a part.
#include "bench/callgrind_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace jolvent::bench {
namespace {

// The plug-in's code at 0x1100, the host's at 0x1280, the window system's at
// 0x1380 and the driver's at 0x1440; at 0x1200 a template instance that both
// the plug-in and the host made.
constexpr const char* kMap = R"(Discarded input sections

 .text._ZNSt6vectorIiSaIiEE4growEv
                0x0000000000000000       0x80 ../standin_host/libjolvent_standin_host.a(scene.cpp.o)

Linker script and memory map

.text           0x0000000000001000     0x2000
 .text          0x0000000000001100      0x100 ../panel/libjolvent_panel.a(sliders.cpp.o)
 .text._ZNSt6vectorIiSaIiEE4growEv
                0x0000000000001200       0x80 ../panel/libjolvent_panel.a(sliders.cpp.o)
 .text          0x0000000000001280      0x100 ../standin_host/libjolvent_standin_host.a(scene.cpp.o)
 .text          0x0000000000001380       0x80 ../window_system/libjolvent_window_system.a(headless_messages.cpp.o)
 .text          0x0000000000001440       0x40 CMakeFiles/jolvent_bench.dir/event_session.cpp.o
)";

CodeMap codeMap() {
  std::istringstream text(kMap);
  return CodeMap::fromLinkerMap(text);
}

const std::string kHeader = R"(# callgrind format
version: 1
creator: callgrind-3.19.0
pid: 4242
cmd:  build/bench/bench/jolvent_bench --count-instructions
part: 3

desc: I1 cache: 
desc: Timerange: Basic block 100 - 200
desc: Trigger: Client Request: event/thumb track

positions: instr line
events: Ir
summary: 188

)";

// Compressed names and positions, calls whose inclusive costs are the
// callee's, a call's target given relative to the last position (which it
// does not move), the C library's code, a template instance, a recursion's
// depth in a context, and code whose context has no part.
const std::string kBody = R"(ob=(1) /work/build/bench/bench/jolvent_bench
fl=(1) ???
fn=(1) driverLoop()'main
0x1440 0 5
+4 0 3
cfn=(2) jolvent::showSliderValue()'driverLoop()'main
calls=2 0x1100 0
* 0 1000
+2 0 1

fn=(2)
0x1100 0 40
+8 0 10
cob=(2) /usr/lib/x86_64-linux-gnu/libc.so.6
cfi=(2) ./malloc/malloc.c
cfn=(3) malloc'jolvent::showSliderValue()'driverLoop()'main
calls=1 -100 0
* 0 77
-4 0 2

ob=(2)
fl=(2)
fn=(3)
0x98930 0 70

ob=(1)
fl=(1)
fn=(4) std::vector<int>::grow()'jolvent::standin::Scene::add()'2'jolvent::standin::Scene::add()'driverLoop()
0x1200 0 30
fn=(5) jolvent::standin::Scene::add()'driverLoop()'main
0x1280 0 12
fn=(6) jolvent::HeadlessWindowSystem::sendMessage()'driverLoop()'main
0x1380 0 9
fn=(7) 0x0000000000001a00'_dl_start
0x1a00 0 6
)";

TEST(CallgrindDumpTest, EveryInstructionCountsOnceForItsPart) {
  std::istringstream dump(kHeader + kBody + "totals: 188\n");
  const DumpCounts counts = readCallgrindDump(dump, codeMap());
  EXPECT_EQ(counts.stretch, "event/thumb track");
  EXPECT_EQ(counts.total, 188U);
  EXPECT_EQ(counts.instructions[Part::driver], 9U);
  EXPECT_EQ(counts.instructions[Part::plugin], 122U) << "its own 52 and malloc's 70";
  EXPECT_EQ(counts.instructions[Part::host], 42U) << "its own 12 and the vector's 30";
  EXPECT_EQ(counts.instructions[Part::windows], 9U);
  EXPECT_EQ(counts.instructions[Part::shared], 6U);
  EXPECT_EQ(counts.instructions.total(), counts.total);
}

TEST(CallgrindDumpTest, TheProgramsEndHasNoStretch) {
  std::string header = kHeader;
  header.replace(header.find("Client Request: event/thumb track"),
                 std::string("Client Request: event/thumb track").size(),
                 "Program termination");
  std::istringstream dump(header + kBody + "totals: 188\n");
  EXPECT_EQ(readCallgrindDump(dump, codeMap()).stretch, "");
}

TEST(CallgrindDumpTest, ADumpItCannotReadIsRefused) {
  const struct {
    const char* title;
    std::string text;
  } cases[] = {
      {"no totals", kHeader + kBody},
      {"costs that do not add up to the totals", kHeader + kBody + "totals: 189\n"},
      {"no instruction addresses",
       "positions: line\nevents: Ir\nfn=(1) f\n12 5\ntotals: 5\n"},
      {"another first event",
       "positions: instr\nevents: Dr Ir\nfn=(1) f\n0x10 5\ntotals: 5\n"},
      {"a name used before it was given",
       "positions: instr\nevents: Ir\nfn=(9)\n0x10 5\ntotals: 5\n"},
      {"jumps",
       "positions: instr\nevents: Ir\nfn=(1) f\njump=3 0x20\n0x10 5\ntotals: 5\n"},
      {"a cost that is no number",
       "positions: instr\nevents: Ir\nfn=(1) f\n0x10 5x\ntotals: 5\n"},
  };
  for (const auto& c : cases) {
    std::istringstream dump(c.text);
    EXPECT_THROW(readCallgrindDump(dump, codeMap()), std::runtime_error) << c.title;
  }
}

}  // namespace
}  // namespace jolvent::bench
