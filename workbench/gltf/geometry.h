// What a document holds to be drawn, apart from the scene's shapes: its
// triangle meshes and the skins that bend them, as plain data the viewport
// takes. Matrices follow the project's convention (row-major, points as row
// vectors), which is the same sixteen numbers in the same order as glTF's
// column-major matrices for column vectors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "math/matrix4.h"
#include "math/vec3.h"

namespace jolvent::workbench {

// A value no one changes once it is made, held by every copy: what is read
// of an accessor once, for every primitive that names it. Never null.
template <class T>
class Shared {
public:
  Shared() : Shared(T{}) {}
  Shared(T value)  // NOLINT(google-explicit-constructor): stands for the value
      : value_(std::make_shared<const T>(std::move(value))) {}

  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }
  // Whether the two hold the same value, not an equal one.
  bool sameAs(const Shared& other) const { return value_ == other.value_; }

private:
  std::shared_ptr<const T> value_;
};

// Up to four joints for each position (indices into the skin's joints) and
// their weights, which sum to 1.
struct Weighting {
  std::vector<std::array<std::uint16_t, 4>> joints;
  std::vector<std::array<float, 4>> weights;
};

// One primitive of triangles, as it hangs on its node. Primitives that name
// the same accessors share what is made of them.
struct MeshGeometry {
  int node = -1;  // the node that instances the mesh
  int skin = -1;  // index into Geometry::skins, -1 when it is not skinned
  std::array<float, 4> colour{0.8F, 0.8F, 0.8F, 1.0F};  // base colour, linear RGBA
  // Unskinned: in the node's space. Skinned: in bind space, where the skin's
  // inverse bind matrices take them into each joint's space.
  Shared<std::vector<Vec3>> positions;
  Shared<std::vector<std::uint32_t>> triangles;  // three indices a triangle
  Shared<Weighting> weighting;                   // skinned only: one a position
};

struct SkinGeometry {
  std::vector<int> jointNodes;               // node index of each joint
  std::vector<Matrix4> inverseBindMatrices;  // one per joint
};

struct Geometry {
  std::vector<MeshGeometry> meshes;
  std::vector<SkinGeometry> skins;
};

// The world matrix of every node of the document in the current pose, by
// node index.
using NodeWorlds = std::vector<Matrix4>;

}  // namespace jolvent::workbench
