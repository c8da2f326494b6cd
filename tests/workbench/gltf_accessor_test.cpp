// Accessors read from numbers a file chooses: every size they give is
// worked out without wrapping, and a refusal names the accessor and what
// overflowed; decoded numbers are shared by every use and counted once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_decoded.h"
#include "workbench/gltf/gltf_geometry.h"
#include "workbench/gltf/gltf_plan.h"

namespace {

using testing::HasSubstr;
using Json = nlohmann::ordered_json;
namespace gltf = jolvent::workbench::gltf;

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

// A container of sixteen bytes (the floats 0, 1, 2, 3), two views of them,
// and the accessor given.
gltf::Container withAccessor(const Json& accessor) {
  gltf::Container container;
  container.json = Json::parse(R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 16}],
    "bufferViews": [{"buffer": 0, "byteLength": 16},
                    {"buffer": 0, "byteOffset": 4, "byteLength": 12}]})");
  container.json["accessors"] = Json::array({accessor});
  const float floats[] = {0.0F, 1.0F, 2.0F, 3.0F};
  container.buffers.emplace_back(sizeof floats);
  std::memcpy(container.buffers[0].data(), floats, sizeof floats);
  return container;
}

Json floats(std::uint64_t count, const char* type) {
  return {{"componentType", 5126}, {"count", count}, {"type", type}};
}

Json inView(Json accessor, int view, std::uint64_t offset = 0) {
  accessor["bufferView"] = view;
  if (offset != 0) accessor["byteOffset"] = offset;
  return accessor;
}

// Sparse indices from the start of the buffer (byte 0 is 0), or from its
// eighth (the last byte of the float 1, 63).
Json sparse(Json accessor, std::uint64_t count, int indexType, std::uint64_t at = 0) {
  accessor["sparse"] = {
      {"count", count},
      {"indices", {{"bufferView", 0}, {"byteOffset", at}, {"componentType", indexType}}},
      {"values", {{"bufferView", 1}}}};
  return accessor;
}

struct Refused {
  const char* name;
  gltf::Container container;
  const char* problem;
};

std::vector<Refused> refusedAccessors() {
  gltf::Container viewBeyondBuffers = withAccessor(inView(floats(1, "SCALAR"), 0));
  viewBeyondBuffers.json["bufferViews"][0]["buffer"] = 3;
  gltf::Container viewEndWraps = withAccessor(inView(floats(1, "SCALAR"), 0));
  viewEndWraps.json["bufferViews"][0]["byteOffset"] = kMost - 2;
  return {
      {"count x components of nothing",
       withAccessor(floats(12297829382473034411U, "VEC3")),
       "accessor 0: count x components overflows"},
      {"count x components of a matrix of nothing",
       withAccessor(floats(std::uint64_t{1} << 60, "MAT4")),
       "accessor 0: count x components overflows"},
      {"count x components in a view",
       withAccessor(inView(floats(std::uint64_t{1} << 62, "VEC4"), 0)),
       "accessor 0: count x components overflows"},
      {"the stride over the count",
       withAccessor(inView(floats((std::uint64_t{1} << 62) + 1, "SCALAR"), 0)),
       "accessor 0: stride x (count - 1) overflows"},
      {"the offset and the elements",
       withAccessor(inView(floats(1, "SCALAR"), 0, kMost - 2)),
       "accessor 0: byteOffset + stride x (count - 1) + element size overflows"},
      {"a view's offset and length, in a container made in memory", viewEndWraps,
       "accessor 0: its view's byteOffset + byteLength overflows"},
      {"a view of a buffer the container does not have", viewBeyondBuffers,
       "accessor 0: its buffer view's buffer does not exist"},
      {"sparse indices' count",
       withAccessor(sparse(floats(4, "SCALAR"), (std::uint64_t{1} << 62) + 1, 5125)),
       "accessor 0: sparse: stride x (count - 1) overflows"},
      {"a sparse index at the count", withAccessor(sparse(floats(4, "VEC3"), 1, 5121, 7)),
       "accessor 0: a sparse index is beyond its count"},
  };
}

TEST(Accessors, SizesThatWrapAreRefusedNamingTheAccessorAndTheField) {
  for (const Refused& c : refusedAccessors()) {
    SCOPED_TRACE(c.name);
    gltf::AccessorValues values;
    EXPECT_EQ(gltf::readAccessor(c.container, Json(0), values), c.problem);
    EXPECT_TRUE(values.values.empty());
    gltf::AccessorSize size;
    const std::string sized = gltf::accessorSize(c.container, Json(0), size);
    // The sparse index is found only as the numbers are read.
    if (std::string(c.name) != "a sparse index at the count") {
      EXPECT_EQ(sized, c.problem);
    }
  }
}

// Zeros but where the sparse part says: at index 0 (the index in the first
// byte of the buffer, 0) the element the values view holds.
TEST(Accessors, ASparsePartReplacesTheElementsItIndexes) {
  gltf::Container container = withAccessor(sparse(floats(2, "VEC3"), 1, 5121));
  gltf::AccessorValues values;
  ASSERT_EQ(gltf::readAccessor(container, Json(0), values), "");
  EXPECT_EQ(values.count, 2U);
  EXPECT_EQ(values.values, (std::vector<float>{1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F}));
}

