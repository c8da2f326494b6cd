// A value box's typed text through the real commit path: a joint of any
// kind with any limits, then texts typed or pasted into the four boxes, up to
// and beyond the box's eleven characters.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz/person_actions.h"
#include "fuzz/plugin_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jolvent::fuzz;
  try {
    FuzzedInput input(data, size);
    PluginRun run;
    jolvent::standin::Shape& joint = addJoint(run.host().scene(), input);
    run.openPanelOn(joint);
    run.check();
    for (int i = 0; i < 16 && !input.empty(); ++i) {
      act(run, joint, input, Action::type);
      run.check();
    }
    run.finish();
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
