/*
 * Checks each of the four panel channels against the panel dialog template: its slider must be a
 * trackbar and its box an edit control on the same row. The lowercased static label left of the
 * slider on that row must be the channel's word. panelChannelNamed must find each channel by its
 * exact word, and none for a differently cased or empty word.
 */
#include "workbench/core/script_controls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "panel/dialog_templates.h"

namespace jolvent::workbench {
namespace {

const ControlTemplate* controlOf(const DialogTemplate& dialog, int id) {
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  return nullptr;
}

bool sameRow(const ControlTemplate& a, const ControlTemplate& b) {
  // The row test asks whether b's vertical middle falls inside a's span, so controls of different
  // heights can match; swapping a and b can change the answer.
  const int middle = b.y + b.height / 2;
  return middle >= a.y && middle < a.y + a.height;
}

std::string lowerCase(const char* text) {
  std::string lower;
  for (const char* c = text; *c != '\0'; ++c)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return lower;
}

// Each channel's word is the label the panel shows on its slider's row, and
// its slider and box are a trackbar and an edit box on that row.
TEST(ScriptControls, EachWordIsTheLabelOnItsSlidersRow) {
  const DialogTemplate& panel = kPanelDialogTemplate;
  ASSERT_EQ(panelChannels().size(), 4U);
  for (const PanelChannel& channel : panelChannels()) {
    const ControlTemplate* slider = controlOf(panel, channel.slider);
    const ControlTemplate* box = controlOf(panel, channel.box);
    ASSERT_NE(slider, nullptr) << channel.word;
    ASSERT_NE(box, nullptr) << channel.word;
    EXPECT_EQ(std::string(slider->className), "msctls_trackbar32") << channel.word;
    EXPECT_EQ(lowerCase(box->className), "edit") << channel.word;
    EXPECT_TRUE(sameRow(*slider, *box)) << channel.word;
    std::string label;
    for (int i = 0; i < panel.controlCount; ++i) {
      const ControlTemplate& control = panel.controls[i];
      if (lowerCase(control.className) == "static" && control.x < slider->x &&
          sameRow(*slider, control))
        label = lowerCase(control.text);
    }
    EXPECT_EQ(label, channel.word);
    EXPECT_EQ(panelChannelNamed(channel.word), &channel);
  }
  EXPECT_EQ(panelChannelNamed("Yaw"), nullptr);
  EXPECT_EQ(panelChannelNamed(""), nullptr);
}

}  // namespace
}  // namespace jolvent::workbench