TEST(DecodedData, EveryUseSharesOneDecodingCountedOnce) {
  const gltf::Container container = withAccessor(inView(floats(4, "SCALAR"), 0));
  gltf::DecodedData decoded(container);
  EXPECT_EQ(decoded.claim(Json(0)), 4U);
  EXPECT_EQ(decoded.claim(Json(0)), 4U);
  gltf::DecodedData::Values first;
  gltf::DecodedData::Values second;
  ASSERT_EQ(decoded.accessor(Json(0), first), "");
  ASSERT_EQ(decoded.accessor(Json(0), second), "");
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->values, (std::vector<float>{0.0F, 1.0F, 2.0F, 3.0F}));
  EXPECT_EQ(decoded.bytes(), 16U);
  gltf::DecodedData::Values none;
  EXPECT_EQ(decoded.accessor(Json(1), none), "accessor 1 does not exist");
  EXPECT_EQ(none, nullptr);
}

TEST(DecodedData, BeyondItsCapNothingIsDecodedAndTheNumberIsGiven) {
  // 2^24 - 1 numbers of nothing: 67108860 bytes as floats.
  const gltf::Container container = withAccessor(floats(5592405, "VEC3"));
  gltf::DecodedData decoded(container, 67108859);
  gltf::DecodedData::Values values;
  try {
    decoded.accessor(Json(0), values);
    FAIL() << "decoded beyond the cap";
  } catch (const gltf::TooMuchData& e) {
    EXPECT_EQ(std::string(e.what()),
              "its data would take 67108860 bytes decoded, more than the 67108859 a "
              "document may take");
  }
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(decoded.bytes(), 0U);
  EXPECT_THROW(decoded.charge(gltf::Size(kMost, "a").times(gltf::Size(2, "b"))),
               gltf::TooMuchData);
}

// Three lines of one mesh whose points are 100 of nothing: the points
// decoded once (1200 bytes) and copied by each line (1200 bytes each).
TEST(DecodedData, EachLineSharingOnesPointsIsCountedForItsCopy) {
  gltf::Container container;
  container.json = Json::parse(R"({"asset": {"version": "2.0"},
    "nodes": [{"mesh": 0}, {"mesh": 0}, {"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "mode": 1}]}]})");
  container.json["accessors"] = Json::array({floats(100, "VEC3")});
  for (const std::uint64_t most : {4800U, 4799U}) {
    SCOPED_TRACE(most);
    gltf::DecodedData decoded(container, most);
    gltf::Plan plan;
    std::vector<std::string> warnings;
    if (most == 4800U) {
      ASSERT_EQ(gltf::planShapes(decoded, plan, warnings), "");
      ASSERT_EQ(plan.shapes.size(), 3U);
      EXPECT_EQ(plan.shapes[2].points.size(), 100U);
      EXPECT_EQ(decoded.bytes(), 4800U);
    } else {
      EXPECT_THROW(gltf::planShapes(decoded, plan, warnings), gltf::TooMuchData);
    }
  }
}

// Three nodes instancing one mesh of two primitives that share 100
// positions of nothing, each with its own indices: the positions are made
// once and every primitive holds them; the triangles once per set of
// indices. What is counted: the accessors' numbers (1200 + 12 + 24), the
// positions made (1200), each set of triangles (3 and 6 corners, 8 bytes a
// corner), and for each of the six primitives the copy the viewport poses
// (1200 each).
TEST(DecodedData, PrimitivesNamingTheSameAccessorsShareWhatIsMadeOfThem) {
  gltf::Container container;
  container.json = Json::parse(R"({"asset": {"version": "2.0"},
    "nodes": [{"mesh": 0}, {"mesh": 0}, {"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1},
                               {"attributes": {"POSITION": 0}, "indices": 2}]}]})");
  container.json["accessors"] =
      Json::array({floats(100, "VEC3"),
                   {{"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
                   {{"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}});
  constexpr std::uint64_t kCounted = 1200 + 12 + 24 + 1200 + 3 * 8 + 6 * 8 + 6 * 1200;
  for (const std::uint64_t most : {kCounted, kCounted - 1}) {
    SCOPED_TRACE(most);
    gltf::DecodedData decoded(container, most);
    std::vector<std::string> warnings;
    if (most < kCounted) {
      EXPECT_THROW(gltf::readGeometry(decoded, {0, 1, 2}, warnings), gltf::TooMuchData);
      continue;
    }
    const jolvent::workbench::Geometry geometry =
        gltf::readGeometry(decoded, {0, 1, 2}, warnings);
    EXPECT_THAT(warnings, testing::IsEmpty());
    EXPECT_EQ(decoded.bytes(), kCounted);
    ASSERT_EQ(geometry.meshes.size(), 6U);
    // Each node's two primitives in turn.
    for (std::size_t i = 0; i < geometry.meshes.size(); ++i) {
      const jolvent::workbench::MeshGeometry& mesh = geometry.meshes[i];
      EXPECT_TRUE(mesh.positions.sameAs(geometry.meshes[0].positions)) << i;
      EXPECT_TRUE(mesh.triangles.sameAs(geometry.meshes[i % 2].triangles)) << i;
    }
    EXPECT_EQ(geometry.meshes[0].positions->size(), 100U);
    EXPECT_EQ(geometry.meshes[0].triangles->size(), 3U);
    EXPECT_EQ(geometry.meshes[1].triangles->size(), 6U);
  }
}

}  // namespace
