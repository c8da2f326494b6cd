#include "fuzz/plugin_run.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "editing/edit_state.h"
#include "host/module_boundary.h"
#include "panel/control_ids.h"
#include "panel/value_text.h"
#include "plugin/discovery.h"
#include "window_system/headless_window_system.h"
#include "window_system/trackbar.h"

namespace jolvent::fuzz {

namespace {

constexpr int kValueDialogBoxes[] = {control::kMinBox, control::kCurBox,
                                     control::kMaxBox};

std::uint32_t bitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float floatOf(std::uint32_t bits) {
  float value = 0.0F;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A box shows a number: its own or one the person typed and it took, digits
// with a minus first and points, that atof reads as finite. A text it refused
// is replaced by the last number it showed, never left empty.
bool showsFiniteNumber(const std::string& text) {
  return isNumberText(text.c_str()) && std::isfinite(std::atof(text.c_str()));
}

}  // namespace

PluginRun::PluginRun(const HeadlessRegistry& userRegistry) : module_(userRegistry) {
  host_.journal().setRecording(false);
  componentName(&PluginInterfaceId, 0, host_.appInterface());
  main_ = createLinkedComponent<plugin_interface>(PluginInterfaceId);
  attribute_ = createLinkedComponent<attribute_interface>(AttributeInterfaceId);
  if (!main_ || !attribute_) fail("create_interface made no component");
  host_.notifier().attach(main_.get());

  HeadlessWindowSystem& windows = module_.windows();
  // The person in the Joint Value Setting dialog: one step a round, the
  // three texts, then OK, then Cancel for a dialog that stays open.
  windows.setModalUser([this](HWND dialog) {
    HeadlessWindowSystem& model = module_.windows();
    const int step = dialogStep_++;
    if (step < 3) {
      model.sendMessage(model.item(dialog, kValueDialogBoxes[step]), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(dialogTexts_[step].c_str()));
      return;
    }
    const int button = step == 3 ? IDOK : IDCANCEL;
    model.sendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(button), 0U),
                      reinterpret_cast<LPARAM>(model.item(dialog, button)));
  });
  windows.setMessageBoxUser(
      [](const HeadlessWindowSystem::MessageBoxRecord&) { return IDOK; });
}

PluginRun::~PluginRun() {
  // A run that failed has already ended the process; this one is only let go.
  if (open_) finish();
}

void PluginRun::openPanelOn(standin::Shape& shape) {
  // What the scene holds before the plug-in sees it is the host's, any bits.
  checkHostValues(false);
  host_.app().openScene();
  host_.notifier().sceneOpened();
  host_.scene().select({&shape});
  host_.notifier().command();
  if (panel() == nullptr) fail("the command opened no panel");
}

HWND PluginRun::panel() {
  HeadlessWindowSystem& windows = module_.windows();
  for (HWND dialog : windows.dialogs()) {
    const HeadlessWindowSystem::Window* window = windows.window(dialog);
    if (!window->modal && window->proc != nullptr) return dialog;
  }
  return nullptr;
}

HWND PluginRun::item(int id) {
  return module_.windows().item(panel(), id);
}

void PluginRun::type(int box, const std::string& text, bool keyByKey) {
  HeadlessWindowSystem& windows = module_.windows();
  HWND edit = item(box);
  if (edit == nullptr || !windows.isEnabled(edit)) return;
  windows.giveFocus(edit);
  const auto limit =
      static_cast<std::size_t>(windows.sendMessage(edit, EM_GETLIMITTEXT, 0, 0));
  if (!keyByKey) {
    // A paste over the whole text: the box takes as much as its limit.
    const std::string pasted = text.substr(0, limit);
    windows.sendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
    return;
  }
  // Each key adds one character to what the box holds now, while it takes
  // more; the first replaces its selected text.
  std::string typed;
  for (char c : text) {
    typed = typed.empty() ? std::string(1, c) : windows.text(edit) + c;
    if (typed.size() > limit) break;
    windows.sendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  }
}

void PluginRun::drag(int slider, int position) {
  HeadlessWindowSystem& windows = module_.windows();
  HWND trackbar = item(slider);
  const auto sender = reinterpret_cast<LPARAM>(trackbar);
  windows.giveFocus(trackbar);
  windows.sendMessage(trackbar, TBM_SETPOS, TRUE, position);
  const auto at = static_cast<int>(windows.sendMessage(trackbar, TBM_GETPOS, 0, 0));
  windows.sendMessage(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBTRACK, at), sender);
  windows.sendMessage(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBPOSITION, at),
                      sender);
  windows.sendMessage(panel(), WM_HSCROLL, packTrackbarScroll(TB_ENDTRACK, 0), sender);
}

void PluginRun::pageStep(int slider, bool up, int position) {
  HeadlessWindowSystem& windows = module_.windows();
  HWND trackbar = item(slider);
  const auto sender = reinterpret_cast<LPARAM>(trackbar);
  windows.giveFocus(trackbar);
  windows.sendMessage(trackbar, TBM_SETPOS, TRUE, position);
  windows.sendMessage(panel(), WM_HSCROLL,
                      packTrackbarScroll(up ? TB_PAGEUP : TB_PAGEDOWN, 0), sender);
  windows.sendMessage(panel(), WM_HSCROLL, packTrackbarScroll(TB_ENDTRACK, 0), sender);
}

