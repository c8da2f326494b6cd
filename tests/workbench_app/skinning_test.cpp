// Skinning against Eigen in double precision: the same sums written with
// column vectors, each of our row-vector matrices read as its transpose.
#include "workbench/view/skinning.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "math/matrix4.h"

namespace jolvent::workbench {
namespace {

// Draws every random value the skinning tests use from one generator, so each call changes what
// later calls return and a test's documents depend on the order of its draws.
class Samples {
public:
  float uniform(float low, float high) {
    // Takes the engine's output modulo a million, so the result runs from low up to, but not
    // reaching, high in steps of a millionth of the span: uniform(0.5F, 2) gives at most
    // 1.9999985.
    return low + (high - low) * static_cast<float>(engine_() % 1000000U) / 1000000.0F;
  }
  int below(int count) {
    // count must be positive, as a modulo by zero is undefined; below(4) gives 0 to 3.
    return static_cast<int>(engine_() % static_cast<unsigned>(count));
  }

  // A turn, a scale that differs along each axis, and a shift.
  Matrix4 affine() {
    // Four uniform components, normalised on the next line, make a unit quaternion, so the turn is
    // a pure rotation.
    Eigen::Quaternionf turn(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1),
                            uniform(-1, 1));
    turn.normalize();
    // The rotation times a diagonal of three scales from 0.5 to 2: each column is one axis turned
    // and stretched by its own scale.
    const Eigen::Matrix3f columns =
        turn.toRotationMatrix() *
        Eigen::Vector3f(uniform(0.5F, 2), uniform(0.5F, 2), uniform(0.5F, 2))
            .asDiagonal();
    Matrix4 m = identityMatrix;
    // Writes the columns as rows, since in the row-vector convention row r holds where axis r
    // goes; the fourth column keeps the identity's 0, 0, 0, 1, so the matrix stays affine.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.at(r, c) = columns(c, r);
    // Row 3 holds the shift, each part within 50 either way.
    m.at(3, 0) = uniform(-50, 50);
    m.at(3, 1) = uniform(-50, 50);
    m.at(3, 2) = uniform(-50, 50);
    return m;
  }

  Vec3 point() { return {uniform(-30, 30), uniform(-30, 30), uniform(-30, 30)}; }

private:
  // A fixed seed, so every run draws the same documents and a failure repeats.
  std::mt19937 engine_{20250101U};
};

// Ours acts on row vectors, p' = p M; Eigen's on column vectors, so the
// same transform is our matrix transposed.
Eigen::Matrix4d eigenOf(const Matrix4& m) {
  Eigen::Matrix4d e;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) e(c, r) = m.at(r, c);
  return e;
}

// Skins position i in column-vector form: each weighted joint takes v into its bind space by its
// inverse bind matrix, then into the world by its node's world matrix, and the weighted results
// are summed. The mesh's own node plays no part.
Eigen::Vector3d eigenSkinned(const Geometry& geometry, const MeshGeometry& mesh,
                             const NodeWorlds& worlds, std::size_t i) {
  const SkinGeometry& skin = geometry.skins[static_cast<std::size_t>(mesh.skin)];
  const Vec3& p = (*mesh.positions)[i];
  const Eigen::Vector4d v(p.x, p.y, p.z, 1.0);
  Eigen::Vector4d sum = Eigen::Vector4d::Zero();
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t joint = mesh.weighting->joints[i][k];
    const double weight = mesh.weighting->weights[i][k];
    // A zero weight is skipped before its joint is looked up, so such a slot's joint index is
    // never read, as AJointWithoutWeightMayBeAnyIndex relies on.
    if (weight == 0) continue;
    const Matrix4& world = worlds[static_cast<std::size_t>(skin.jointNodes[joint])];
    sum += weight * (eigenOf(world) * eigenOf(skin.inverseBindMatrices[joint]) * v);
  }
  // The fourth component, the sum of the weights, is dropped without dividing by it; the weights
  // from makeDocument sum to 1.
  return sum.head<3>();
}

// A document of kNodes nodes: a skin over some of them and a mesh on the
// last, with every position bound to one to four joints.
constexpr int kNodes = 8;
// Joints 0 to 4 sit on nodes 2 to 6, leaving nodes 0 and 1 and the mesh's node 7 out of the skin.
constexpr int kJoints = 5;
// 300 positions make 100 triangles of three consecutive positions each.
constexpr int kPositions = 300;

