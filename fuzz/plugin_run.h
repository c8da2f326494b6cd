// One run of the plug-in as a host and a person meet it, for the panel's
// fuzz targets: the module's code linked in with its windows in the headless
// model, named to the stand-in host, its components made through the
// exports and attached to the host's notices. A person types into the
// panel's boxes, drags its sliders, presses its buttons and answers the
// Joint Value Setting dialog; the host opens scenes and sends its notices.
//
// check() aborts on anything wrong a person or the host could see, so that
// libFuzzer reports it with the input: a trackbar whose range or position
// lies outside what it can show, a box showing no finite number, the host
// given a value that is not finite, a counted reference kept, a protocol
// broken or the window model misused.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/failure.h"
#include "host/host_ref.h"
#include "host/plugin_interface.h"
#include "panel/control_ids.h"
#include "plugin/linked_module.h"
#include "standin_host/standin_host.h"

namespace jolvent::fuzz {

// The panel's sliders and value boxes, for the person's actions and checks.
inline constexpr int kSliders[] = {control::kPitchSlider, control::kYawSlider,
                                   control::kRollSlider, control::kJointSlider};
inline constexpr int kBoxes[] = {control::kYawBox, control::kPitchBox, control::kRollBox,
                                 control::kJointBox};

class PluginRun {
public:
  explicit PluginRun(const HeadlessRegistry& userRegistry = {});
  // Lets the plug-in go (finish) when not done yet.
  ~PluginRun();
  PluginRun(const PluginRun&) = delete;
  PluginRun& operator=(const PluginRun&) = delete;

  standin::StandInHost& host() { return host_; }
  HeadlessWindowSystem& windows() { return module_.windows(); }

  // The host opens its scene with shape selected and picks the plug-in's
  // command: the panel opens on it.
  void openPanelOn(standin::Shape& shape);
  HWND panel();
  HWND item(int id);

  // The person clicks into box and types text over its text: as a paste,
  // the whole text at once; or key by key, each character the box takes (up
  // to its limit) a change of its own.
  void type(int box, const std::string& text, bool keyByKey);
  // The thumb dragged to position (TB_THUMBTRACK), then let go.
  void drag(int slider, int position);
  // A page step to position, then its end.
  void pageStep(int slider, bool up, int position);
  void press(int button);
  // Ctrl held through a drag of slider opens the Joint Value Setting
  // dialog; the person types the three texts and presses OK, and cancels if
  // the dialog stays open (a message box was answered).
  void valueDialog(int slider, const std::array<std::string, 3>& texts);

  // What the person and the host see, checked; aborts on a fault.
  void check();
  // The host lets the plug-in go and unloads it; everything it was lent
  // must be back and every window rule kept.
  void finish();

private:
  // Each of the host's floats that changed since the last call must be
  // finite when the plug-in wrote it.
  void checkHostValues(bool written);

  standin::StandInHost host_;
  LinkedModule module_;
  HostRef<plugin_interface> main_;
  HostRef<attribute_interface> attribute_;
  std::array<std::string, 3> dialogTexts_;
  int dialogStep_ = 0;
  // Every float the host holds, by what it is, as last checked: what
  // changed since was written by the plug-in.
  std::map<std::string, std::uint32_t> hostValues_;
  bool open_ = true;
};

}  // namespace jolvent::fuzz
