#include "math/affine.h"

#include <gtest/gtest.h>

#include "tests/math/math_matchers.h"

namespace jolvent {
namespace {

using test::MatrixNear;
using test::VecNear;

// Turned a quarter about Z (+X toward +Y), scaled by 2 and moved by (1, 2, 3).
Matrix4 turnScaleMove() {
  return {{0, 2, 0, 0,               //
           -2, 0, 0, 0, 0, 0, 2, 0,  //
           1, 2, 3, 1}};
}

// Sheared and moved, in no particular pattern, to catch a swapped index.
Matrix4 skewed() {
  return {{1, 0.5F, -0.25F, 0,                     //
           0.125F, 2, 0.75F, 0, -1, 0.375F, 3, 0,  //
           -4, 5, 0.625F, 1}};
}

// The full product in double precision: the reference.
Matrix4 reference(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double{a.at(r, k)} * b.at(k, c);
      result.at(r, c) = static_cast<float>(sum);
    }
  }
  return result;
}

TEST(TransformPoint, CarriesAPointAsARowVector) {
  const struct {
    Vec3 p;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {1, 2, 3}},   // the origin goes to the translation
      {{1, 0, 0}, {1, 4, 3}},   // +X turned to +Y, doubled
      {{0, 1, 0}, {-1, 2, 3}},  // +Y turned to -X
      {{0, 0, 1}, {1, 2, 5}},   // Z only doubled
      {{1, 1, 1}, {-1, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.p));
    EXPECT_THAT(transformPoint(c.p, turnScaleMove()), VecNear(c.expected, 0.0F));
  }
}

TEST(TransformPoint, ReadsNoFourthColumn) {
  Matrix4 m = turnScaleMove();
  m.at(0, 3) = 7;
  m.at(3, 3) = 9;
  EXPECT_THAT(transformPoint({1, 1, 1}, m), VecNear(Vec3{-1, 4, 5}, 0.0F));
}

// Chaining a then b carries a point as a then b one after another would.
TEST(AffineProduct, IsOneMatrixThenTheOther) {
  const Matrix4 a = turnScaleMove();
  const Matrix4 b = skewed();
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, -2, 0.5F}, Vec3{-3, 4, 8}}) {
    SCOPED_TRACE(::testing::PrintToString(p));
    EXPECT_THAT(transformPoint(p, affineProduct(a, b)),
                VecNear(transformPoint(transformPoint(p, a), b), 1e-5F));
    EXPECT_THAT(transformPoint(p, affineProduct(b, a)),
                VecNear(transformPoint(transformPoint(p, b), a), 1e-5F));
  }
}

// For affine matrices both products give the same floats, so the node tree's
// worlds and the viewport's skinning agree to the bit.
TEST(AffineProduct, IsTheFullProductForAffineMatrices) {
  const Matrix4 pairs[][2] = {{turnScaleMove(), skewed()},
                              {skewed(), turnScaleMove()},
                              {skewed(), skewed()},
                              {identityMatrix, skewed()}};
  for (const auto& pair : pairs) {
    EXPECT_TRUE(
        test::sameBits(affineProduct(pair[0], pair[1]), matrixProduct(pair[0], pair[1])));
    EXPECT_THAT(matrixProduct(pair[0], pair[1]),
                MatrixNear(reference(pair[0], pair[1]), 1e-5F));
  }
}

// A matrix that is not affine (as a file may give one) keeps its fourth
// column in the full product: its row picks up the other's translation.
TEST(MatrixProduct, KeepsTheFourthColumnOfAMatrixThatIsNotAffine) {
  Matrix4 a = identityMatrix;
  a.at(0, 3) = 1;
  const Matrix4 product = matrixProduct(a, turnScaleMove());
  EXPECT_THAT(product, MatrixNear(reference(a, turnScaleMove()), 0.0F));
  EXPECT_EQ(product.at(0, 1), 2 + 2);  // +X's image plus the translation's y
  EXPECT_EQ(affineProduct(a, turnScaleMove()).at(0, 1), 2);
}

}  // namespace
}  // namespace jolvent
