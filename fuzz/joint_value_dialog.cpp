// The Joint Value Setting dialog's three texts, for any slider of a joint of
// any kind and limits; what OK takes becomes the slider's range and value.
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
    for (int i = 0; i < 8 && !input.empty(); ++i) {
      // Mostly the dialog; a drag or typing between shows its numbers used.
      const std::size_t choice = input.pick(4);
      act(run, joint, input,
          choice == 0   ? Action::drag
          : choice == 1 ? Action::type
                        : Action::valueDialog);
      run.check();
    }
    run.finish();
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
