#include "workbench/app/document_files.h"

#include <gtest/gtest.h>

#include "standin_host/standin_host.h"
#include "workbench/app/sample_figure.h"

namespace jolvent::workbench {
namespace {

// The guide is as long against the figure in any units: the sample figure's
// scale is 1, the same figure in metres a hundredth of it.
TEST(GuideScale, FollowsTheFiguresSpanWhateverItsUnits) {
  const struct {
    float unit;
    float scale;
  } cases[] = {{1.0F, 1.0F}, {0.01F, 0.01F}, {2.54F, 2.54F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    gltf::Container figure = sampleFigure();
    for (gltf::Json& node : figure.json["nodes"]) {
      if (!node.contains("translation")) continue;
      for (gltf::Json& v : node["translation"]) v = v.get<double>() * c.unit;
    }
    standin::StandInHost host;
    GltfDocument document;
    ASSERT_TRUE(document.adopt(figure).ok());
    document.build(host.scene());
    EXPECT_NEAR(guideScaleFor(host.scene(), document), c.scale, 1e-5);
  }
  standin::StandInHost empty;
  EXPECT_EQ(guideScaleFor(empty.scene(), GltfDocument()), 1.0F);
}

}  // namespace
}  // namespace jolvent::workbench
