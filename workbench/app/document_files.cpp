#include "workbench/app/document_files.h"

#include <vector>

#include "workbench/gltf/gltf_document.h"

namespace jolvent::workbench {

namespace {

void removeEverything(standin::StandInScene& scene) {
  const std::vector<standin::Shape*> shapes = scene.root().children();
  for (standin::Shape* shape : shapes) scene.removeShape(*shape);
  scene.select({});
}

// Every joint of the workbench's document can be animated, as the sample
// figure's are, also when the file came from a tool that keyed none of them.
void giveJointsMotions(standin::StandInScene& scene) {
  for (standin::Shape* shape : scene.shapesInOrder()) {
    if (shape->isPart() && shape->partType() != standin::kPlainPartType)
      shape->motion().setPresent(true);
  }
}

}  // namespace

DocumentResult documentFileAction(DocumentAction action, Session& session,
                                  const std::string& path) {
  if (path.empty()) return {"No file was named.", {}};
  standin::StandInHost& host = session.host();
  if (action == DocumentAction::save)
    return {session.document().save(host.scene(), path), {}};

  GltfDocument next;
  OpenResult opened = next.read(path);
  if (!opened.ok()) return {opened.error, {}};
  host.app().closeScene();
  host.notifier().sceneClosed();
  removeEverything(host.scene());
  next.build(host.scene());
  giveJointsMotions(host.scene());
  session.document() = std::move(next);
  host.app().openScene();
  host.notifier().sceneOpened();
  return {"", std::move(opened.warnings)};
}

}  // namespace jolvent::workbench
