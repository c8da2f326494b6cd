// Saves documents for the validator in the given folder: the document tests'
// scene as sample.gltf and sample.glb, and the workbench's own figure,
// posed and keyed, as figure.gltf and figure.glb.
#include <cstdio>
#include <string>

#include "math/euler.h"
#include "standin_host/standin_host.h"
#include "tests/workbench/sample_scene.h"
#include "workbench/core/sample_figure.h"
#include "workbench/gltf/gltf_document.h"

namespace {

using jolvent::workbench::GltfDocument;
using jolvent::workbench::sample::kAxisX;
using jolvent::workbench::sample::kAxisZ;
using jolvent::workbench::sample::turned;

int report(const std::string& error) {
  if (error.empty()) return 0;
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}

// The figure with a turned shoulder and keys on it and on the jaw.
int saveFigure(const std::string& folder) {
  jolvent::standin::StandInHost host;
  auto opened = GltfDocument::adopt(jolvent::workbench::sampleFigure());
  if (!opened.ok()) return report(opened.error);
  GltfDocument document(std::move(opened), host.scene());
  jolvent::standin::Shape* shoulder = host.scene().findByName("shoulder_L");
  jolvent::standin::Shape* jaw = host.scene().findByName("jaw");
  if (shoulder == nullptr || jaw == nullptr)
    return report("the figure has no shoulder_L or jaw");
  shoulder->setRotation(turned(kAxisZ, -40.0F, turned(kAxisX, 15.0F)));
  shoulder->motion().insertKey({0.0F, {}, 0.0F});
  shoulder->motion().insertKey({10.0F, shoulder->rotation(), 0.0F});
  jaw->setValue(12.0F);
  jaw->motion().insertKey({10.0F, {}, 12.0F});
  int status = 0;
  for (const char* name : {"figure.gltf", "figure.glb"})
    status |= report(document.save(host.scene(), folder + "/" + name));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  jolvent::standin::StandInHost host;
  jolvent::workbench::sample::buildSample(host.scene());
  int status = 0;
  for (const char* name : {"sample.gltf", "sample.glb"})
    status |= report(jolvent::workbench::saveGltf(host.scene(), folder + "/" + name));
  return status | saveFigure(folder);
}
