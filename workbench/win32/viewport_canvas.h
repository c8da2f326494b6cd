// The viewport's picture: the meshes rasterised straight into the pixels of
// a 32-bit memory bitmap (a DIB section), the lines and the skeleton drawn
// over them with GDI, and the whole shown with one BitBlt.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "standin_host/standin_scene.h"
#include "workbench/view/camera.h"
#include "workbench/view/mesh_rasteriser.h"
#include "workbench/view/skeleton_view.h"
#include "workbench/view/skinning.h"

namespace jolvent::workbench {

// What one picture shows.
struct ViewportContent {
  const std::vector<PosedMesh>& meshes;
  const SkeletonView& skeleton;
  const std::vector<standin::Shape*>& selection;  // its joints highlighted
};

// Keeps its bitmap and depth buffer from one picture to the next, and makes
// them anew when the size changes.
class ViewportCanvas {
public:
  ViewportCanvas();
  ~ViewportCanvas();
  ViewportCanvas(const ViewportCanvas&) = delete;
  ViewportCanvas& operator=(const ViewportCanvas&) = delete;

  void paint(HDC target, int width, int height, const Camera& camera,
             const ViewportContent& content);

private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  MeshRasteriser rasteriser_;
};

}  // namespace jolvent::workbench
