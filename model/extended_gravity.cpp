#include "model/extended_gravity.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "model/advance_bodies.h"
#include "model/gravity_filtered.h"
#include "model/pass_threads.h"

namespace sferion {

namespace {

using Extended = long double;

bool Always() { return true; }
bool RunsAvx512() { return ProcessorRunsAvx512(); }
bool RunsAvx2() { return ProcessorRunsAvx2(); }

constexpr TExtendedPassEntry Passes[] = {
    {"avx512", 8, RunsAvx512, extended::PassAvx512},
    {"avx2", 4, RunsAvx2, extended::PassAvx2},
    {"portable4", 4, Always, extended::PassPortable4},
    {"portable8", 8, Always, extended::PassPortable8},
};

// Reused from pass to pass: a step makes two.
struct TDoubleWork {
  std::vector<double> Hx, Hy, Hz, Lx, Ly, Lz, Gm, Ax, Ay, Az, Closest;
};

thread_local TDoubleWork work;

// A place as two doubles: the nearest, and the nearest to what it leaves, which an extended
// number's 64 bits always fit into: their sum is the place exactly.
void Split(Extended place, double& high, double& low) {
  high = static_cast<double>(place);
  low = static_cast<double>(place - high);
}

bool WithinReach(const TAstrels& bodies, const TVector3* at) {
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    for (const Extended c : {at[k].X, at[k].Y, at[k].Z})
      if (!(std::fabs(c) <= extended::FarthestPlace)) return false;  // NaN as well
    if (!std::isfinite(bodies[k].M)) return false;
  }
  return true;
}

}  // namespace

// Each body's pull from every other, summed in registers. Every pair is met twice, so its
// square root and division are paid twice: storing an 80-bit sum to memory for the partner,
// as a pass over each pair once must, costs more than both.
void ExtendedAccelerationsX87(const TAstrels& bodies, const TVector3* at, TVector3* acc) {
  const std::size_t n = bodies.size();
  std::vector<Extended> gm(n);
  for (std::size_t k = 0; k < n; ++k) gm[k] = GravitationalConstant * bodies[k].M;
  for (std::size_t i = 0; i < n; ++i) {
    const TVector3 si = at[i];
    Extended ax = 0, ay = 0, az = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const Extended dx = at[j].X - si.X, dy = at[j].Y - si.Y, dz = at[j].Z - si.Z;
      const Extended squared = (dx * dx + dy * dy) + dz * dz;
      const Extended pull = gm[j] / (squared * __builtin_sqrtl(squared));
      ax += pull * dx;
      ay += pull * dy;
      az += pull * dz;
    }
    acc[i] = {ax, ay, az};
  }
}

std::span<const TExtendedPassEntry> ExtendedPasses() { return Passes; }

const TExtendedPassEntry& ExtendedPassNamed(std::string_view name) {
  return *std::find_if(std::begin(Passes), std::end(Passes),
                       [name](const TExtendedPassEntry& entry) { return entry.Name == name; });
}

const TExtendedPassEntry& ExtendedPassOf(TStepVariant variant) {
  switch (variant) {
    case TStepVariant::Avx512:
      return ExtendedPassNamed("avx512");
    case TStepVariant::Avx2:
      return ExtendedPassNamed("avx2");
    case TStepVariant::X87:
      break;
  }
  return ExtendedPassNamed("portable4");
}

void ExtendedAccelerations(const TExtendedPassEntry& pass, int threads, const TAstrels& bodies, const TVector3* at,
                           TVector3* acc) {
  if (!pass.Pass(bodies, at, acc, threads)) ExtendedAccelerationsX87(bodies, at, acc);
}

void ExtendedAccelerations(const TAstrels& bodies, const TVector3* at, TVector3* acc) {
  const TExtendedPassEntry& pass = ExtendedPassOf(ChosenStepVariant());
  const int threads = PassThreads(bodies.size());
  if (threads < 2 || !ChosenStepThreads().Automatic()) {
    ExtendedAccelerations(pass, threads, bodies, at, acc);
    return;
  }
  // Where more threads may pay, whether they do is measured as the passes go, as for the
  // records' step, with a trial of its own: the two passes differ in cost.
  thread_local TThreadTrial trial;
  const int tried = trial.Next(bodies.size(), threads);
  const auto start = std::chrono::steady_clock::now();
  ExtendedAccelerations(pass, tried, bodies, at, acc);
  trial.Took(bodies.size(), tried, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

namespace extended {

bool RunDoublePass(const TDoubleKernel& kernel, const TAstrels& bodies, const TVector3* at, TVector3* acc,
                   int threads) {
  if (!WithinReach(bodies, at)) return false;
  const std::size_t n = bodies.size();
  const filtered::TSseGuard guard;
  const std::size_t groups = (n + kernel.Lanes - 1) / kernel.Lanes;
  const std::size_t padded = groups * kernel.Lanes;
  // Padding lanes sit at the origin with no mass; no body takes them as a partner.
  for (std::vector<double>* column :
       {&work.Hx, &work.Hy, &work.Hz, &work.Lx, &work.Ly, &work.Lz, &work.Gm, &work.Ax, &work.Ay, &work.Az})
    column->assign(padded, 0);
  work.Closest.assign(padded, 0);
  for (std::size_t k = 0; k < n; ++k) {
    Split(at[k].X, work.Hx[k], work.Lx[k]);
    Split(at[k].Y, work.Hy[k], work.Ly[k]);
    Split(at[k].Z, work.Hz[k], work.Lz[k]);
    work.Gm[k] = static_cast<double>(GravitationalConstant * bodies[k].M);
  }
  const TDoubleView view{work.Hx.data(), work.Hy.data(), work.Hz.data(),      work.Lx.data(),
                         work.Ly.data(), work.Lz.data(), work.Gm.data(),      work.Ax.data(),
                         work.Ay.data(), work.Az.data(), work.Closest.data(), n};
  auto group = [&](std::size_t g) { kernel.Group(view, g * kernel.Lanes); };
  RunOnThreads(threads, groups, group);
  // Checked after the sums rather than pair by pair: a set this close is rare, and the
  // reference then takes the whole pass, as the records' step does.
  for (std::size_t k = 0; k < n; ++k)
    if (!(work.Closest[k] >= ClosestSquared)) return false;
  for (std::size_t k = 0; k < n; ++k) acc[k] = {work.Ax[k], work.Ay[k], work.Az[k]};
  return true;
}

}  // namespace extended

}  // namespace sferion
