// The numbers a save writes, checked before anything is written: JSON has
// no word for NaN or infinity, and a file that held null in their place
// would no longer open. Private to the library.
#pragma once

#include <string>

#include "standin_host/standin_scene.h"

namespace jolvent::workbench::gltf {

// "" or the first shape and field whose number cannot be written, e.g.
// "shape 'jaw': rotation is not a finite number".
std::string unwritableNumber(const standin::StandInScene& scene);

}  // namespace jolvent::workbench::gltf
