// The figure the workbench opens with: a small skeleton whose joints reach
// every mode of the panel (ball joints, a rotator and a single-valued joint),
// with a body of boxes skinned to it, as a glTF document like any other.
#pragma once

#include "workbench/gltf/gltf_container.h"

namespace jolvent::workbench {

gltf::Container sampleFigure();

}  // namespace jolvent::workbench
