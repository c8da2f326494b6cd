#include "workbench/core/document_files.h"

#include <algorithm>
#include <vector>

#include "workbench/gltf/gltf_document.h"
#include "workbench/view/skeleton_view.h"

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

// The sample figure's joints span this much, in its centimetres; its guide,
// at scale 1, is a hundred units long.
constexpr float kFigureSpan = 110.0F;

}  // namespace

float guideScaleFor(const standin::StandInScene& scene, const GltfDocument& document) {
  const SkeletonView view = viewOf(scene, document);
  if (view.joints.size() < 2) return 1.0F;
  Vec3 low = view.joints[0].position;
  Vec3 high = low;
  for (const DrawnJoint& joint : view.joints) {
    low = {std::min(low.x, joint.position.x), std::min(low.y, joint.position.y),
           std::min(low.z, joint.position.z)};
    high = {std::max(high.x, joint.position.x), std::max(high.y, joint.position.y),
            std::max(high.z, joint.position.z)};
  }
  const float span = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
  return span > 0.0F ? span / kFigureSpan : 1.0F;
}

DocumentResult documentFileAction(DocumentAction action, Session& session,
                                  const std::string& path) {
  if (path.empty()) return {"No file was named.", {}};
  standin::StandInHost& host = session.host();
  if (action == DocumentAction::save)
    return {session.document().save(host.scene(), path), {}};

  GltfDocument next;
  OpenResult opened = next.read(path);
  if (!opened.ok()) return {opened.error, {}};
  // The new document comes in whatever the plug-in does in the scene
  // notices; its failures are told with the warnings.
  std::vector<std::string> told = std::move(opened.warnings);
  if (std::string failed = session.close(); !failed.empty()) told.push_back(failed);
  removeEverything(host.scene());
  next.build(host.scene());
  giveJointsMotions(host.scene());
  // The host gives the plug-in's guide a length fit for the figure, whatever
  // its units.
  host.scene().setGuideScale(guideScaleFor(host.scene(), next));
  session.document() = std::move(next);
  if (std::string failed = session.start(); !failed.empty()) told.push_back(failed);
  return {"", std::move(told)};
}

}  // namespace jolvent::workbench
