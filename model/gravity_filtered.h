// What every filtered acceleration pass shares, whatever its vector width. Internal to
// model/: the rest of the program reaches the passes through the variant table.
//
// Every accumulator is rounded to single after each contribution, so between contributions
// it is a single, which a double holds exactly: each rounding c := single(extended(U + c))
// can be decided on its own. A pass forms the distance and the contribution U in double,
// with proved error bounds against the extended values, and takes a single only where both
// ends of an interval that holds the extended value round to it, bit for bit. What is not
// decided goes to the extended code:
//  - an undecided distance is computed in extended precision at once;
//  - a body with any undecided rounding gets its three sums again, from zero, in extended
//    precision in the reference's order;
//  - a position or mass that is not finite, or two bodies at one place, sends the whole
//    evaluation there.
// A width supplies its pair table and its sums (TFilteredKernel, from the one kernel of
// model/gravity_kernel.h); the rest is here.
#pragma once

#include <xmmintrin.h>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "model/bodies.h"
#include "model/step_variants.h"

namespace sferion {

// The filtered passes, each in the file of its width, and whether this processor can run
// them. A pass returns false, and leaves `acc` as it was, for a set that only the extended
// code evaluates: a position or mass that is not finite, or two bodies at one place. On any
// number of threads it gives the same bits as on one.
bool ProcessorRunsAvx2();
bool AccumulateGravityAvx2(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc, int threads);
bool ProcessorRunsAvx512();
bool AccumulateGravityAvx512(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc, int threads);

// The same kernel over plain arrays (model/gravity_portable.cpp), which any processor runs:
// slow, and there to check the deciding logic of every width, AVX-512's included, bit for bit.
struct TPortablePass {
  std::string_view Name;  // "directed16": AVX-512's rule at width 16
  std::size_t Width;
  bool Directed;  // AVX-512's rule, a rounding direction per operation; else AVX2's
  bool Weakened;  // without its margins or its directed rounding: a filter the tests must catch
  TGravityPass Pass;
  // One rounding c := single(U + c) in each of Width lanes as the pass decides it: c replaced
  // by the lower end's single, and the lanes where both ends agree returned as bits.
  unsigned (*DecideSums)(const double* u, float* c);
};

std::span<const TPortablePass> PortablePasses();

namespace filtered {

constexpr double Unit = 0x1p-53;
// The contribution in double lies within 6.01u·|U| of the extended one.
constexpr double ContributionMargin = 16 * Unit;

// Round to nearest, no flush to zero, no denormals-are-zero, every exception masked: the
// conditions the bounds are proved under, whatever the caller left. Restored on the way out.
class TSseGuard {
 public:
  TSseGuard() : saved_(_mm_getcsr()) { _mm_setcsr(0x1F80); }
  ~TSseGuard() { _mm_setcsr(saved_); }
  TSseGuard(const TSseGuard&) = delete;
  TSseGuard& operator=(const TSseGuard&) = delete;

 private:
  unsigned saved_;
};

// Reused from evaluation to evaluation: the window evaluates twice a frame.
struct TWork {
  std::size_t Stride = 0;           // a row of the pair table: the bodies, padded, and one vector more
  std::vector<double> X, Y, Z, T;   // positions, and G·m rounded from extended; padding NaN and 0
  std::vector<double> InverseCube;  // row p, column k: 1/r³ of the pair p, k, in double
};

// The work arrays, read straight from their storage in the inner loops.
struct TView {
  const double *X, *Y, *Z, *T, *InverseCube;
  std::size_t Stride;
};

TView ViewOf(const TWork& work);

// The distance as the reference stores it; a decided distance is the same single.
float ExtendedDistance(const T3DPoint& a, const T3DPoint& b);

// Body k's sums from zero, over its partners in ascending order, with the reference's
// expressions.
T3DPoint ExtendedSums(const TAstrels& bodies, const T3DPoint* s, std::size_t k);

// The sums of the bodies of the group that starts at `first`, from its lanes: a lane whose
// bit is set in `decided` as its singles, any other again from the extended code. Lanes
// past the last body are padding and left alone.
void StoreGroupSums(const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc, std::size_t first, std::size_t lanes,
                    unsigned decided, const double* x, const double* y, const double* z);

// The parts of a pass that depend on its vector width (model/gravity_kernel.h writes them
// once for every lane type). Each row and each walk writes only places of its own, so that
// threads may share them out.
struct TFilteredKernel {
  std::size_t Lanes;         // bodies in a group, one vector
  std::size_t GroupsAtOnce;  // groups that one walk over the partners serves
  // Row i of the pair table: 1/r³ of the pairs i, j for every j > i, from decided
  // distances, mirrored into column i. False for two bodies at one place.
  bool (*FillPairRow)(TWork& work, const T3DPoint* s, std::size_t n, std::size_t i);
  // The sums of the Lanes × GroupsAtOnce bodies from `first` into `acc`, from the pair table.
  void (*SumWalk)(const TWork& work, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc, std::size_t first);
};

// A whole filtered pass with `kernel` on `threads` threads: the finiteness scan, the SSE
// guard, the work arrays laid out for its width, then its pair table and its sums.
bool RunFilteredPass(const TFilteredKernel& kernel, const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc,
                     int threads);

}  // namespace filtered

}  // namespace sferion
