#include "workbench/core/scene_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "standin_host/standin_host.h"
#include "workbench/core/sample_figure.h"

namespace jolvent::workbench {
namespace {

// The dump of the sample figure with one joint renamed.
std::string dumpNaming(const std::string& elbowName) {
  gltf::Container figure = sampleFigure();
  for (gltf::Json& node : figure.json["nodes"])
    if (node.value("name", "") == "elbow_L") node["name"] = elbowName;
  standin::StandInHost host;
  ReadDocument read = GltfDocument::adopt(figure);
  EXPECT_TRUE(read.ok());
  const GltfDocument document(std::move(read), host.scene());
  return dumpScene(host.scene(), document);
}

// A name is written whole, on its line, its control characters escaped; the
// dump goes on past it.
TEST(SceneDump, WritesEveryByteOfANameEscapingControlCharacters) {
  const struct {
    std::string name;
    std::string written;
  } cases[] = {
      {std::string("elbow\0L", 7), "elbow\\x00L"},
      {"elbow\nL\r", "elbow\\x0AL\\x0D"},
      {"\t\x1F\x7F", "\\x09\\x1F\\x7F"},
      {"back\\x00slash", "back\\\\x00slash"},
      {"\xE8\x82\x98 elbow", "\xE8\x82\x98 elbow"},
  };
  const std::string ordinary = dumpNaming("elbow_L");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string dump = dumpNaming(c.name);
    EXPECT_NE(dump.find("\njoint " + c.written + " rotation "), std::string::npos)
        << dump;
    // Only the name differs: every other line, the last joint's included.
    std::string expected = ordinary;
    expected.replace(expected.find("joint elbow_L "), 14, "joint " + c.written + " ");
    EXPECT_EQ(dump, expected);
  }
  EXPECT_NE(ordinary.find("\njoint elbow_L rotation "), std::string::npos);
}

}  // namespace
}  // namespace jolvent::workbench
