// The scene as stable text for comparing sessions: every joint's rotation,
// value and posed world position (where the viewport draws it), its attached
// streams' bytes in hex, and its motion keys.
#pragma once

#include <string>

#include "standin_host/scene.h"
#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {

std::string dumpScene(const standin::StandInScene& scene, const GltfDocument& document);

}  // namespace jolvent::workbench
