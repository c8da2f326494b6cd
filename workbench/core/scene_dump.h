// The scene as stable text for comparing sessions: every joint's rotation,
// value and posed world position (where the viewport draws it), its attached
// streams' bytes in hex, and its motion keys.
//
// A name is written byte for byte (UTF-8 as it is), except that a control
// character (0x00 to 0x1F and 0x7F) is written as \xHH, two upper-case hex
// digits, and a backslash as \\: a name holding a NUL or a line break stays
// on its line and can be told from one holding those characters' escapes.
#pragma once

#include <string>

#include "standin_host/standin_scene.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {

std::string dumpScene(const standin::StandInScene& scene, const GltfDocument& document);

}  // namespace jolvent::workbench
