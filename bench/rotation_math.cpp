// The rotation math's cost: ours beside the plain rendering of its written
// steps and beside the nearest equivalents in glm and Eigen. ns per call from
// Google Benchmark and instructions per call from callgrind.
#include "bench/rotation_math.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/eigen_equivalents.h"
#include "bench/glm_equivalents.h"
#include "bench/inputs.h"
#include "bench/instruction_counts.h"
#include "math/euler.h"
#include "math/matrix4.h"
#include "math/quaternion.h"
#include "reference/written_steps.h"

namespace jolvent::bench {
namespace {

namespace glm_eq = glm_equivalents;
namespace eigen_eq = eigen_equivalents;
namespace written = written_steps;

// Wraps an index into the inputs, which holds only while kInputCount is a power of two: with 64
// inputs the mask is 63 and index 64 becomes 0.
constexpr std::size_t kMask = kInputCount - 1;
// Eight full passes over the inputs are counted, so per-call figures average over every input
// alike.
constexpr std::size_t kCountedCalls = 8 * kInputCount;
constexpr const char* kContenderNames[] = {"ours", "written", "glm", "Eigen"};

// One implementation of a primitive, as a timed loop and as a counted loop
// over the same inputs.
struct Contender {
  // Google Benchmark's loop; it runs until the library decides it has enough iterations.
  std::function<void(benchmark::State&)> time;
  // Runs exactly this many calls, for callgrind to count.
  std::function<void(std::size_t)> count;
};

// Both loops call with the same index sequence 0, 1, ..., kInputCount - 1 and around again;
// DoNotOptimize keeps each result from being dropped. The timed loop wraps its index every step,
// the counted loop masks the call number.
template <class Call>
Contender contender(Call call) {
  return {[call](benchmark::State& state) {
            std::size_t i = 0;
            for ([[maybe_unused]] auto _ : state) {
              benchmark::DoNotOptimize(call(i));
              i = (i + 1) & kMask;
            }
          },
          [call](std::size_t calls) {
            for (std::size_t i = 0; i < calls; ++i) {
              benchmark::DoNotOptimize(call(i & kMask));
            }
          }};
}

// One row of the table.
struct Primitive {
  const char* name;
  const char* writtenDoesMore;  // what the written algorithm does beyond the libraries
  // Index 1 is the written one, the denominator of every ratio in the table.
  Contender contenders[4];      // in the order of kContenderNames
};

// The libraries' copies of the inputs, converted once. Our matrices are
// row-major for row vectors, which is the same sixteen floats as their
// column-major matrices for column vectors.
struct LibraryInputs {
  // Each vector holds kInputCount entries, in the same order as the Inputs they came from, so
  // index i names the same input for every contender.
  std::vector<glm::quat> glmRotations, glmOthers;
  std::vector<glm::vec3> glmAxes;
  std::vector<glm::mat4> glmAffine, glmRotationMatrices;
  std::vector<glm::vec3> glmSliderAxes;
  std::vector<Eigen::Quaternionf> eigenRotations, eigenOthers;
  std::vector<Eigen::Vector3f> eigenAxes;
  std::vector<Eigen::Matrix4f> eigenAffine, eigenRotationMatrices;
  std::vector<Eigen::Vector3f> eigenSliderAxes;
};

// glm's constructor and Eigen's take w first like ours (glm stores it last).
glm::quat toGlm(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}

// Copies each element to glm's pair of indices with our first index taken as glm's column, keeping
// the sixteen floats in their order.
glm::mat4 toGlm(const Matrix4& m) {
  glm::mat4 result;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) result[column][row] = m.at(column, row);
  }
  return result;
}

Eigen::Quaternionf toEigen(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}

Eigen::Matrix4f toEigen(const Matrix4& m) {
  // Reads the sixteen floats in Eigen's default column-major order, as the layout comment above
  // requires, and copies them into the returned matrix.
  return Eigen::Map<const Eigen::Matrix4f>(m.m);
}

LibraryInputs convert(const Inputs& in) {
  LibraryInputs out;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    out.glmRotations.push_back(toGlm(in.rotations[i]));
    out.glmOthers.push_back(toGlm(in.others[i]));
    out.glmAxes.emplace_back(in.axes[i].x, in.axes[i].y, in.axes[i].z);
    out.glmAffine.push_back(toGlm(in.affine[i]));
    out.glmRotationMatrices.push_back(toGlm(in.rotationMatrices[i]));
    out.eigenRotations.push_back(toEigen(in.rotations[i]));
    out.eigenOthers.push_back(toEigen(in.others[i]));
    out.eigenAxes.emplace_back(in.axes[i].x, in.axes[i].y, in.axes[i].z);
    out.eigenAffine.push_back(toEigen(in.affine[i]));
    out.eigenRotationMatrices.push_back(toEigen(in.rotationMatrices[i]));
    // The slider axis is reached through a dereference, so every input must hold one.
    const Vec3& slider = *in.sliderAxes[i];
    out.glmSliderAxes.emplace_back(slider.x, slider.y, slider.z);
    out.eigenSliderAxes.emplace_back(slider.x, slider.y, slider.z);
  }
  return out;
}

