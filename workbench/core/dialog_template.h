// The controls a dialog template holds, read from its bytes as the system
// stores them in a module's resources (DLGTEMPLATE and DLGTEMPLATEEX), so
// that a script's steps can be checked against the panel before it opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace jolvent::workbench {

// What a step may do to a control.
enum class ControlClass { slider, editBox, button, other };

// The controls of one or more dialogs by id; an id may stand in several.
using DialogControls = std::multimap<int, ControlClass>;

// Adds the template's controls; false, and nothing added, when the bytes are
// no whole template.
bool addTemplateControls(const std::uint8_t* bytes, std::size_t size,
                         DialogControls& controls);

}  // namespace jolvent::workbench
