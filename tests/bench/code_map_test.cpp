// The benchmark's map of the program's code: which part each object's code
// belongs to, and where the linker put it.
#include "bench/code_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

namespace jolvent::bench {
namespace {

TEST(CodeMapTest, EachObjectBelongsToThePartOfItsLibrary) {
  const struct {
    const char* path;
    Part part;
  } cases[] = {
      {"../math/libjolvent_math.a(euler.cpp.o)", Part::plugin},
      {"../host/libjolvent_host.a(plugin_interface.cpp.o)", Part::plugin},
      {"../editing/libjolvent_editing.a(apply_changes.cpp.o)", Part::plugin},
      {"../panel/libjolvent_panel.a(sliders.cpp.o)", Part::plugin},
      {"../notices/libjolvent_notices.a(notices.cpp.o)", Part::plugin},
      {"../plugin/libjolvent_plugin.a(components.cpp.o)", Part::plugin},
      {"../plugin/libjolvent_linked_module.a(linked_module.cpp.o)", Part::plugin},
      {"../standin_host/libjolvent_standin_host.a(scene.cpp.o)", Part::host},
      {"../window_system/libjolvent_window_system.a(headless_messages.cpp.o)",
       Part::windows},
      {"CMakeFiles/jolvent_bench.dir/event_session.cpp.o", Part::driver},
      {"../reference/libjolvent_written_steps.a(written_steps.cpp.o)", Part::driver},
      // Counted for whoever allocates, like the C library.
      {"CMakeFiles/jolvent_bench.dir/allocation_counter.cpp.o", Part::shared},
      {"/usr/lib/gcc/x86_64-linux-gnu/12/crtbeginS.o", Part::shared},
      {"/usr/lib/x86_64-linux-gnu/libc_nonshared.a(atexit.oS)", Part::shared},
      // A library named like ours elsewhere is named in full or not at all.
      {"../panel/libjolvent_panel_extra.a(x.cpp.o)", Part::shared},
  };
  for (const auto& c : cases) EXPECT_EQ(partOfObject(c.path), c.part) << c.path;
}

// As GNU ld writes it: discarded sections first (the copies of a group the
// linker did not keep among them), a long section name with its placement on
// the next line, fills, symbols, and other output sections.
constexpr const char* kMap =
    R"(Archive member included to satisfy reference by file (symbol)

Discarded input sections

 .text._ZN7jolvent3fooEv
                0x0000000000000000       0x10 ../panel/libjolvent_panel.a(sliders.cpp.o)
 .text          0x0000000000000000       0x20 ../panel/libjolvent_panel.a(refresh.cpp.o)
 .text._ZNSt6vectorIiSaIiEE17_M_realloc_insertIJRKiEEEvN9__gnu_cxx17__normal_iteratorIPiS1_EEDpOT_
                0x0000000000000000       0x80 ../standin_host/libjolvent_standin_host.a(scene.cpp.o)
 .text.unlikely._ZN7jolvent7standin5ShapeC2Ev
                0x0000000000000000       0x20 ../standin_host/libjolvent_standin_host.a(scene.cpp.o)
 .text._ZN7jolvent7HostRefINS_6StreamEED2Ev
                0x0000000000000000       0x20 ../editing/libjolvent_editing.a(settings_stream.cpp.o)

Memory Configuration

Name             Origin             Length             Attributes
*default*        0x0000000000000000 0xffffffffffffffff

Linker script and memory map

.plt            0x0000000000000f00       0x40
 *(.plt)
.text           0x0000000000001000     0x2000
 *(.text.unlikely .text.*_unlikely .text.unlikely.*)
 .text.unlikely
                0x0000000000001000       0x40 ../panel/libjolvent_panel.a(sliders.cpp.o)
 .text.unlikely._ZN7jolvent7standin5ShapeC2Ev
                0x0000000000001040       0x20 ../standin_host/libjolvent_standin_host.a(shape.cpp.o)
 *(.text.startup .text.startup.*)
 .text.startup  0x0000000000001060       0x30 CMakeFiles/jolvent_bench.dir/main.cpp.o
                0x0000000000001060                main
 *fill*         0x0000000000001090       0x10 
 .text          0x00000000000010a0       0x22 /usr/lib/x86_64-linux-gnu/Scrt1.o
                0x00000000000010a0                _start
 .text          0x0000000000001100      0x100 ../panel/libjolvent_panel.a(sliders.cpp.o)
                0x0000000000001100                jolvent::showSliderValue(jolvent::Channel, jolvent::JointKind)
 .text._ZNSt6vectorIiSaIiEE17_M_realloc_insertIJRKiEEEvN9__gnu_cxx17__normal_iteratorIPiS1_EEDpOT_
                0x0000000000001200       0x80 ../panel/libjolvent_panel.a(sliders.cpp.o)
 .text          0x0000000000001280      0x100 ../standin_host/libjolvent_standin_host.a(scene.cpp.o)
 .text          0x0000000000001380       0x80 ../window_system/libjolvent_window_system.a(headless_messages.cpp.o)
 .text          0x0000000000001400       0x40 CMakeFiles/jolvent_bench.dir/allocation_counter.cpp.o
 .text          0x0000000000001440       0x40 CMakeFiles/jolvent_bench.dir/event_session.cpp.o
 .text          0x0000000000001480        0x0 ../notices/libjolvent_notices.a(notices.cpp.o)
 .text._ZN7jolvent7HostRefINS_6StreamEED2Ev
                0x00000000000014c0       0x20 ../panel/libjolvent_panel.a(refresh.cpp.o)

.fini           0x0000000000003000        0xd
 .fini          0x0000000000003000        0x8 /usr/lib/x86_64-linux-gnu/crti.o
)";

TEST(CodeMapTest, AnAddressBelongsToThePartWhoseObjectsHadItsSection) {
  std::istringstream text(kMap);
  const CodeMap map = CodeMap::fromLinkerMap(text);
  const struct {
    std::uint64_t address;
    Part part;
  } cases[] = {
      {0x0000, Part::shared},  // discarded: placed nowhere
      {0x0f10, Part::shared},  // the procedure linkage table
      {0x1000, Part::plugin},  // a cold part of the panel's code
      {0x103f, Part::plugin},
      {0x1040, Part::host},    // an inline function's cold part, made by the host alone
      {0x1060, Part::driver},  // main, in .text.startup
      {0x108f, Part::driver},
      {0x1090, Part::shared},  // fill
      {0x10a0, Part::shared},  // the C runtime's start
      {0x1100, Part::plugin},
      {0x11ff, Part::plugin},
      {0x1200, Part::shared},  // a template instance the panel and the host made
      {0x1280, Part::host},
      {0x137f, Part::host},
      {0x1380, Part::windows},
      {0x1400, Part::shared},  // the allocation counter
      {0x1440, Part::driver},
      {0x1480, Part::shared},  // an empty section owns nothing
      {0x14c0, Part::plugin},  // a template instance made in two rooms of the plug-in
      {0x14df, Part::plugin},
      {0x3000, Part::shared},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.partAt(c.address), c.part) << std::hex << c.address;
  }
  EXPECT_EQ(map.rangeCount(), 8U);
}

}  // namespace
}  // namespace jolvent::bench