std::vector<Primitive> primitives() {
  // Built once, on the first call, and shared by every lambda below; the lambdas capture nothing
  // and read these statics, so the benchmarks registered from them stay valid for the whole run
  // even though each call returns a fresh vector.
  static const Inputs in = makeInputs();
  static const LibraryInputs lib = convert(in);
  // The order here is the order of the table's rows.
  return {
      {"quatNormalize",
       "nothing: one square root, one reciprocal",
       {contender([](std::size_t i) { return quatNormalize(in.rotations[i]); }),
        contender([](std::size_t i) { return written::quatNormalize(in.rotations[i]); }),
        contender(
            [](std::size_t i) { return glm_eq::quatNormalize(lib.glmRotations[i]); }),
        contender([](std::size_t i) {
          return eigen_eq::quatNormalize(lib.eigenRotations[i]);
        })}},
      {"quatMultiply",
       "normalises every product",
       {contender(
            [](std::size_t i) { return quatMultiply(in.rotations[i], in.others[i]); }),
        contender([](std::size_t i) {
          return written::quatMultiply(in.rotations[i], in.others[i]);
        }),
        contender([](std::size_t i) {
          return glm_eq::quatMultiply(lib.glmRotations[i], lib.glmOthers[i]);
        }),
        contender([](std::size_t i) {
          return eigen_eq::quatMultiply(lib.eigenRotations[i], lib.eigenOthers[i]);
        })}},
      {"quatToMatrix",
       "divides by the squared norm, so any length gives a rotation",
       {contender([](std::size_t i) { return quatToMatrix(in.rotations[i]); }),
        contender([](std::size_t i) { return written::quatToMatrix(in.rotations[i]); }),
        contender(
            [](std::size_t i) { return glm_eq::quatToMatrix(lib.glmRotations[i]); }),
        contender([](std::size_t i) {
          return eigen_eq::quatToMatrix(lib.eigenRotations[i]);
        })}},
      {"axisAngleMatrix",
       "sums in double (the libraries also take the sine and cosine of the angle)",
       {contender([](std::size_t i) {
          // Ours and the written steps take the angle's cosine and sine ready made; glm and Eigen
          // take radians and work them out themselves.
          return axisAngleMatrix(in.axes[i], in.cosines[i], in.sines[i]);
        }),
        contender([](std::size_t i) {
          return written::axisAngleMatrix(in.axes[i], in.cosines[i], in.sines[i]);
        }),
        contender([](std::size_t i) {
          return glm_eq::axisAngleMatrix(lib.glmAxes[i], in.radians[i]);
        }),
        contender([](std::size_t i) {
          return eigen_eq::axisAngleMatrix(lib.eigenAxes[i], in.radians[i]);
        })}},
      {"matrixInverse",
       "fifteen 3x3 minors, where the libraries invert the 3x3 block and carry the "
       "translation",
       {contender([](std::size_t i) { return matrixInverse(in.affine[i]); }),
        contender([](std::size_t i) { return written::matrixInverse(in.affine[i]); }),
        contender([](std::size_t i) { return glm_eq::matrixInverse(lib.glmAffine[i]); }),
        contender(
            [](std::size_t i) { return eigen_eq::matrixInverse(lib.eigenAffine[i]); })}},
      {"decomposeMatrix",
       "sixteen divisions by [3][3] (glm also extracts a perspective and goes through a "
       "quaternion; Eigen takes a singular value decomposition)",
       {contender([](std::size_t i) { return decomposeMatrix(in.affine[i]); }),
        contender([](std::size_t i) { return written::decomposeMatrix(in.affine[i]); }),
        contender(
            [](std::size_t i) { return glm_eq::decomposeMatrix(lib.glmAffine[i]); }),
        contender([](std::size_t i) {
          return eigen_eq::decomposeMatrix(lib.eigenAffine[i]);
        })}},
      {"quatToEulerDegrees",
       "the detour through the matrix and its whole decomposition (scale, shear)",
       {contender([](std::size_t i) { return quatToEulerDegrees(in.rotations[i]); }),
        contender(
            [](std::size_t i) { return written::quatToEulerDegrees(in.rotations[i]); }),
        contender([](std::size_t i) {
          return glm_eq::quatToEulerDegrees(lib.glmRotations[i]);
        }),
        contender([](std::size_t i) {
          return eigen_eq::quatToEulerDegrees(lib.eigenRotations[i]);
        })}},
      {"matrixToQuat",
       "the detour through the Euler angles: a decomposition, six sines and cosines, two "
       "normalised products",
       {contender([](std::size_t i) { return matrixToQuat(in.rotationMatrices[i]); }),
        contender(
            [](std::size_t i) { return written::matrixToQuat(in.rotationMatrices[i]); }),
        contender([](std::size_t i) {
          return glm_eq::matrixToQuat(lib.glmRotationMatrices[i]);
        }),
        contender([](std::size_t i) {
          return eigen_eq::matrixToQuat(lib.eigenRotationMatrices[i]);
        })}},
      {"applyAxisDelta",
       "an axis-angle matrix taken back to a quaternion through the Euler angles",
       {contender([](std::size_t i) {
          // Every contender gets the same degrees; only the rotation and axis are in each
          // library's own types.
          return applyAxisDelta(in.rotations[i], in.sliderAxes[i], in.newDegrees[i],
                                in.appliedDegrees[i]);
        }),
        contender([](std::size_t i) {
          return written::applyAxisDelta(in.rotations[i], in.sliderAxes[i],
                                         in.newDegrees[i], in.appliedDegrees[i]);
        }),
        contender([](std::size_t i) {
          return glm_eq::applyAxisDelta(lib.glmRotations[i], lib.glmSliderAxes[i],
                                        in.newDegrees[i], in.appliedDegrees[i]);
        }),
        contender([](std::size_t i) {
          return eigen_eq::applyAxisDelta(lib.eigenRotations[i], lib.eigenSliderAxes[i],
                                          in.newDegrees[i], in.appliedDegrees[i]);
        })}},
  };
}

