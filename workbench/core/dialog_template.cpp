#include "workbench/core/dialog_template.h"

#include <string>

namespace jolvent::workbench {

namespace {

// DS_SETFONT: the header ends with the dialog's font.
constexpr std::uint32_t kSetFont = 0x40;
// A name that is a number: 0xFFFF, then the number.
constexpr std::uint16_t kOrdinal = 0xFFFF;
constexpr std::uint16_t kButtonAtom = 0x80;
constexpr std::uint16_t kEditAtom = 0x81;

// Reads little-endian fields, each bounded by the template's end; a read
// past it leaves the reader failed.
class TemplateReader {
public:
  TemplateReader(const std::uint8_t* bytes, std::size_t size)
      : bytes_(bytes), size_(size) {}
  bool failed() const { return failed_; }
  std::uint32_t read(std::size_t width) {
    if (failed_ || size_ - at_ < width) {
      failed_ = true;
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
      value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += width;
    return value;
  }
  void skip(std::size_t count) {
    if (failed_ || size_ - at_ < count) {
      failed_ = true;
      return;
    }
    at_ += count;
  }
  void alignTo4() { skip((4 - at_ % 4) % 4); }
  // A NUL-ended UTF-16 text, its ASCII letters in lower case.
  std::string text(std::uint16_t first) {
    std::string word;
    for (std::uint32_t unit = first; unit != 0 && !failed_; unit = read(2))
      word += unit < 0x80
                  ? static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + 32 : unit)
                  : '?';
    return word;
  }
  // A name or a number (sz_Or_Ord): the number, or 0 and the name.
  std::uint16_t nameOrNumber(std::string& name) {
    const auto first = static_cast<std::uint16_t>(read(2));
    if (first == kOrdinal) return static_cast<std::uint16_t>(read(2));
    name = first == 0 ? std::string() : text(first);
    return 0;
  }

private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

ControlClass classOf(std::uint16_t atom, const std::string& name) {
  if (atom == kButtonAtom || name == "button") return ControlClass::button;
  if (atom == kEditAtom || name == "edit") return ControlClass::editBox;
  if (name == "msctls_trackbar32") return ControlClass::slider;
  return ControlClass::other;
}

}  // namespace

bool addTemplateControls(const std::uint8_t* bytes, std::size_t size,
                         DialogControls& controls) {
  TemplateReader in(bytes, size);
  std::string ignored;
  const std::uint32_t first = in.read(4);
  // An extended template starts with its version 1 and 0xFFFF.
  const bool extended = first == 0xFFFF0001U;
  std::uint32_t style = first;
  if (extended) {
    in.skip(8);  // help id, extended style
    style = in.read(4);
  } else {
    in.skip(4);  // extended style
  }
  const std::uint32_t count = in.read(2);
  in.skip(8);                // place and size
  in.nameOrNumber(ignored);  // menu
  in.nameOrNumber(ignored);  // window class
  in.nameOrNumber(ignored);  // caption
  if ((style & kSetFont) != 0) {
    in.skip(extended ? 6 : 2);  // size; weight, italic, character set
    in.nameOrNumber(ignored);   // typeface
  }
  DialogControls found;
  for (std::uint32_t item = 0; item < count && !in.failed(); ++item) {
    in.alignTo4();
    in.skip(extended ? 12 : 8);  // (help id,) styles
    in.skip(8);                  // place and size
    const auto id = static_cast<int>(in.read(extended ? 4 : 2));
    std::string className;
    const std::uint16_t atom = in.nameOrNumber(className);
    in.nameOrNumber(ignored);  // text
    in.skip(in.read(2));       // creation data
    found.emplace(id, classOf(atom, className));
  }
  if (in.failed()) return false;
  controls.insert(found.begin(), found.end());
  return true;
}

}  // namespace jolvent::workbench
