// How long the host makes the plug-in's axis guide for the scene's figure.
#pragma once

#include "workbench/view/posed_scene.h"

namespace jolvent::workbench {

// As long, against the figure's span, as the guide is for the sample figure,
// whatever the figure's units. 1 for a scene of fewer than two joints.
float guideScaleFor(const PosedScene& posed);

}  // namespace jolvent::workbench
