// The extended state's double passes against the x87 reference: within double precision's
// bound on every set, the same bits on every width and any number of threads, and the
// reference's own result wherever double precision might not hold a set's numbers.
#include "model/extended_gravity.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/extended_state.h"
#include "model/fp_environment.h"
#include "model/pass_threads.h"
#include "tests/test_bodies.h"

namespace sferion {

// Failures name the pass.
void PrintTo(const TExtendedPassEntry& pass, std::ostream* out) { *out << pass.Name; }

namespace {

using Extended = long double;

TAstrels Example(const char* name) { return ReadInitialData(std::string(SFERION_EXAMPLES) + "/" + name).Bodies; }

std::vector<TVector3> Places(const TPhases& phases) {
  std::vector<TVector3> at;
  for (const TPhase& s : phases) at.push_back({s.P[0], s.P[1], s.P[2]});
  return at;
}

// Whether two sets of accelerations hold the same values to the last bit (ten bytes each).
bool SameBits(const std::vector<TVector3>& a, const std::vector<TVector3>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::memcmp(&a[k].X, &b[k].X, 10) || std::memcmp(&a[k].Y, &b[k].Y, 10) || std::memcmp(&a[k].Z, &b[k].Z, 10))
      return false;
  return true;
}

std::vector<TVector3> Reference(const TAstrels& bodies, const std::vector<TVector3>& at) {
  std::vector<TVector3> acc(at.size());
  ExtendedAccelerationsX87(bodies, at.data(), acc.data());
  return acc;
}

// What double precision is held to, body by body: each pair's pull within a few units of
// double's last place, and each of the n − 1 additions within one unit of the sum of the
// magnitudes so far. So the error is below (16 + n)·2⁻⁵³ of the sum of the pulls' magnitudes.
void ExpectWithinDoublesBound(const TAstrels& bodies, const std::vector<TVector3>& at, const std::vector<TVector3>& acc,
                              const std::string& what) {
  const std::vector<TVector3> reference = Reference(bodies, at);
  const std::size_t n = bodies.size();
  for (std::size_t i = 0; i < n; ++i) {
    Extended magnitude = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const Extended dx = at[j].X - at[i].X, dy = at[j].Y - at[i].Y, dz = at[j].Z - at[i].Z;
      magnitude += std::fabs(GravitationalConstant * bodies[j].M) / ((dx * dx + dy * dy) + dz * dz);
    }
    const Extended bound = (16 + n) * 0x1p-53L * magnitude;
    EXPECT_LE(std::fabs(acc[i].X - reference[i].X), bound) << what << ", body " << i;
    EXPECT_LE(std::fabs(acc[i].Y - reference[i].Y), bound) << what << ", body " << i;
    EXPECT_LE(std::fabs(acc[i].Z - reference[i].Z), bound) << what << ", body " << i;
  }
}

struct TSet {
  std::string What;
  TAstrels Bodies;
};

// The shipped examples, random clusters, a planar one, and pairs close beside much larger
// distances: every set the double passes take.
std::vector<TSet> TakenSets() {
  TAstrels planar = RandomCluster(60, 3);
  for (TAstrel& body : planar) body.P.Z = 0;
  // A close binary inside a cluster, at a distance where single precision's grid is coarse.
  TAstrels binary = RandomCluster(20, 4);
  binary[7].P = {4e12f, 3e12f, -2e12f};
  binary[13].P = {4e12f, 3e12f + 1.5e6f, -2e12f};
  // Two bodies a millimetre apart, beside a star a hundred million kilometres off.
  const TAstrels millimetre = {MakeBody(1e20f, {1e3f, 0, 0}), MakeBody(1e20f, {1e3f + 1e-3f, 0, 0}),
                               MakeBody(1e30f, {1e11f, 1e11f, 0})};
  return {
      {"solar-system.nb", Example("solar-system.nb")},
      {"earth-moon.nb", Example("earth-moon.nb")},
      {"binary-star.nb", Example("binary-star.nb")},
      {"figure-eight.nb", Example("figure-eight.nb")},
      {"cluster-254.nb", Example("cluster-254.nb")},
      {"a random cluster of 37", RandomCluster(37, 2)},
      {"a planar cluster", planar},
      {"a close binary in a cluster", binary},
      {"two bodies a millimetre apart", millimetre},
      {"one body", RandomCluster(1, 5)},
  };
}

// The places a step takes: the records' singles, then the extended state a few steps on, whose
// places no single holds.
std::vector<std::vector<TVector3>> PlacesOf(const TAstrels& bodies) {
  TPhases phases = PhasesOf(bodies);
  std::vector<std::vector<TVector3>> places = {Places(phases)};
  for (int k = 0; k < 3; ++k) AdvanceExtendedX87(phases, bodies, 600);
  places.push_back(Places(phases));
  return places;
}