void PluginRun::press(int button) {
  HeadlessWindowSystem& windows = module_.windows();
  HWND control = item(button);
  // The mouse does nothing to a disabled button.
  if (control != nullptr && windows.isEnabled(control))
    windows.sendMessage(control, BM_CLICK, 0, 0);
}

void PluginRun::valueDialog(int slider, const std::array<std::string, 3>& texts) {
  HeadlessWindowSystem& windows = module_.windows();
  dialogTexts_ = texts;
  dialogStep_ = 0;
  HWND trackbar = item(slider);
  windows.setKeyDown(VK_CONTROL, true);
  const auto at = static_cast<int>(windows.sendMessage(trackbar, TBM_GETPOS, 0, 0));
  windows.sendMessage(panel(), WM_HSCROLL, packTrackbarScroll(TB_THUMBTRACK, at),
                      reinterpret_cast<LPARAM>(trackbar));
  windows.setKeyDown(VK_CONTROL, false);
}

void PluginRun::check() {
  HeadlessWindowSystem& windows = module_.windows();
  if (panel() != nullptr) {
    for (int id : kSliders) {
      HWND trackbar = item(id);
      const auto ask = [&](UINT message) {
        return static_cast<int>(windows.sendMessage(trackbar, message, 0, 0));
      };
      const int minimum = ask(TBM_GETRANGEMIN), maximum = ask(TBM_GETRANGEMAX);
      const int position = ask(TBM_GETPOS);
      // An angle slider always spans a whole turn either way; a range that
      // wrapped in its 16-bit halves would show otherwise.
      if (id != control::kJointSlider && (minimum != -360 || maximum != 360))
        fail("slider " + std::to_string(id) + " range " + std::to_string(minimum) + ".." +
             std::to_string(maximum));
      // The Joint slider's limits in order show as a range in order, however
      // far beyond what its 16-bit halves hold they lie.
      const AngleLimits& limits = angleLimits();
      if (id == control::kJointSlider && limits.jointMin <= limits.jointMax &&
          minimum > maximum)
        fail("the Joint slider's range " + std::to_string(minimum) + ".." +
             std::to_string(maximum) + " for limits " + std::to_string(limits.jointMin) +
             ".." + std::to_string(limits.jointMax));
      if (minimum <= maximum && (position < minimum || position > maximum))
        fail("slider " + std::to_string(id) + " at " + std::to_string(position) +
             " outside " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    for (int id : kBoxes) {
      const std::string text = windows.text(item(id));
      if (!showsFiniteNumber(text))
        fail("box " + std::to_string(id) + " shows \"" + text + "\"");
    }
  }
  checkHostValues(true);
}

// Every float the host holds for a shape, by what it is. What the plug-in
// writes (a rotation, a value, a stream's float) must be finite, whatever
// it read.
void PluginRun::checkHostValues(bool written) {
  std::map<std::string, std::uint32_t> values;
  for (standin::Shape* shape : host_.scene().shapesInOrder()) {
    const std::string name = shape->name() + "#" + std::to_string(shape->handle());
    const Quaternion& q = shape->rotation();
    const float rotation[] = {q.w, q.x, q.y, q.z};
    for (int i = 0; i < 4; ++i)
      values[name + ".rotation" + std::to_string(i)] = bitsOf(rotation[i]);
    values[name + ".value"] = bitsOf(shape->value());
    values[name + ".minimum"] = bitsOf(shape->minimum());
    values[name + ".maximum"] = bitsOf(shape->maximum());
    for (const standin::StreamObject* stream : shape->allStreams()) {
      const std::vector<std::uint8_t>& bytes = stream->bytes();
      for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, bytes.data() + at, sizeof bits);
        values[name + ".stream@" + std::to_string(at)] = bits;
      }
    }
  }
  for (const auto& [what, bits] : values) {
    const auto before = hostValues_.find(what);
    const bool changed = before == hostValues_.end() || before->second != bits;
    if (written && changed && !std::isfinite(floatOf(bits)))
      fail("the host was given " + std::to_string(floatOf(bits)) + " as " + what);
  }
  hostValues_ = std::move(values);
}

void PluginRun::finish() {
  if (!open_) return;
  open_ = false;
  try {
    host_.notifier().detach(main_.get());
    main_.reset();
    attribute_.reset();
    module_.detach();
  } catch (const std::exception& e) {
    fail(std::string("letting the plug-in go threw: ") + e.what());
  }
  const std::string hostProblems = host_.problems();
  if (!hostProblems.empty()) fail("the host found: " + hostProblems);
  const std::string windowProblems = module_.windows().problems();
  if (!windowProblems.empty()) fail("the window system found: " + windowProblems);
  module_.windows().setModalUser(nullptr);
  module_.windows().setMessageBoxUser(nullptr);
}

}  // namespace jolvent::fuzz
