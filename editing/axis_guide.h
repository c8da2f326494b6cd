// The temporary guide at the edited ball joint: a part with three coloured
// axis lines. A shape is taken for it only when it has that form, so that a
// person's shape that merely bears its name is never removed.
#pragma once

#include "host/fwd.h"

namespace jolvent {

inline constexpr const char* kGuidePartName = "#Jolvent_Guide";
inline constexpr const char* kYawLineName = "G_Yaw";
inline constexpr const char* kPitchLineName = "R_Pitch";
inline constexpr const char* kRollLineName = "B_Roll";

// The guide's axis length is this many times the scene's guide scale.
inline constexpr float kGuideLengthPerScale = 100.0F;

// Builds the guide at the joint named by ballJointHandle; nothing without a
// live joint.
void buildAxisGuide(Scene& scene);

// Whether shape bears the guide's name (one host call).
bool hasGuideName(shape_class& shape);

// Whether shape, already known to bear the guide's name, has the guide's form:
// a plain part, no joint, holding lines with the three axes' names. Only
// read-only queries.
bool hasGuideForm(Scene& scene, shape_class& shape);

// Whether shape is a guide: its name and its form.
bool isAxisGuide(Scene& scene, shape_class& shape);

// Deletes one guide, if there is one, with removingGuide raised meanwhile:
// the first shape named like the guide when it has the guide's form, else the
// holder of the first yaw line when that is a guide. A person's shape named
// so stays.
void removeAxisGuide(Scene& scene);

}  // namespace jolvent
