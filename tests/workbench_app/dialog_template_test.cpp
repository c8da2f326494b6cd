#include "workbench/core/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workbench/core/script.h"

namespace jolvent::workbench {
namespace {

// A dialog template's bytes, written as a resource compiler lays them out.
class TemplateBytes {
public:
  // A number in width bytes, little-endian; wider than 8, zeros after.
  void field(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
      bytes.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
  }
  void text(const std::string& ascii) {
    for (char c : ascii) field(static_cast<unsigned char>(c), 2);
    field(0, 2);
  }
  void atom(std::uint16_t value) {
    field(0xFFFF, 2);
    field(value, 2);
  }
  void align() {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
  std::vector<std::uint8_t> bytes;
};

constexpr std::uint32_t kSetFont = 0x40;

// A panel of a slider (by class name, upper case as windres stores it), an
// edit box and a button (by their atoms), extended or not.
std::vector<std::uint8_t> panelTemplate(bool extended) {
  TemplateBytes t;
  if (extended) {
    t.field(0xFFFF0001U, 4);
    t.field(0, 4);  // help id
    t.field(0, 4);  // extended style
    t.field(kSetFont, 4);
  } else {
    t.field(kSetFont, 4);
    t.field(0, 4);
  }
  t.field(3, 2);
  t.field(0, 8);
  t.field(0, 2);  // no menu
  t.field(0, 2);  // the dialog class
  t.text("Panel");
  t.field(9, 2);
  if (extended) t.field(0, 4);
  t.text("MS UI Gothic");
  const auto item = [&](std::uint32_t id, auto writeClass, const char* text) {
    t.align();
    t.field(0, extended ? 12 : 8);
    t.field(0, 8);
    t.field(id, extended ? 4 : 2);
    writeClass();
    t.text(text);
    t.field(0, 2);
  };
  item(
      1002, [&] { t.text("MSCTLS_TRACKBAR32"); }, "");
  item(
      1013, [&] { t.atom(0x81); }, "0");
  item(
      1010, [&] { t.atom(0x80); }, "Zero");
  return t.bytes;
}

TEST(DialogTemplate, NamesEachControlsKind) {
  for (const bool extended : {true, false}) {
    SCOPED_TRACE(extended);
    const std::vector<std::uint8_t> bytes = panelTemplate(extended);
    DialogControls controls;
    ASSERT_TRUE(addTemplateControls(bytes.data(), bytes.size(), controls));
    EXPECT_EQ(controls, (DialogControls{{1002, ControlClass::slider},
                                        {1010, ControlClass::button},
                                        {1013, ControlClass::editBox}}));
    // Cut anywhere, it is no template and adds nothing.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      DialogControls cut;
      EXPECT_FALSE(addTemplateControls(bytes.data(), size, cut)) << size;
      EXPECT_TRUE(cut.empty());
    }
  }
}

// With the panel's controls known, a step names a control of its own kind.
TEST(DialogTemplate, ScriptStepsNameControlsOfTheirKind) {
  const std::vector<std::uint8_t> bytes = panelTemplate(true);
  DialogControls panel;
  ASSERT_TRUE(addTemplateControls(bytes.data(), bytes.size(), panel));
  EXPECT_EQ(parseScript("drag 1002 5\ntype 1013 1\npress 1010\n", &panel).size(), 3U);
  // A channel's word is checked as its control's id.
  EXPECT_EQ(parseScript("drag yaw 5\ntype pitch 1\n", &panel).size(), 2U);
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"drag 1013 5\n", "line 1: the panel's control 1013 is not a slider"},
      {"dump\nslow-drag 1010 5\n", "line 2: the panel's control 1010 is not a slider"},
      {"ctrl-drag 1013\n", "line 1: the panel's control 1013 is not a slider"},
      {"type 1002 1\n", "line 1: the panel's control 1002 is not an edit box"},
      {"press 1013\n", "line 1: the panel's control 1013 is not a button"},
      {"press 1099\n", "line 1: the panel has no control 1099"},
      {"drag pitch 5\n", "line 1: the panel has no control 1001: drag pitch 5"},
  };
  for (const auto& c : cases) {
    try {
      parseScript(c.text, &panel);
      ADD_FAILURE() << c.text;
    } catch (const ScriptError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0U) << error.what();
    }
  }
}

}  // namespace
}  // namespace jolvent::workbench