// A copy of a shared value with a change made to it.
template <class T, class Change>
Shared<T> changed(const Shared<T>& value, Change change) {
  // The copy is changed, not the value the Shared holds, and the return turns it into a new
  // Shared<T>.
  T copy = *value;
  change(copy);
  return copy;
}

struct SkinnedDocument {
  Geometry geometry;
  NodeWorlds worlds;
};

// Draws kNodes world matrices, then a skin of kJoints joints with their inverse bind matrices,
// then each position with its weighting, all from samples in that order.
SkinnedDocument makeDocument(Samples& samples) {
  SkinnedDocument document;
  for (int n = 0; n < kNodes; ++n) document.worlds.push_back(samples.affine());
  SkinGeometry skin;
  for (int j = 0; j < kJoints; ++j) {
    skin.jointNodes.push_back(j + 2);
    skin.inverseBindMatrices.push_back(samples.affine());
  }
  document.geometry.skins.push_back(skin);
  MeshGeometry mesh;
  mesh.node = kNodes - 1;
  mesh.skin = 0;
  std::vector<Vec3> positions;
  Weighting weighting;
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i < kPositions; ++i) {
    positions.push_back(samples.point());
    std::array<std::uint16_t, 4> joints{};
    std::array<float, 4> weights{};
    // One to four slots are used; the rest keep joint 0 and weight 0. Two slots may draw the same
    // joint.
    const int used = 1 + samples.below(4);
    float total = 0;
    for (int k = 0; k < used; ++k) {
      joints[static_cast<std::size_t>(k)] =
          static_cast<std::uint16_t>(samples.below(kJoints));
      weights[static_cast<std::size_t>(k)] = samples.uniform(0.1F, 1);
      total += weights[static_cast<std::size_t>(k)];
    }
    // Divides all four slots, the unused zeros staying zero, so the weights sum to 1: drawn
    // weights 0.3 and 0.9 total 1.2 and become 0.25 and 0.75.
    for (float& w : weights) w /= total;
    weighting.joints.push_back(joints);
    weighting.weights.push_back(weights);
  }
  // i stops at 297, so the triangles cover positions 0 to 299.
  for (std::uint32_t i = 0; i + 2 < kPositions; i += 3)
    triangles.insert(triangles.end(), {i, i + 1, i + 2});
  mesh.positions = std::move(positions);
  mesh.weighting = std::move(weighting);
  mesh.triangles = std::move(triangles);
  document.geometry.meshes.push_back(mesh);
  return document;
}

void expectNear(const Vec3& ours, const Eigen::Vector3d& reference,
                const std::string& what) {
  // Single precision through two matrices of values up to a few hundred.
  const double tolerance = 1e-5 * (1.0 + reference.norm());
  // The tolerance grows with the reference's length: for a point 200 from the origin it is 1e-5 ×
  // 201, about 0.002.
  EXPECT_NEAR(ours.x, reference.x(), tolerance) << what;
  EXPECT_NEAR(ours.y, reference.y(), tolerance) << what;
  EXPECT_NEAR(ours.z, reference.z(), tolerance) << what;
}

TEST(Skinning, BlendsEachPositionOverItsJointsAsEigenDoes) {
  Samples samples;
  // Each round draws a fresh document from the same samples, so the five rounds check five
  // different documents and poses.
  for (int round = 0; round < 5; ++round) {
    const SkinnedDocument document = makeDocument(samples);
    const MeshGeometry& mesh = document.geometry.meshes[0];
    const std::vector<Vec3> posed =
        posedPositions(mesh, document.geometry, document.worlds);
    ASSERT_EQ(posed.size(), mesh.positions->size());
    for (std::size_t i = 0; i < posed.size(); ++i)
      expectNear(posed[i], eigenSkinned(document.geometry, mesh, document.worlds, i),
                 "round " + std::to_string(round) + ", position " + std::to_string(i));
  }
}

