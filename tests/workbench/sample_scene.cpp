/*
 * Builds the scene the document tests save and provides turned, the rotation helper that both the
 * builder and the tests use. Shapes are added parents first, because each later shape is attached
 * to one made before it.
 */
#include "tests/workbench/sample_scene.h"

#include <cstdint>
#include <vector>

#include "editing/settings_stream.h"
#include "math/euler.h"
#include "standin_host/standin_shape.h"

namespace jolvent::workbench::sample {

using standin::Shape;

Quaternion turned(const Vec3& axis, float degrees, const Quaternion& from) {
  // The rotation comes from applyAxisDelta with from, the axis and the degrees, and its last
  // argument held at zero.
  return applyAxisDelta(from, &axis, degrees, 0.0F);
}

namespace {

std::vector<std::uint8_t> settingsBytes() {
  std::vector<std::uint8_t> bytes(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast keeps only the low eight bits, so the sequence wraps: i = 0 gives 200, and i = 2
    // gives 274, stored as 18.
    bytes[i] = static_cast<std::uint8_t>(i * 37 + 200);  // 0x00 and 0xFF among them
  }
  return bytes;
}

}  // namespace

// Parts, nested ball joints with a settings stream and keys, a valued joint
// with keys, lines with and without colour.
void buildSample(standin::StandInScene& scene) {
  Shape& body = scene.addPart("body");
  // The inner turn is the starting rotation: ten degrees about X, then 33 degrees about Y applied
  // to that.
  Shape& shoulder = scene.addBallJoint("shoulder", &body, {1.5F, -2.0F, 3.25F},
                                       turned(kAxisY, 33.0F, turned(kAxisX, 10.0F)));
  // Each setter returns the shape, which lets them chain.
  shoulder.setDefaultRotation(turned(kAxisZ, -12.5F)).setRotatorJoint(true);
  shoulder.putStream(kJointSettingsKey, settingsBytes());
  shoulder.motion().setPresent(true);
  shoulder.motion().insertKey({0.0F, turned(kAxisX, 5.0F), 0.0F});
  shoulder.motion().insertKey({7.3F, turned(kAxisY, -71.0F), 0.0F});
  shoulder.motion().insertKey({30.0F, turned(kAxisZ, 179.0F), 0.0F});

  Shape& elbow = scene.addBallJoint("elbow", &shoulder, {0.1F, 0.2F, 0.3F},
                                    turned(kAxisZ, 0.7F, turned(kAxisY, -45.0F)));
  elbow.setPartType(11);
  elbow.putStream(UuidRecord{{0x01234567U, 0x89ABCDEFU, 0xFEDCBA98U, 0x76543210U}},
                  {1, 2, 3});
  elbow.motion().setPresent(true);
  // The elbow's motion is present but disabled and has no keys; the save tests rely on that when
  // they turn it.
  elbow.motion().setEnabled(false);

  Shape& grip = scene.addValuedJoint("grip", 3, 0.25F, -1.0F, 2.5F, 0.1F, &shoulder);
  grip.motion().setPresent(true);
  // A valued joint's keys carry an empty rotation, and their third member is the value.
  grip.motion().insertKey({2.0F, {}, 0.75F});
  grip.motion().insertKey({11.0F, {}, -0.3F});

  Shape& guide =
      scene.addLine("guide", {{0, 0, 0}, {1, 2, 3}, {-4, 5.5F, 0.125F}}, &body);
  guide.setColour({0.25F, 0.5F, 1.0F});
  // Unlike guide, this line has no parent and no colour; the save tests spoil one of its points.
  scene.addLine("plain", {{3, 3, 3}, {-3, -3, -3}});
  scene.addPart("empty");
}

}  // namespace jolvent::workbench::sample
