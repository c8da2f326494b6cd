// Opening and saving the scene as a glTF 2.0 file, behind one function the
// menus and scripts call.
#pragma once

#include <string>
#include <vector>

#include "workbench/core/session.h"

namespace jolvent::workbench {

enum class DocumentAction { open, save };

struct DocumentResult {
  std::string error;  // empty when it worked
  // What the person is told though it worked: what an opened file held that
  // the scene cannot, and the plug-in's failures as the scenes changed.
  std::vector<std::string> warnings;
};

// How long the host makes the plug-in's axis guide for the scene's figure:
// as long, against the figure's span, as it is for the sample figure. 1 for
// a scene of fewer than two joints.
float guideScaleFor(const standin::StandInScene& scene, const GltfDocument& document);

// Saves the session's document with its scene to path (.gltf or .glb), or
// replaces both with the file's. An open reads the whole file aside first,
// so a file that cannot be read leaves the current document as it was; a
// good one is brought in as a host does: the plug-in is told the scene went,
// then that the new one is there. A plug-in failing in either notice does not
// stop the open.
DocumentResult documentFileAction(DocumentAction action, Session& session,
                                  const std::string& path);

}  // namespace jolvent::workbench
