#include "workbench/core/sample_figure.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "math/vec3.h"
#include "standin_host/standin_shape.h"
#include "workbench/gltf/gltf_accessors.h"
#include "workbench/gltf/gltf_extras.h"

namespace jolvent::workbench {

namespace {

using gltf::Json;

enum class Kind { ball, rotator, valued };

struct JointRow {
  const char* name;
  const char* parent;  // "" for the figure's body part
  Kind kind;
  Vec3 centre;
};

// Y up, the figure facing +Z, sizes about those of a person in centimetres.
constexpr JointRow kJoints[] = {
    {"waist", "", Kind::rotator, {0, 100, 0}},
    {"neck", "waist", Kind::ball, {0, 150, 0}},
    {"jaw", "neck", Kind::valued, {0, 162, 4}},
    {"shoulder_L", "waist", Kind::ball, {18, 145, 0}},
    {"elbow_L", "shoulder_L", Kind::ball, {45, 145, 0}},
    {"shoulder_R", "waist", Kind::ball, {-18, 145, 0}},
    {"elbow_R", "shoulder_R", Kind::ball, {-45, 145, 0}},
    {"hip_L", "", Kind::ball, {10, 95, 0}},
    {"knee_L", "hip_L", Kind::ball, {10, 52, 0}},
    {"hip_R", "", Kind::ball, {-10, 95, 0}},
    {"knee_R", "hip_R", Kind::ball, {-10, 52, 0}},
};

// The rotator turns about its axis in half turns of the slider's ±1; the
// single-valued joint of kind 13 keeps its value in 0..30.
constexpr int kRotatorKind = 3;
constexpr int kValuedKind = 13;
constexpr float kJawMaximum = 30.0F;

// The body: a box along each bone, from a joint to a point, weighted to the
// joint at its start and shared half and half with the joint at its end.
struct BoxRow {
  const char* from;
  Vec3 to;
  const char* endJoint;  // "" when the box ends free
  float halfWidth;
};

constexpr BoxRow kBoxes[] = {
    {"waist", {0, 150, 0}, "neck", 12},   {"neck", {0, 176, 2}, "", 8},
    {"jaw", {0, 156, 10}, "", 3},         {"shoulder_L", {45, 145, 0}, "elbow_L", 4},
    {"elbow_L", {72, 145, 0}, "", 3.5F},  {"shoulder_R", {-45, 145, 0}, "elbow_R", 4},
    {"elbow_R", {-72, 145, 0}, "", 3.5F}, {"hip_L", {10, 52, 0}, "knee_L", 5.5F},
    {"knee_L", {10, 6, 3}, "", 4.5F},     {"hip_R", {-10, 52, 0}, "knee_R", 5.5F},
    {"knee_R", {-10, 6, 3}, "", 4.5F},
};

constexpr std::array<float, 4> kSkinColour{0.86F, 0.70F, 0.56F, 1.0F};

Vec3 minus(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Json vector3(const Vec3& v) {
  return Json::array({gltf::number(v.x), gltf::number(v.y), gltf::number(v.z)});
}

Json jointExtras(const JointRow& row) {
  Json extras = Json::object();
  if (row.kind == Kind::ball) {
    extras["kind"] = "ballJoint";
    extras["defaultRotation"] = Json::array({0.0, 0.0, 0.0, 1.0});
    extras["centre"] = vector3(row.centre);
    extras["partType"] = standin::kBallJointPartType;
    extras["rotator"] = false;
  } else {
    extras["kind"] = "valuedJoint";
    extras["value"] = 0.0;
    extras["default"] = 0.0;
    extras["minimum"] = row.kind == Kind::rotator ? -1.0 : 0.0;
    extras["maximum"] = row.kind == Kind::rotator ? Json(1.0) : gltf::number(kJawMaximum);
    extras["partType"] = row.kind == Kind::rotator ? kRotatorKind : kValuedKind;
    extras["rotator"] = row.kind == Kind::rotator;
  }
  extras["motion"] = Json{{"enabled", true}};
  return extras;
}

// Eight corners around the segment from a to b, and its twelve triangles.
struct Box {
  std::vector<Vec3> corners;
  std::vector<std::uint32_t> triangles;
};

Box boxAround(const Vec3& a, const Vec3& b, float halfWidth) {
  Vec3 along = minus(b, a);
  vecNormalize(along);
  // Any direction not along the bone gives the box its sides.
  const Vec3 other = std::fabs(along.y) < 0.9F ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  Vec3 u = vecCross(along, other);
  vecNormalize(u);
  const Vec3 v = vecCross(along, u);
  Box box;
  for (const Vec3& end : {a, b}) {
    for (const auto& [su, sv] :
         {std::pair{-1.0F, -1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}) {
      box.corners.push_back({end.x + halfWidth * (su * u.x + sv * v.x),
                             end.y + halfWidth * (su * u.y + sv * v.y),
                             end.z + halfWidth * (su * u.z + sv * v.z)});
    }
  }
  // Corners 0-3 at a, 4-7 at b, in the same turn.
  box.triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                   1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  return box;
}

// Where the joints went: each one's node, its number in the skin and its
// centre, by name.
struct JointPlaces {
  std::map<std::string, std::size_t> node;
  std::map<std::string, std::size_t> skinIndex;
  std::map<std::string, Vec3> centre;
};

// Node 0 is the figure, node 1 its body, then the joints in table order,
// each placed at its centre's offset from its parent's.
JointPlaces addNodes(Json& json) {
  Json nodes = Json::array();
  Json figureNode = Json::object();
  figureNode["name"] = "figure";
  gltf::setJolventExtras(figureNode, Json{{"kind", "part"}});
  nodes.push_back(figureNode);
  nodes.push_back(Json{{"name", "body"}, {"mesh", 0}, {"skin", 0}});
  JointPlaces places;
  for (const JointRow& row : kJoints) {
    const std::size_t index = nodes.size();
    Json node = Json::object();
    node["name"] = row.name;
    const Vec3 parentCentre =
        row.parent[0] == '\0' ? Vec3{} : places.centre.at(row.parent);
    node["translation"] = vector3(minus(row.centre, parentCentre));
    gltf::setJolventExtras(node, jointExtras(row));
    nodes.push_back(std::move(node));
    const std::size_t parent = row.parent[0] == '\0' ? 0 : places.node.at(row.parent);
    if (!nodes[parent].contains("children")) nodes[parent]["children"] = Json::array();
    nodes[parent]["children"].push_back(index);
    places.skinIndex[row.name] = places.node.size();
    places.node[row.name] = index;
    places.centre[row.name] = row.centre;
  }
  json["nodes"] = std::move(nodes);
  json["scene"] = 0;
  // The skinned body is a root of its own, as glTF would have it.
  json["scenes"] = Json::array({Json{{"nodes", Json::array({0, 1})}}});
  return places;
}

// The skin of every joint: at rest each stands at its centre, unturned.
void addSkin(gltf::Container& figure, const JointPlaces& places) {
  std::vector<float> inverseBind;
  Json joints = Json::array();
  for (const JointRow& row : kJoints) {
    joints.push_back(places.node.at(row.name));
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) inverseBind.push_back(r == c ? 1.0F : 0.0F);
    }
    inverseBind[inverseBind.size() - 4] = -row.centre.x;
    inverseBind[inverseBind.size() - 3] = -row.centre.y;
    inverseBind[inverseBind.size() - 2] = -row.centre.z;
  }
  figure.json["skins"] = Json::array({Json{
      {"name", "figure"},
      {"joints", std::move(joints)},
      {"inverseBindMatrices", gltf::addFloatAccessor(figure, inverseBind, "MAT4", 16,
                                                     gltf::AccessorUse::other)}}});
}

// The body's vertices and triangles, a box a bone.
struct BodyMesh {
  std::vector<float> positions;
  std::vector<std::uint16_t> jointNumbers;
  std::vector<float> weights;
  std::vector<std::uint32_t> triangles;
};

BodyMesh bodyMesh(const JointPlaces& places) {
  BodyMesh body;
  for (const BoxRow& row : kBoxes) {
    const Box box = boxAround(places.centre.at(row.from), row.to, row.halfWidth);
    const auto first = static_cast<std::uint32_t>(body.positions.size() / 3);
    const auto start = static_cast<std::uint16_t>(places.skinIndex.at(row.from));
    const bool shared = row.endJoint[0] != '\0';
    const auto end =
        shared ? static_cast<std::uint16_t>(places.skinIndex.at(row.endJoint)) : start;
    for (std::size_t corner = 0; corner < box.corners.size(); ++corner) {
      const Vec3& p = box.corners[corner];
      body.positions.insert(body.positions.end(), {p.x, p.y, p.z});
      const bool atEnd = corner >= 4 && shared;
      // A joint given no weight is written as joint 0, as glTF asks.
      body.jointNumbers.insert(body.jointNumbers.end(),
                               {start, atEnd ? end : std::uint16_t{0}, 0, 0});
      body.weights.insert(body.weights.end(),
                          {atEnd ? 0.5F : 1.0F, atEnd ? 0.5F : 0.0F, 0.0F, 0.0F});
    }
    for (std::uint32_t index : box.triangles) body.triangles.push_back(first + index);
  }
  return body;
}

// The body's mesh, skinned, and its material.
void addBody(gltf::Container& figure, const BodyMesh& body) {
  Json attributes = Json::object();
  attributes["POSITION"] = gltf::addFloatAccessor(figure, body.positions, "VEC3", 3,
                                                  gltf::AccessorUse::vertices);
  attributes["JOINTS_0"] = gltf::addJointAccessor(figure, body.jointNumbers);
  attributes["WEIGHTS_0"] = gltf::addFloatAccessor(figure, body.weights, "VEC4", 4,
                                                   gltf::AccessorUse::vertices);
  Json primitive = Json::object();
  primitive["attributes"] = std::move(attributes);
  primitive["indices"] = gltf::addIndexAccessor(figure, body.triangles);
  primitive["material"] = 0;
  figure.json["meshes"] =
      Json::array({Json{{"name", "body"}, {"primitives", Json::array({primitive})}}});
  figure.json["materials"] = Json::array({Json{
      {"name", "skin"},
      {"pbrMetallicRoughness",
       Json{{"baseColorFactor",
             Json::array({gltf::number(kSkinColour[0]), gltf::number(kSkinColour[1]),
                          gltf::number(kSkinColour[2]), 1.0})},
            {"metallicFactor", 0.0},
            {"roughnessFactor", 0.8}}}}});
}

}  // namespace

gltf::Container sampleFigure() {
  gltf::Container figure;
  figure.json = Json::object();
  figure.json["asset"] = Json{{"version", "2.0"}, {"generator", gltf::kGenerator}};
  const JointPlaces places = addNodes(figure.json);
  // The body's accessors before the skin's, as saved figures have them.
  addBody(figure, bodyMesh(places));
  addSkin(figure, places);
  return figure;
}

}  // namespace jolvent::workbench
