// The panel's remembered position as the registry holds it: a value of any
// type and size under the panel's key. The panel opens on the screen; moved
// anywhere, it stores a position it opens on the screen again.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz/fuzzed_input.h"
#include "fuzz/plugin_run.h"
#include "panel/panel_position.h"
#include "window_system/headless_window_system.h"

namespace {

using namespace jolvent;
using namespace jolvent::fuzz;

// Opens the panel with the user's registry and checks it lies on the
// screen; then the person moves it to x, y. Answers the registry after.
HeadlessRegistry openAndMove(const HeadlessRegistry& registry, int x, int y) {
  PluginRun run(registry);
  standin::Shape& joint = run.host().scene().addBallJoint("joint");
  run.openPanelOn(joint);
  HeadlessWindowSystem& windows = run.windows();
  const RECT rect = windows.rect(run.panel());
  const int width = HeadlessWindowSystem::metric(SM_CXSCREEN);
  const int height = HeadlessWindowSystem::metric(SM_CYSCREEN);
  if (rect.left < 0 || rect.top < 0 || rect.right > width || rect.bottom > height)
    fail("the panel opened at " + std::to_string(rect.left) + "," +
         std::to_string(rect.top) + ".." + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom) + ", off the screen");
  run.check();
  windows.moveWindow(run.panel(), x, y);
  run.finish();
  return windows.registry();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    FuzzedInput input(data, size);
    HeadlessRegistry registry;
    HKEY key = nullptr;
    if (registry.createKey(HKEY_CURRENT_USER, kPositionKey, &key) != ERROR_SUCCESS)
      fail("no key for the position");
    const DWORD type = input.pick(4) == 0 ? input.word() : REG_DWORD;
    const std::vector<std::uint8_t> value = input.bytes(16);
    registry.setValue(key, kPositionValue, type, value.data(),
                      static_cast<DWORD>(value.size()));
    registry.closeKey(key);
    const int x = static_cast<std::int16_t>(input.word());
    const int y = static_cast<std::int16_t>(input.word());
    const HeadlessRegistry moved = openAndMove(registry, x, y);
    // What the move stored is a position the panel opens with on the screen.
    const std::optional<DWORD> stored = moved.readDword(kPositionKey, kPositionValue);
    if (!stored) fail("the moved panel stored no DWORD position");
    openAndMove(moved, 0, 0);
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped: ") + e.what());
  }
  return 0;
}