class ExtendedPassTest : public ::testing::TestWithParam<TExtendedPassEntry> {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    if (!GetParam().Supported()) GTEST_SKIP() << "this processor cannot run " << GetParam().Name;
  }
  std::vector<TVector3> Pass(const TAstrels& bodies, const std::vector<TVector3>& at, int threads, bool taken = true) {
    std::vector<TVector3> acc(at.size());
    EXPECT_EQ(taken, GetParam().Pass(bodies, at.data(), acc.data(), threads)) << GetParam().Name;
    return acc;
  }
};

// Within double precision's bound of the reference, and the same bits as the portable pass
// of width 4 on one thread, on one thread and on three.
TEST_P(ExtendedPassTest, StaysWithinDoublesBoundAndGivesTheSameBitsEverywhere) {
  const TEveryHelperJoins everyHelperJoins;
  const TExtendedPassEntry& portable = ExtendedPassNamed("portable4");
  for (const TSet& set : TakenSets())
    for (const std::vector<TVector3>& at : PlacesOf(set.Bodies)) {
      const std::vector<TVector3> one = Pass(set.Bodies, at, 1);
      ExpectWithinDoublesBound(set.Bodies, at, one, set.What);
      std::vector<TVector3> base(at.size());
      ASSERT_TRUE(portable.Pass(set.Bodies, at.data(), base.data(), 1));
      EXPECT_TRUE(SameBits(base, one)) << set.What;
      EXPECT_TRUE(SameBits(one, Pass(set.Bodies, at, 3))) << set.What << " on three threads";
    }
}

// The extended state's places are finer than any double: a kilometre between two bodies a
// billion kilometres out is 2⁴⁶ of their extended grid, and only 2²³ of a double's. Each
// place's low part keeps the difference that the high parts alone would lose.
TEST_P(ExtendedPassTest, KeepsTheDifferenceOfPlacesFinerThanADouble) {
  const TAstrels bodies = {MakeBody(1e20f, {}), MakeBody(3e19f, {}), MakeBody(2e30f, {})};
  const Extended out = 1e12L;
  const std::vector<TVector3> at = {{out + 0.3000037L, out / 3 + 0.0000071L, -out / 7 + 0.0000123L},
                                    {out + 1000.7000061L, out / 3 + 0.0000029L, -out / 7 - 0.0000047L},
                                    {0, 0, 0}};
  ExpectWithinDoublesBound(bodies, at, Pass(bodies, at, 1), "a kilometre apart, a billion kilometres out");
}

// Where double precision might not hold a set's numbers the pass refuses it, and the step
// takes the reference's result, NaN and infinity as they come.
TEST_P(ExtendedPassTest, RefusesWhatDoublesMightNotHold) {
  const float infinity = std::numeric_limits<float>::infinity();
  TAstrels coincident = RandomCluster(30, 6), infiniteMass = RandomCluster(10, 7), nan = RandomCluster(10, 8);
  coincident[21].P = coincident[4].P;
  infiniteMass[3].M = infinity;
  nan[9].P.Y = std::numeric_limits<float>::quiet_NaN();
  const TAstrels farOut = {MakeBody(1e30f, {0, 0, 0}), MakeBody(1e30f, {0x1p120f, 0, 0})};
  const TAstrels infinitePlace = {MakeBody(1e30f, {0, 0, 0}), MakeBody(1e30f, {infinity, 0, 0})};
  const struct {
    const char* what;
    TAstrels bodies;
    std::vector<TVector3> at;
  } cases[] = {
      {"two bodies at one place", coincident, Places(PhasesOf(coincident))},
      {"a mass that is not finite", infiniteMass, Places(PhasesOf(infiniteMass))},
      {"a place that is not a number", nan, Places(PhasesOf(nan))},
      {"a place that is infinite", infinitePlace, Places(PhasesOf(infinitePlace))},
      // Beyond what the records hold, as the extended state may go.
      {"a place beyond 2³⁰⁰ m", farOut, {{0, 0, 0}, {0x1p301L, 0, 0}}},
      {"two bodies 2⁻³¹⁰ m apart", farOut, {{0, 0, 0}, {0, 0x1p-310L, 0}}},
      {"two bodies 2⁻³¹⁰ m apart away from the origin", farOut, {{1, 0, 0}, {1, 0x1p-310L, 0}}},
  };
  for (const auto& c : cases) {
    const TExtendedPassEntry& pass = GetParam();
    std::vector<TVector3> acc(c.at.size(), TVector3{7, 7, 7});
    EXPECT_FALSE(pass.Pass(c.bodies, c.at.data(), acc.data(), 2)) << c.what;
    for (const TVector3& a : acc) EXPECT_TRUE(a.X == 7 && a.Y == 7 && a.Z == 7) << c.what << ": changed";
    std::vector<TVector3> taken(c.at.size());
    ExtendedAccelerations(pass, 2, c.bodies, c.at.data(), taken.data());
    EXPECT_TRUE(SameBits(Reference(c.bodies, c.at), taken)) << c.what;
  }
  // Just inside: places at 2³⁰⁰ m, and two bodies 2⁻²⁹⁰ m apart.
  const std::vector<TVector3> edge = {{0x1p300L, 0, 0}, {0, -0x1p300L, 0x1p300L}};
  ExpectWithinDoublesBound(farOut, edge, Pass(farOut, edge, 1), "places at 2³⁰⁰ m");
  const std::vector<TVector3> near = {{0, 0, 0}, {0, 0x1p-290L, 0}};
  ExpectWithinDoublesBound(farOut, near, Pass(farOut, near, 1), "two bodies 2⁻²⁹⁰ m apart");
}

