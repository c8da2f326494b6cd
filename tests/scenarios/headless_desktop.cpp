/*
 * Drives the headless window system as a scripted user at its screen. The constructor registers
 * two callbacks, so that each round of a modal dialog's loop calls actIn and each message box
 * calls answerMessageBox, and the destructor clears them again. scriptModal installs a list of
 * DialogSteps that both callbacks consume in order through nextStep_. Along the way they record
 * each new modal dialog's texts and each message box, and they collect problems wherever the
 * script and the screen disagree. problems() joins those with the window system's own, and the
 * remaining methods forward to the window system or its registry.
 */
#include "tests/scenarios/headless_desktop.h"

#include <algorithm>
#include <utility>

namespace jolvent::test {

HeadlessDesktop::HeadlessDesktop(HeadlessWindowSystem& windows) : windows_(windows) {
  // Both callbacks capture this, so they are valid only while this desktop lives.
  windows_.setModalUser([this](HWND dialog) { actIn(dialog); });
  windows_.setMessageBoxUser([this](const HeadlessWindowSystem::MessageBoxRecord& box) {
    return answerMessageBox(box);
  });
}

HeadlessDesktop::~HeadlessDesktop() {
  // Clears the callbacks so that the window system keeps nothing that captures the destroyed
  // desktop.
  windows_.setModalUser(nullptr);
  windows_.setMessageBoxUser(nullptr);
}

HWND HeadlessDesktop::panel() {
  // Takes the first dialog in the order dialogs() lists them; a modal dialog open over the panel
  // is passed over because it is modal.
  for (HWND dialog : windows_.dialogs()) {
    const HeadlessWindowSystem::Window* window = windows_.window(dialog);
    if (!window->modal && window->proc != nullptr) return dialog;
  }
  return nullptr;
}

HWND HeadlessDesktop::item(HWND dialog, int id) {
  return windows_.item(dialog, id);
}

LRESULT HeadlessDesktop::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return windows_.sendMessage(window, message, wParam, lParam);
}