// The loop alone, taken off every count.
const Contender kLoopAlone = contender([](std::size_t i) { return i; });
// Stretch name of the empty loop, whose instructions are taken off every other count.
constexpr const char* kLoopName = "loop alone";

// The same name keys Google Benchmark's median and callgrind's dump, so the table finds both
// measurements of a contender under it, e.g. "quatMultiply/glm".
std::string stretchName(const Primitive& p, int contender) {
  return std::string(p.name) + "/" + kContenderNames[contender];
}

// Each contender is counted in its own stretch, so every dump holds one contender's calls and
// nothing from the others.
void countInstructions(const std::vector<Primitive>& list) {
  const auto measure = [](const Contender& c, const std::string& name) {
    // This warm-up pass falls outside the stretch, so none of its instructions are counted.
    c.count(kInputCount);  // binds the library calls and warms the caches
    startCounting();
    c.count(kCountedCalls);
    stopCounting(name);
  };
  // The loop alone goes first; every later count is read against it.
  measure(kLoopAlone, kLoopName);
  for (const Primitive& p : list) {
    for (int c = 0; c < 4; ++c) measure(p.contenders[c], stretchName(p, c));
  }
}

// A negative value means not measured and prints a dash. The written column shows its value alone;
// the others add the ratio to it, so 12.0 ns against a written 8.0 ns prints "12.0 (1.50×)".
std::string cell(const char* pattern, double value, double written, bool isWritten) {
  if (value < 0) return "–";
  if (isWritten) return format(pattern, value);
  return format(pattern, value) + " (" + format("%.2f", value / written) + "×)";
}

}  // namespace

// Registers four benchmarks per primitive, one per contender, named as stretchName gives.
void registerRotationMath() {
  for (const Primitive& p : primitives()) {
    for (int c = 0; c < 4; ++c) {
      benchmark::RegisterBenchmark(stretchName(p, c).c_str(), p.contenders[c].time);
    }
  }
}

void countRotationMath() {
  countInstructions(primitives());
}

void printRotationMathTable(const Results& results) {
  const std::vector<Primitive> list = primitives();
  // Instructions per call net of the loop: a total of 120000 with a loop of 40000 over 8000
  // counted calls gives 10. Without either dump the answer is -1, which prints a dash.
  const auto instructions = [&](const std::string& name) -> double {
    const DumpCounts* found = results.countsOf(name);
    const DumpCounts* loop = results.countsOf(kLoopName);
    if (found == nullptr || loop == nullptr) return -1;
    return static_cast<double>(found->total - loop->total) / kCountedCalls;
  };
  const auto time = [&](const std::string& name) { return results.nsOf(name); };

  // The header states the repetitions and input count in use, so a printed table says how it was
  // measured.
  std::printf(
      "ns per call (CPU time, median of %d runs over %zu seeded inputs) and instructions "
      "per call (callgrind, the loop taken off), with the ratio to the written "
      "algorithm:\n\n",
      kRepetitions, kInputCount);
  std::printf(
      "| primitive | ours ns | written ns | glm ns | Eigen ns | ours instr. | written "
      "instr. | glm instr. | Eigen instr. | the written algorithm does more |\n");
  std::printf("|---|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
  for (const Primitive& p : list) {
    std::string row = std::string("| ") + p.name;
    // Looked up once per row, as the denominator of the row's four time cells.
    const double writtenNs = time(stretchName(p, 1));
    for (int c = 0; c < 4; ++c) {
      row += " | " + cell("%.1f", time(stretchName(p, c)), writtenNs, c == 1);
    }
    // Likewise the denominator of the row's four instruction cells.
    const double writtenCount = instructions(stretchName(p, 1));
    for (int c = 0; c < 4; ++c) {
      row += " | " + cell("%.0f", instructions(stretchName(p, c)), writtenCount, c == 1);
    }
    // The last column closes the row with the primitive's note of what the written algorithm does
    // more.
    row += std::string(" | ") + p.writtenDoesMore + " |";
    std::printf("%s\n", row.c_str());
  }
}

}  // namespace jolvent::bench