// Whatever rounding or flushing the caller left in the SSE control register, the bits are the
// same, and the caller gets its register back.
TEST_P(ExtendedPassTest, AHostileSseStateChangesNothingAndIsGivenBack) {
  const TAstrels bodies = RandomCluster(40, 9);
  const std::vector<TVector3> at = Places(PhasesOf(bodies));
  const std::vector<TVector3> clean = Pass(bodies, at, 1);
  const unsigned saved = _mm_getcsr();
  for (const unsigned hostile : {0x3F80u /* down */, 0x5F80u /* up */, 0x9FC0u /* flush, denormals are zero */}) {
    _mm_setcsr(hostile);
    const std::vector<TVector3> acc = Pass(bodies, at, 2);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_TRUE(SameBits(clean, acc)) << std::hex << hostile;
    EXPECT_EQ(hostile & ~0x3Fu, after & ~0x3Fu) << std::hex << hostile;  // the flags aside
  }
}

std::string PassName(const ::testing::TestParamInfo<TExtendedPassEntry>& info) { return std::string(info.param.Name); }

INSTANTIATE_TEST_SUITE_P(Passes, ExtendedPassTest, ::testing::ValuesIn(ExtendedPasses()), PassName);

// The step with every pass, and on any number of threads, takes the same bits: a run taken
// again replays its history to the bit. Two hundred bodies and more, where the threads pay.
TEST(ExtendedStepTest, EveryPassAndEveryNumberOfThreadsGiveTheSameSteps) {
  SetFloatingPointEnvironment();
  const TEveryHelperJoins everyHelperJoins;
  for (const TSet& set :
       {TSet{"cluster-254.nb", Example("cluster-254.nb")}, TSet{"figure-eight.nb", Example("figure-eight.nb")}}) {
    TPhases chosen = PhasesOf(set.Bodies);
    for (int k = 0; k < 5; ++k) AdvanceExtended(chosen, set.Bodies, 600);
    for (const TExtendedPassEntry& pass : ExtendedPasses()) {
      if (!pass.Supported()) continue;
      for (const int threads : {1, 2, 5}) {
        TPhases phases = PhasesOf(set.Bodies);
        for (int k = 0; k < 5; ++k) AdvanceExtendedWith(pass, threads, phases, set.Bodies, 600);
        EXPECT_TRUE(SameBits(chosen, phases)) << set.What << ", " << pass.Name << " on " << threads;
      }
    }
  }
}

// The largest distance, over all bodies, between two extended states' places.
Extended LargestMiss(const TPhases& a, const TPhases& b) {
  Extended largest = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const Extended dx = a[k].P[0] - b[k].P[0], dy = a[k].P[1] - b[k].P[1], dz = a[k].P[2] - b[k].P[2];
    largest = std::max(largest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return largest;
}

// A year of the solar system at the largest step, 600 s: every body within a kilometre of the
// reference's place; the Moon, on the tightest orbit, shows the largest difference.
TEST(ExtendedStepTest, AYearOfTheSolarSystemStaysWithinAKilometreOfTheReference) {
  SetFloatingPointEnvironment();
  const TAstrels bodies = Example("solar-system.nb");
  TPhases fast = PhasesOf(bodies), reference = fast;
  const float dt = StepLength(100);
  constexpr int Steps = 52596;  // 365.25 days
  for (int k = 0; k < Steps; ++k) {
    AdvanceExtended(fast, bodies, dt);
    AdvanceExtendedX87(reference, bodies, dt);
  }
  const Extended miss = LargestMiss(fast, reference);
  RecordProperty("largest_miss_m", std::to_string(static_cast<double>(miss)));
  EXPECT_LT(miss, 1000);
  // Not the same run: the passes differ in the last bits, and a year brings them out.
  EXPECT_GT(miss, 0);
}

// The same scheme as the reference: with a pass that gives the reference's accelerations, the
// step would be the reference's step. Over a few steps of a close binary the two stay within
// double precision's reach of each other, far closer than a step's own error.
TEST(ExtendedStepTest, TheStepIsTheReferencesSchemeWithDoublePulls) {
  SetFloatingPointEnvironment();
  const TAstrels bodies = Example("binary-star.nb");
  TPhases fast = PhasesOf(bodies), reference = fast;
  for (int k = 0; k < 100; ++k) {
    AdvanceExtended(fast, bodies, 600);
    AdvanceExtendedX87(reference, bodies, 600);
  }
  Extended size = 0;
  for (const TPhase& s : reference) size = std::max(size, std::fabs(s.P[0]) + std::fabs(s.P[1]) + std::fabs(s.P[2]));
  EXPECT_LT(LargestMiss(fast, reference), 1e-12L * size);
}

}  // namespace
}  // namespace sferion