void HeadlessDesktop::setFocus(HWND window) {
  windows_.giveFocus(window);
}
HWND HeadlessDesktop::focus() {
  return windows_.focus();
}
void HeadlessDesktop::pressKey(HWND window, int virtualKey) {
  // A key press is a WM_KEYDOWN followed by a WM_KEYUP for the same key, both with lParam 0.
  windows_.sendMessage(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
  windows_.sendMessage(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}

std::string HeadlessDesktop::text(HWND window) {
  const auto length = windows_.sendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  // One extra char is for the terminating null that WM_GETTEXT writes within the buffer size; for
  // "12", length is 2, the buffer is 3, and 2 are copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied = windows_.sendMessage(window, WM_GETTEXT, text.size(),
                                           reinterpret_cast<LPARAM>(text.data()));
  // Cuts to the count WM_GETTEXT copied, dropping the null and any shortfall.
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

bool HeadlessDesktop::enabled(HWND window) {
  return windows_.isEnabled(window);
}
bool HeadlessDesktop::visible(HWND window) {
  return windows_.isVisible(window);
}
RECT HeadlessDesktop::rect(HWND window) {
  return windows_.rect(window);
}
void HeadlessDesktop::moveWindow(HWND window, int x, int y) {
  windows_.moveWindow(window, x, y);
}

void HeadlessDesktop::setCursor(int x, int y) {
  windows_.setCursorPos(x, y);
}
void HeadlessDesktop::setControlKey(bool down) {
  windows_.setKeyDown(VK_CONTROL, down);
}
void HeadlessDesktop::elapse(int milliseconds) {
  windows_.elapse(milliseconds);
}

void HeadlessDesktop::scriptModal(std::vector<DialogStep> steps,
                                  std::vector<int> watchModalItems) {
  // An unfinished earlier script is reported: 5 steps with 3 taken gives "replaced 2 steps not
  // taken".
  if (nextStep_ < steps_.size()) {
    problems_.push_back("a new script replaced " +
                        std::to_string(steps_.size() - nextStep_) + " steps not taken");
  }
  steps_ = std::move(steps);
  nextStep_ = 0;
  // seenDialogs_ is kept, so a dialog whose handle was already recorded is not recorded again
  // under the new script.
  watched_ = std::move(watchModalItems);
}

// One step a round; the window system cancels the dialog when a round takes
// none, which is what a script that ran out asks for.
void HeadlessDesktop::actIn(HWND dialog) {
  // A dialog is recorded on its first round only: its caption, then the text of each watched item
  // in the order of watched_.
  if (std::find(seenDialogs_.begin(), seenDialogs_.end(), dialog) == seenDialogs_.end()) {
    seenDialogs_.push_back(dialog);
    ModalSeen seen{text(dialog), {}};
    for (int id : watched_) seen.texts.push_back(text(item(dialog, id)));
    modalsSeen_.push_back(std::move(seen));
  }
  // Script used up: no step is taken this round.
  if (nextStep_ >= steps_.size()) return;
  const DialogStep& step = steps_[nextStep_];
  switch (step.kind) {
    case DialogStep::Type: {
      HWND box = item(dialog, step.item);
      if (box == nullptr) {
        problems_.push_back("no box " + std::to_string(step.item) + " to type into");
        // Jumping to the end abandons the rest, so problems() does not also count those steps as
        // not taken.
        nextStep_ = steps_.size();
        return;
      }
      // Advanced before sending, so any callback reached during the send, such as a message box,
      // sees the following step.
      ++nextStep_;
      windows_.sendMessage(box, WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(step.text.c_str()));
      return;
    }
    case DialogStep::Press:
      ++nextStep_;
      // Builds the click the way a button notifies its parent: the id in the low word, BN_CLICKED
      // in the high word, and the button's handle in lParam.
      windows_.sendMessage(
          dialog, WM_COMMAND,
          MAKEWPARAM(static_cast<unsigned>(step.item), static_cast<unsigned>(BN_CLICKED)),
          reinterpret_cast<LPARAM>(item(dialog, step.item)));
      return;
    case DialogStep::PanelScroll: {
      ++nextStep_;
      // The scroll goes to the panel and not to the modal dialog, so a script can move a panel
      // slider while the dialog is open; the step's code is the low word, with position 0.
      HWND trackbar = item(panel(), step.item);
      windows_.sendMessage(panel(), WM_HSCROLL,
                           MAKEWPARAM(static_cast<unsigned>(step.code), 0),
                           reinterpret_cast<LPARAM>(trackbar));
      return;
    }
    case DialogStep::Look: {
      ++nextStep_;
      // Copied first, because the look may replace steps_ through scriptModal, which would destroy
      // step while it is running.
      const std::function<void()> look = step.look;
      if (look) look();
      return;
    }
    case DialogStep::AnswerMessageBox:
      // Reached in a dialog round rather than from a message box; the step number is 1-based, so
      // nextStep_ 2 reads "step 3".
      problems_.push_back("step " + std::to_string(nextStep_ + 1) +
                          " answers a message box, but none is open");
      nextStep_ = steps_.size();
      return;
  }
}

int HeadlessDesktop::answerMessageBox(const HeadlessWindowSystem::MessageBoxRecord& box) {
  // Every box is recorded, expected or not.
  messageBoxesSeen_.push_back({box.text, box.caption, box.type});
  if (nextStep_ < steps_.size() &&
      steps_[nextStep_].kind == DialogStep::AnswerMessageBox) {
    ++nextStep_;
  } else {
    problems_.push_back("a message box \"" + box.text + "\" the script did not expect");
  }
  // Answers IDOK whatever the script says.
  return IDOK;
}

std::vector<ModalSeen> HeadlessDesktop::takeModalsSeen() {
  // Hands over what was collected and leaves the list empty, so each take returns only what came
  // since the previous one.
  return std::exchange(modalsSeen_, {});
}

std::vector<MessageBoxSeen> HeadlessDesktop::takeMessageBoxesSeen() {
  return std::exchange(messageBoxesSeen_, {});
}

std::string HeadlessDesktop::problems() {
  std::string text;
  const auto add = [&text](const std::string& line) {
    // Empty lines are skipped, so an empty window-system report adds nothing; lines are joined by
    // newlines, with none at the end.
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
  };
  for (const std::string& line : problems_) add(line);
  if (nextStep_ < steps_.size()) {
    add(std::to_string(steps_.size() - nextStep_) + " scripted steps not taken");
  }
  add(windows_.problems());
  return text;
}

void HeadlessDesktop::deleteKey(const char* path) {
  windows_.registry().deleteKey(path);
}

std::optional<DWORD> HeadlessDesktop::readDword(const char* path, const char* name) {
  return windows_.registry().readDword(path, name);
}

void HeadlessDesktop::writeDword(const char* path, const char* name, DWORD value) {
  windows_.registry().writeDword(path, name, value);
}

int HeadlessDesktop::systemMetric(int index) {
  // Static on the window system, so it does not depend on this instance.
  return HeadlessWindowSystem::metric(index);
}

}  // namespace jolvent::test
