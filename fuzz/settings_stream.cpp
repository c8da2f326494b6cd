// A ball joint's settings stream of any length and any float bit patterns
// (NaNs, infinities, denormals), read at refresh and written at every change
// the person makes: drags, typing, UNDO, RESET and the Joint Value Setting
// dialog, with the host's notices between.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "editing/settings_stream.h"
#include "fuzz/person_actions.h"
#include "fuzz/plugin_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jolvent::fuzz;
  try {
    FuzzedInput input(data, size);
    PluginRun run;
    jolvent::standin::StandInScene& scene = run.host().scene();
    scene.setMotionMode(input.flag());
    jolvent::standin::Shape& joint =
        scene.addBallJoint("joint", nullptr, {}, {0.70710677F, 0.0F, 0.70710677F, 0.0F});
    if (!input.flag()) joint.putStream(jolvent::kJointSettingsKey, input.bytes(80));
    run.openPanelOn(joint);
    run.check();
    for (int i = 0; i < 16 && !input.empty(); ++i) {
      act(run, joint, input,
          static_cast<Action>(input.pick(static_cast<int>(Action::count))));
      run.check();
    }
    run.finish();
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
