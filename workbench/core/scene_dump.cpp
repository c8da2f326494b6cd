/*
 * Builds the text from two sources: the shapes in scene order give names, rotations, values,
 * streams and keys, and viewOf gives each joint's drawn position, matched to its shape through a
 * map. Each joint gives one line, then one indented line for each attached stream and for each
 * motion key.
 */
#include "workbench/core/scene_dump.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "host/uuid_record.h"
#include "standin_host/streams.h"
#include "workbench/core/text_encoding.h"
#include "workbench/view/skeleton_view.h"

namespace jolvent::workbench {

namespace {

std::string number(float value) {
  char text[32];
  // Adding 0.0 turns a negative zero into a positive one, so -0 prints as "0"; %.6g keeps six
  // significant digits, so 0.1f prints as "0.1".
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value) + 0.0);
  return text;
}

// A position to a tenth of a thousandth of its unit, the last float bits of a
// chain of matrices left out.
std::string coordinate(float value) {
  char text[32];
  // Scaled, rounded and scaled back: 1.23456 becomes 12345.6, then 12346, then 1.2346; the added
  // 0.0 makes a rounded -0.00001 print as "0.0000" rather than "-0.0000".
  const double rounded = std::round(static_cast<double>(value) * 1e4) / 1e4;
  std::snprintf(text, sizeof text, "%.4f", rounded + 0.0);
  return text;
}

std::string escapedName(const std::string& name) {
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through untouched, so UTF-8 sequences stay whole; hex holds the four
    // characters and the terminator.
    if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      text += hex;
    } else if (c == '\\') {
      text += "\\\\";
    } else {
      text += c;
    }
  }
  return text;
}

std::string rotation(const Quaternion& q) {
  return number(q.w) + " " + number(q.x) + " " + number(q.y) + " " + number(q.z);
}

}  // namespace

std::string dumpScene(const standin::StandInScene& scene, const GltfDocument& document) {
  std::map<const standin::Shape*, Vec3> positions;
  for (const DrawnJoint& joint : viewOf(scene, document).joints)
    positions[joint.shape] = joint.position;
  std::string text;
  for (const standin::Shape* shape : scene.shapesInOrder()) {
    if (!shape->isJoint()) continue;
    // operator[] inserts a default-constructed Vec3 for a joint missing from the view's list, so
    // such a joint is still written.
    const Vec3 at = positions[shape];
    text += "joint " + escapedName(shape->name()) + " rotation " +
            rotation(shape->rotation()) + " value " + number(shape->value()) + " at " +
            coordinate(at.x) + " " + coordinate(at.y) + " " + coordinate(at.z) + "\n";
    for (const standin::StreamObject* stream : shape->allStreams()) {
      if (!stream->isAttached()) continue;
      text += "  stream " + std::string(uuidText(stream->key()).view()) + " ";
      for (std::uint8_t byte : stream->bytes()) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
      }
      text += "\n";
    }
    for (const standin::MotionKey& key : shape->motion().keys())
      text += "  key " + number(key.position) + " rotation " + rotation(key.rotation) +
              " value " + number(key.value) + "\n";
  }
  return text;
}

}  // namespace jolvent::workbench