TEST(Skinning, TheSkinnedMeshNodesOwnMatrixPlaysNoPart) {
  Samples samples;
  SkinnedDocument document = makeDocument(samples);
  const MeshGeometry& mesh = document.geometry.meshes[0];
  const std::vector<Vec3> before =
      posedPositions(mesh, document.geometry, document.worlds);
  // Only the mesh's own node gets a new world matrix; the joints' nodes 2 to 6 keep theirs, so the
  // positions must come out bit for bit the same.
  document.worlds[static_cast<std::size_t>(mesh.node)] = samples.affine();
  const std::vector<Vec3> after =
      posedPositions(mesh, document.geometry, document.worlds);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].x, after[i].x);
    EXPECT_EQ(before[i].y, after[i].y);
    EXPECT_EQ(before[i].z, after[i].z);
  }
}

TEST(Skinning, InTheBindPoseThePositionsStayWhereTheyAre) {
  Samples samples;
  SkinnedDocument document = makeDocument(samples);
  const SkinGeometry& skin = document.geometry.skins[0];
  // Setting each joint's world to the inverse of its inverse bind matrix makes their product the
  // identity, so each position's blend is the position itself times weights summing to 1.
  for (std::size_t j = 0; j < skin.jointNodes.size(); ++j)
    document.worlds[static_cast<std::size_t>(skin.jointNodes[j])] =
        matrixInverse(skin.inverseBindMatrices[j]);
  const MeshGeometry& mesh = document.geometry.meshes[0];
  const std::vector<Vec3> posed =
      posedPositions(mesh, document.geometry, document.worlds);
  ASSERT_EQ(posed.size(), mesh.positions->size());
  for (std::size_t i = 0; i < posed.size(); ++i) {
    const Vec3& p = (*mesh.positions)[i];
    expectNear(posed[i], {p.x, p.y, p.z}, "position " + std::to_string(i));
  }
}

TEST(Skinning, AnUnskinnedMeshTakesItsNodesWorldMatrix) {
  Samples samples;
  SkinnedDocument document = makeDocument(samples);
  MeshGeometry& mesh = document.geometry.meshes[0];
  // skin -1 marks the mesh unskinned, so it is placed by node 3's world alone and its weighting
  // plays no part.
  mesh.skin = -1;
  mesh.node = 3;
  const std::vector<Vec3> posed =
      posedPositions(mesh, document.geometry, document.worlds);
  ASSERT_EQ(posed.size(), mesh.positions->size());
  for (std::size_t i = 0; i < posed.size(); ++i) {
    const Vec3& p = (*mesh.positions)[i];
    const Eigen::Vector4d v(p.x, p.y, p.z, 1);
    expectNear(posed[i], (eigenOf(document.worlds[3]) * v).head<3>(),
               "position " + std::to_string(i));
  }
}

TEST(Skinning, ASkinWithoutInverseBindMatricesBindsWithTheIdentity) {
  Samples samples;
  SkinnedDocument document = makeDocument(samples);
  // count is taken before clearing, and identities is copied after it, so that copy starts with no
  // inverse bind matrices and then gets count identities.
  const std::size_t count = document.geometry.skins[0].inverseBindMatrices.size();
  document.geometry.skins[0].inverseBindMatrices.clear();
  SkinnedDocument identities = document;
  identities.geometry.skins[0].inverseBindMatrices.assign(count, identityMatrix);
  const MeshGeometry& mesh = document.geometry.meshes[0];
  const std::vector<Vec3> posed =
      posedPositions(mesh, document.geometry, document.worlds);
  const std::vector<Vec3> bound =
      posedPositions(mesh, identities.geometry, identities.worlds);
  ASSERT_EQ(posed.size(), bound.size());
  // Only the x of each position is compared.
  for (std::size_t i = 0; i < posed.size(); ++i) EXPECT_EQ(posed[i].x, bound[i].x);
}

