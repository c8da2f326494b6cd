// The workbench's document: a glTF 2.0 file and the stand-in scene made of
// it.
//
// Opening makes a shape of every node of the file's scene: the joints of its
// skins (and the workbench's own ball joints) become ball joints turned by the
// node's rotation, the workbench's valued joints and lines come back as they
// were, and every other node becomes a part. Saving writes into the file what
// the scene changed: each joint's rotation as its node's rotation, what glTF
// has no word for (joint kinds, limits, streams) under the node's
// extras.jolvent, the motion keys as the first animation's rotation channels
// at kFramesPerSecond (a key's position is a frame number) with the exact
// positions and values in that animation's extras, and shapes the scene
// gained as new nodes. Everything else of the file (meshes, materials,
// textures and images, cameras, other animations, extensions it does not
// require us to understand, every object's extras) is carried through as it
// was read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "math/quaternion.h"
#include "standin_host/standin_scene.h"
#include "workbench/gltf/geometry.h"
#include "workbench/gltf/gltf_container.h"
#include "workbench/gltf/gltf_curve.h"
#include "workbench/gltf/gltf_plan.h"
#include "workbench/gltf/gltf_rotation.h"

namespace jolvent::workbench {

struct OpenResult {
  std::string error;
  // What the file holds that the scene does not show, once a kind.
  std::vector<std::string> warnings;
  bool ok() const { return error.empty(); }
};

// A file read and checked in full, with the shapes it makes worked out,
// before any scene is touched: what a document is built from. On error
// everything but the error is empty.
struct ReadDocument : OpenResult {
  gltf::Container container;
  gltf::Plan plan;
  Geometry geometry;
};

// Which joints a document built into a scene can key: those its file keyed
// (or marked so), or every one, as the workbench's own figure's are.
enum class JointMotions { asRead, onEveryJoint };

class GltfDocument {
public:
  // A document of nothing yet: a save writes the scene's shapes as new nodes.
  GltfDocument();
  // Makes the shapes read planned in scene, which holds only its root, each
  // joint given a motion as motions says, and stands for them from then on.
  GltfDocument(ReadDocument read, standin::StandInScene& scene,
               JointMotions motions = JointMotions::asRead);

  // Reads and checks the file, and works out the shapes it makes, without
  // touching any scene. On error the error names the file and the fault.
  static ReadDocument read(const std::string& path);
  // The same from a file's bytes; readUri reads the files its URIs name.
  static ReadDocument readBytes(const gltf::Bytes& bytes, const gltf::UriReader& readUri);
  // The same from a document already in memory.
  static ReadDocument adopt(gltf::Container container);

  // Writes the scene's state into the document and the document to path
  // (.gltf with its .bin beside it, or .glb, by the extension). Each file is
  // written beside its target under a temporary name and then put in its
  // place, so a failed save leaves what was there. "" or an error naming
  // the file.
  std::string save(const standin::StandInScene& scene, const std::string& path);

  // The meshes and skins of the opened nodes, for the viewport.
  const Geometry& geometry() const { return geometry_; }
  // Every node's world matrix, the joints turned as the scene has them.
  NodeWorlds nodeWorlds(const standin::StandInScene& scene) const;
  // The node a shape stands for, or -1 for a shape the file did not have.
  int nodeOf(const standin::Shape& shape) const;
  // The curve the shape's keys make as a save would write them: the
  // interpolation of its node's channel, and each key's tangents.
  RotationCurve curveOf(const standin::Shape& shape) const;
  const gltf::Container& container() const { return container_; }

private:
  void build(const std::vector<gltf::PlannedShape>& plan, standin::StandInScene& scene,
             JointMotions motions);
  void applyScene(const standin::StandInScene& scene, gltf::Container& container,
                  std::map<ShapeHandle, int>& nodeOfShape,
                  std::map<int, RotationCurve>& curves) const;

  gltf::Container container_;
  Geometry geometry_;
  std::vector<int> parents_;  // each node's, -1 for a root
  std::map<ShapeHandle, int> nodeOfShape_;
  std::map<int, RotationCurve> curves_;  // by node, as the file holds them
};

// Shorthands for a scene without a document of its own.
std::string saveGltf(const standin::StandInScene& scene, const std::string& path);
// Reads the file into the scene, which must hold only its root. On any error
// the scene is left as it was and the error names the file and the fault.
OpenResult openGltf(standin::StandInScene& scene, const std::string& path);

}  // namespace jolvent::workbench
