// The event paths of the real DLL allocate nothing on the heap: its imports
// of the C runtime's allocator are redirected to counters while a user
// drags, types and the host sends its notices. Windows only.
#include <windows.h>

#include <cstdlib>

#include "tests/scenarios/module_imports_win32.h"
#include "tests/scenarios/scenario.h"

namespace jolvent::test {
namespace {

using namespace ids;

// Counts calls, not bytes, of the three redirected functions; allocationsOf resets it.
int gAllocations = 0;
// The module's original targets, which the counters forward to so that it still gets real memory,
// and which TearDown puts back.
void* (*gMalloc)(size_t) = nullptr;
void* (*gCalloc)(size_t, size_t) = nullptr;
void* (*gRealloc)(void*, size_t) = nullptr;

void* countedMalloc(size_t size) {
  ++gAllocations;
  return gMalloc(size);
}
void* countedCalloc(size_t count, size_t size) {
  ++gAllocations;
  return gCalloc(count, size);
}
void* countedRealloc(void* block, size_t size) {
  ++gAllocations;
  return gRealloc(block, size);
}

class HeapWatch : public PanelScenario {
protected:
  void SetUp() override {
    PanelScenario::SetUp();
    // A skipped scenario redirects nothing, and its TearDown then restores nothing.
    if (IsSkipped()) return;
    HMODULE module = GetModuleHandleW(L"Jolvent10.dll");
    ASSERT_NE(module, nullptr);
    // Only calls made through this module's import table are counted; allocations made by the test
    // or by other modules are not.
    gMalloc = reinterpret_cast<void* (*)(size_t)>(redirectImport(
        module, "msvcrt.dll", "malloc", reinterpret_cast<void*>(countedMalloc)));
    gCalloc = reinterpret_cast<void* (*)(size_t, size_t)>(redirectImport(
        module, "msvcrt.dll", "calloc", reinterpret_cast<void*>(countedCalloc)));
    gRealloc = reinterpret_cast<void* (*)(void*, size_t)>(redirectImport(
        module, "msvcrt.dll", "realloc", reinterpret_cast<void*>(countedRealloc)));
    // Null means there is no such import to stand in, so the count would stay 0 and the scenario
    // would pass without watching anything.
    ASSERT_NE(gMalloc, nullptr)
        << "the module no longer allocates through msvcrt's malloc";
    ASSERT_NE(gCalloc, nullptr);
    ASSERT_NE(gRealloc, nullptr);
  }
  void TearDown() override {
    if (IsSkipped()) {
      PanelScenario::TearDown();
      return;
    }
    HMODULE module = GetModuleHandleW(L"Jolvent10.dll");
    // The originals go back before the base teardown, so the panel shuts down with the module's
    // own allocator.
    redirectImport(module, "msvcrt.dll", "malloc", reinterpret_cast<void*>(gMalloc));
    redirectImport(module, "msvcrt.dll", "calloc", reinterpret_cast<void*>(gCalloc));
    redirectImport(module, "msvcrt.dll", "realloc", reinterpret_cast<void*>(gRealloc));
    PanelScenario::TearDown();
  }

  // Allocations the module made while action ran.
  template <class Action>
  int allocationsOf(Action action) {
    // Reset before each action, so each count covers that action alone.
    gAllocations = 0;
    action();
    return gAllocations;
  }
};

TEST_F(HeapWatch, TheEventPathsAllocateNothingButTheActiveShapeNoticesCopyOfTheList) {
  standin::Shape& joint = scene().addBallJoint("neck");
  standin::Shape& valued = scene().addValuedJoint("jaw", 2, 0, -1, 1);
  joint.motion().setPresent(true);
  host.app().setRecordingMotion(true);
  openPanelOn({&joint});

  EXPECT_EQ(allocationsOf([&] { drag(kYawSlider, {10, 20}); }), 0) << "slider messages";
  EXPECT_EQ(allocationsOf([&] { type(kPitchBox, "200"); }), 0) << "a typed commit";
  EXPECT_EQ(allocationsOf([&] { type(kPitchBox, "x"); }), 0) << "a rejected text";
  EXPECT_EQ(allocationsOf([&] { host.notifier().refresh(); }), 0) << "a refresh";
  EXPECT_EQ(allocationsOf([&] { host.notifier().shapesChanged({&joint}); }), 0);
  EXPECT_EQ(allocationsOf([&] { host.notifier().sceneOpened(); }), 0);
  EXPECT_EQ(allocationsOf([&] { press(kUndo); }), 0);
  // The one allocation expected: the new active-shape list is copied when the selection changes.
  EXPECT_EQ(allocationsOf([&] { select({&valued}); }), 1) << "the copy of the list";
  EXPECT_EQ(allocationsOf([&] { drag(kJointSlider, {50}); }), 0);
  EXPECT_EQ(allocationsOf([&] { host.notifier().jointDropped(); }), 0);
}

}  // namespace
}  // namespace jolvent::test
