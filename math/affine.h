// Products of the project's matrices (row-major, points as row vectors:
// p' = p M): a point carried by a matrix, and two matrices chained.
// Inline, as the viewport's skinning runs them for every position of every
// picture.
#pragma once

#include "math/matrix4.h"
#include "math/vec3.h"

namespace jolvent {

// p M, the fourth column taken to be 0, 0, 0, 1 (as in every affine matrix).
inline Vec3 transformPoint(const Vec3& p, const Matrix4& m) {
  return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
          p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
          p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

// a then b: p (a b) = (p a) b, for affine a and b, whose fourth columns are
// 0, 0, 0, 1 and are not read.
inline Matrix4 affineProduct(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      result.at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) +
                        a.at(r, 2) * b.at(2, c) + (r == 3 ? b.at(3, c) : 0.0F);
  result.at(3, 3) = 1.0F;
  return result;
}

// a then b for any two matrices, all sixteen elements: what a file's matrix
// that is not affine chains to.
inline Matrix4 matrixProduct(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0F;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      result.at(r, c) = sum;
    }
  }
  return result;
}

}  // namespace jolvent
