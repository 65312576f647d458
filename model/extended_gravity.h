// The force passes of the extended state (model/extended_state.h). Its places and speeds
// stay in extended precision; the pull of each pair is formed in double precision, where the
// processor does four or eight pairs at a time, from places held as two doubles each, high
// and low, whose sum is the extended place exactly. A pair's difference is then the
// difference of the highs plus that of the lows, within two units of a double's last place
// of the extended one, and the pull and the sums keep double's relative precision, about
// 1e-16: over a year of the solar system at 600 s a step, a tenth of a millimetre at most.
//
// Each body's sums run over its partners in ascending order, in double, one rounding per
// operation and none fused, whatever the width and whichever thread takes the body: every
// width, the portable one over plain arrays included, and every number of threads give the
// same bits, so that a run taken again gives them again on any machine.
//
// The x87 pass, today's extended code pair by pair, stays as the reference, and takes every
// set whose numbers double precision might not hold: a place or mass that is not finite, a
// place beyond 2³⁰⁰ m, and two bodies closer than 2⁻³⁰⁰ m (two at one place among them,
// where it gives what it always gave).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "model/bodies.h"
#include "model/step_variants.h"
#include "model/vector3.h"

namespace sferion {

// Writes into `acc` every body's pull of every other at the places `at`, in extended
// precision, pair by pair: the reference.
void ExtendedAccelerationsX87(const TAstrels& bodies, const TVector3* at, TVector3* acc);

// A double pass on `threads` threads. False, with `acc` left as it was, for a set that only
// the reference evaluates.
using TExtendedPass = bool (*)(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);

struct TExtendedPassEntry {
  std::string_view Name;  // "avx512", "avx2", "portable4", "portable8"
  std::size_t Width;
  bool (*Supported)();  // whether this processor runs it
  TExtendedPass Pass;
};

// The hardware passes, widest first, then the portable ones, which any processor runs: width
// 4 stands in for AVX2 and width 8 for AVX-512 where the processor has none.
std::span<const TExtendedPassEntry> ExtendedPasses();
const TExtendedPassEntry& ExtendedPassNamed(std::string_view name);

// The pass of the step variant: AVX-512's or AVX2's where that is the variant, else the
// portable one. All give the same bits.
const TExtendedPassEntry& ExtendedPassOf(TStepVariant variant);

// The extended state's accelerations as the step takes them: the chosen variant's pass on the
// threads that pay (PassThreads, then a trial where that is automatic), the reference where
// the pass refuses the set.
void ExtendedAccelerations(const TAstrels& bodies, const TVector3* at, TVector3* acc);
// The same with a given pass on `threads` threads.
void ExtendedAccelerations(const TExtendedPassEntry& pass, int threads, const TAstrels& bodies, const TVector3* at,
                           TVector3* acc);

namespace extended {

// Smaller squared distances, or places farther out, go to the reference: within these every
// double of the pass is a normal number, far from overflow.
constexpr double ClosestSquared = 0x1p-600;
constexpr long double FarthestPlace = 0x1p300L;

// The work of a pass as its kernel reads and writes it: per body (padded to whole groups) the
// place's high and low doubles, G·m rounded to double, and the kernel's results.
struct TDoubleView {
  const double *Hx, *Hy, *Hz, *Lx, *Ly, *Lz, *Gm;
  double *Ax, *Ay, *Az, *Closest;
  std::size_t N;  // bodies
};

// The part of a pass that depends on its width (model/extended_kernel.h): the sums of the
// group of Lanes bodies from `first`, and their smallest squared distances.
struct TDoubleKernel {
  std::size_t Lanes;
  void (*Group)(const TDoubleView& view, std::size_t first);
};

// A whole pass with `kernel`: the scan, the SSE guard, the work laid out, the groups shared
// out over `threads` threads, and the check of the distances met.
bool RunDoublePass(const TDoubleKernel& kernel, const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);

bool PassAvx2(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);
bool PassAvx512(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);
bool PassPortable4(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);
bool PassPortable8(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads);

}  // namespace extended

}  // namespace sferion