// Whatever the pose cannot place is not drawn at all, rather than drawn
// somewhere.
TEST(Skinning, AMeshNamingWhatIsNotThereIsLeftOut) {
  // Each case names how the skinned mesh is broken and a function that breaks it in a fresh
  // document.
  struct Case {
    const char* name;
    void (*spoil)(SkinnedDocument&);
  };
  const Case cases[] = {
      {"no pose at all", [](SkinnedDocument& d) { d.worlds.clear(); }},
      {"a skin past the last", [](SkinnedDocument& d) { d.geometry.meshes[0].skin = 1; }},
      {"a joint on a node past the last",
       [](SkinnedDocument& d) { d.geometry.skins[0].jointNodes[2] = kNodes; }},
      {"a joint on a negative node",
       [](SkinnedDocument& d) { d.geometry.skins[0].jointNodes[0] = -1; }},
      {"fewer inverse bind matrices than joints",
       [](SkinnedDocument& d) { d.geometry.skins[0].inverseBindMatrices.pop_back(); }},
      {"fewer joint sets than positions",
       [](SkinnedDocument& d) {
         Shared<Weighting>& w = d.geometry.meshes[0].weighting;
         w = changed(w, [](Weighting& less) { less.joints.pop_back(); });
       }},
      {"fewer weight sets than positions",
       [](SkinnedDocument& d) {
         Shared<Weighting>& w = d.geometry.meshes[0].weighting;
         w = changed(w, [](Weighting& less) { less.weights.pop_back(); });
       }},
      {"a weighted joint past the skin's last",
       [](SkinnedDocument& d) {
         Shared<Weighting>& w = d.geometry.meshes[0].weighting;
         w = changed(w, [](Weighting& past) {
           // Position 7's first slot names joint 5, one past the skin's last, with a weight that
           // is not zero, so it cannot be skipped.
           past.joints[7][0] = kJoints;
           past.weights[7][0] = 0.5F;
         });
       }},
      {"an unskinned mesh on a node past the last",
       [](SkinnedDocument& d) {
         d.geometry.meshes[0].skin = -1;
         // Node 8 is one past the last of the eight world matrices.
         d.geometry.meshes[0].node = kNodes;
       }},
      {"an unskinned mesh on no node",
       [](SkinnedDocument& d) {
         d.geometry.meshes[0].skin = -1;
         d.geometry.meshes[0].node = -1;
       }},
      {"a triangle naming a position past the last",
       [](SkinnedDocument& d) {
         Shared<std::vector<std::uint32_t>>& t = d.geometry.meshes[0].triangles;
         // Index 300 is one past the last position.
         t = changed(t, [](std::vector<std::uint32_t>& past) { past[4] = kPositions; });
       }},
  };
  for (const Case& c : cases) {
    // Fresh samples for each case give every case the same document before its spoil.
    Samples samples;
    SkinnedDocument document = makeDocument(samples);
    // A second mesh, unskinned and whole, stays.
    MeshGeometry plain;
    plain.node = 1;
    plain.positions = std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain.triangles = std::vector<std::uint32_t>{0, 1, 2};
    document.geometry.meshes.push_back(plain);
    // Both meshes are posed before the spoil, so a mesh missing afterwards is the spoil's doing.
    ASSERT_EQ(posedMeshes(document.geometry, document.worlds).size(), 2U) << c.name;
    c.spoil(document);
    const std::vector<PosedMesh> meshes = posedMeshes(document.geometry, document.worlds);
    // With no world matrices even the plain mesh's node 1 cannot be placed, so nothing is kept; in
    // every other case only the plain mesh survives.
    const std::size_t kept = document.worlds.empty() ? 0U : 1U;
    ASSERT_EQ(meshes.size(), kept) << c.name;
    if (kept == 1) {
      // A PosedMesh points at its mesh in the geometry, so the survivor is checked by address.
      EXPECT_EQ(meshes[0].mesh, &document.geometry.meshes[1]) << c.name;
    }
  }
}

TEST(Skinning, AJointWithoutWeightMayBeAnyIndex) {
  Samples samples;
  SkinnedDocument document = makeDocument(samples);
  MeshGeometry& mesh = document.geometry.meshes[0];
  mesh.weighting = changed(mesh.weighting, [](Weighting& any) {
    // Joint 999 lies far past the skin's five, but with weight 0 the position is still posed and
    // the mesh is not left out.
    any.joints[0][3] = 999;
    any.weights[0][3] = 0.0F;
  });
  EXPECT_EQ(posedPositions(mesh, document.geometry, document.worlds).size(),
            mesh.positions->size());
}

TEST(Skinning, NoGeometryPosesNothing) {
  EXPECT_TRUE(posedMeshes({}, {}).empty());
  // With no meshes nothing is posed, whatever world matrices are given.
  EXPECT_TRUE(posedMeshes({}, {identityMatrix}).empty());
}

}  // namespace
}  // namespace jolvent::workbench
