// Every fast variant of the acceleration pass against the extended-precision code, bit for
// bit, on the sets where a double filter could go wrong.
#include "model/gravity.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "model/gravity_filtered.h"
#include "tests/message_of.h"
#include "tests/test_bodies.h"

namespace sferion {

// Failures name the variant as SFERION_STEP does.
void PrintTo(TStepVariant variant, std::ostream* out) { *out << EntryOf(variant).Name; }

}  // namespace sferion

using namespace sferion;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// A pass under test: a fast variant of the table, which AdvanceBodies may take, or the kernel
// over plain arrays at one width with one hardware variant's rule, which any processor runs.
struct TPassUnderTest {
  std::string Name;
  std::optional<TStepVariant> Variant;
  const TPortablePass* Portable = nullptr;

  bool Supported() const { return Variant ? Supports(*Variant) : true; }
  TGravityPass Pass() const { return Variant ? EntryOf(*Variant).Pass : Portable->Pass; }
  // A whole evaluation, with the extended code where the pass refuses the set.
  void Accumulate(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) const {
    if (Variant)
      AccumulateGravity(*Variant, bodies, positions, acc);
    else if (!Portable->Pass(bodies, positions, acc))
      AccumulateGravityX87(bodies, positions, acc);
  }
  void Step(TAstrels& bodies, float dt) const {
    if (Variant)
      AdvanceBodiesWith(*Variant, bodies, dt);
    else
      AdvanceBodiesWithPass(Portable->Pass, bodies, dt);
  }
};

void PrintTo(const TPassUnderTest& pass, std::ostream* out) { *out << pass.Name; }

// Every variant of the table but the extended code, which they are all compared with, and the
// kernel over plain arrays at every width with either rule.
std::vector<TPassUnderTest> FastPasses() {
  std::vector<TPassUnderTest> passes;
  for (const TStepVariantEntry& entry : StepVariants())
    if (entry.Variant != TStepVariant::X87) passes.push_back({std::string(entry.Name), entry.Variant});
  for (const TPortablePass& portable : PortablePasses())
    if (!portable.Weakened) passes.push_back({"portable_" + std::string(portable.Name), std::nullopt, &portable});
  return passes;
}

class GravityTest : public ::testing::TestWithParam<TPassUnderTest> {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    if (!GetParam().Supported()) GTEST_SKIP() << "this processor cannot run " << GetParam().Name;
  }

  // One acceleration pass at the bodies' own positions, and then `steps` whole steps, each
  // compared with the extended code.
  void ExpectSameAsExtended(const TAstrels& start, int steps, float dt, const char* what) const {
    std::vector<T3DPoint> positions(start.size()), fast(start.size()), reference(start.size());
    for (std::size_t k = 0; k < start.size(); ++k) positions[k] = start[k].P;
    GetParam().Accumulate(start, positions.data(), fast.data());
    AccumulateGravityX87(start, positions.data(), reference.data());
    ASSERT_EQ(0, std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(T3DPoint))) << what;
    TAstrels a = start, b = start;
    for (int step = 0; step < steps; ++step) {
      GetParam().Step(a, dt);
      AdvanceBodiesWith(TStepVariant::X87, b, dt);
      ASSERT_TRUE(SameBits(a, b)) << what << ", step " << step + 1;
    }
  }
};

TAstrels WithMasses(TAstrels bodies, std::initializer_list<float> masses) {
  std::size_t k = 0;
  for (TAstrel& body : bodies) body.M = *(masses.begin() + k++ % masses.size());
  return bodies;
}

TAstrels Scaled(TAstrels bodies, float factor) {
  for (TAstrel& body : bodies) body.P = {body.P.X * factor, body.P.Y * factor, body.P.Z * factor};
  return bodies;
}

TAstrels Lattice(int side, float spacing) {
  TAstrels bodies;
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y)
      for (int z = 0; z < side; ++z) bodies.push_back(MakeBody(1e24f, {x * spacing, y * spacing, z * spacing}));
  return bodies;
}

TEST_P(GravityTest, SetsOfEveryKindGiveTheExtendedBits) {
  struct Case {
    const char* what;
    TAstrels bodies;
    int steps;
    float dt;
  };
  TAstrels planar = RandomCluster(40, 3), collinear = RandomCluster(25, 4), mirrored = RandomCluster(20, 5);
  for (TAstrel& body : planar) body.P.Z = body.V.Z = 0;
  for (TAstrel& body : collinear) body.P.Y = body.P.Z = body.V.Y = body.V.Z = 0;
  for (std::size_t k = 0; k < 10; ++k)
    mirrored[10 + k] = MakeBody(mirrored[k].M, {-mirrored[k].P.X, -mirrored[k].P.Y, -mirrored[k].P.Z});
  TAstrels signedZeros{MakeBody(1e24f, {-0.0f, 0, 5e8f}), MakeBody(1e24f, {0, -0.0f, -5e8f}),
                       MakeBody(3e24f, {-0.0f, -0.0f, 0}), MakeBody(1e24f, {1e9f, -0.0f, -0.0f}, {-0.0f, 0, 0})};
  TAstrels close{MakeBody(2e30f, {0, 0, 0}), MakeBody(2e30f, {1e-3f, 0, 0}), MakeBody(1, {1e-3f, 1e-3f, 0}),
                 MakeBody(5e20f, {3e10f, 0, 0})};
  TAstrels coincident{MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {1e9f, 0, 0})};
  TAstrels infinite = RandomCluster(6, 9);
  infinite[3].M = Inf;
  const Case cases[] = {
      {"random clusters of 2", RandomCluster(2, 1), 50, 600},
      {"random clusters of 7", RandomCluster(7, 2), 30, 600},
      {"a random cluster of 33", RandomCluster(33, 3), 10, 60},
      {"a random cluster of 254", RandomCluster(254, 4), 3, 600},
      {"masses from subnormal to 3e38, zero and negative",
       WithMasses(RandomCluster(30, 6), {1.4e-45f, 1e-40f, 0, -5e29f, 3e38f, 1, -0.0f, 2e30f}), 5, 600},
      {"a close encounter", close, 20, 1e-3f},
      {"coincident bodies", coincident, 2, 6},
      {"a mass that is not finite", infinite, 2, 6},
      {"a planar set", planar, 10, 600},
      {"a collinear set", collinear, 10, 600},
      {"mirror images", mirrored, 10, 600},
      {"a lattice", Lattice(4, 1e9f), 5, 600},
      {"a lattice of unit spacing", Lattice(3, 1), 5, 1},
      {"positions beyond 1e30", Scaled(RandomCluster(20, 8), 1e20f), 5, 600},
      {"positions near the single range", Scaled(RandomCluster(10, 10), 3e24f), 3, 600},
      {"tiny positions", Scaled(RandomCluster(10, 11), 1e-35f), 3, 1e-20f},
      {"shared coordinates with −0", signedZeros, 10, 600},
  };
  for (const Case& c : cases) ExpectSameAsExtended(c.bodies, c.steps, c.dt, c.what);
}

TEST_P(GravityTest, TheShippedExamplesOverManySteps) {
  for (const char* name : {"solar-system.nb", "earth-moon.nb", "binary-star.nb", "figure-eight.nb", "cluster-254.nb"}) {
    const TAstrels bodies = ReadInitialData(std::string(SFERION_EXAMPLES) + "/" + name).Bodies;
    ExpectSameAsExtended(bodies, bodies.size() > 100 ? 30 : 300, 600, name);
  }
}

// Sets where the double value lands on the other side of a single's rounding midpoint than
// the extended one, found by search: a filter without its margin takes them wrongly.
TEST_P(GravityTest, NearTieWitnesses) {
  // Distances: √Q is a hair above a single's midpoint in extended precision, and rounds
  // onto it, a tie, in double.
  const T3DPoint distanceWitnesses[] = {
      {73326440, 10036316, 13541727}, {74418664, 15106724, 13798815}, {74110032, 4173892, 5787457},
      {73003792, 883071, 5365436},    {72282960, 10226345, 14649376}, {73753192, 8362356, 16152545},
      {65874984, 16299359, 9667460},  {75311360, 9698244, 15734847},  {67861800, 15954359, 2173472},
      {78261624, 7488425, 2890696},   {63133868, 15604889, 16729740}, {69438360, 9155204, 11937503},
  };
  for (const T3DPoint& at : distanceWitnesses)
    ExpectSameAsExtended({MakeBody(3e20f, {0, 0, 0}), MakeBody(7e19f, at)}, 1, 1, "a distance witness");
  // Contributions: a body of mass m at the origin pulls a massless one at (x, 0, 0); the
  // pull lands within the double's error of a single's midpoint.
  const std::pair<float, float> contributionWitnesses[] = {
      {0x1.05b9a8p+50f, 0x1.7e24e6p+27f}, {0x1.69de64p+89f, 0x1.a5ccbp+24f}, {0x1.594bf2p+36f, 0x1.8e1052p+1f},
      {0x1.623b3cp+57f, 0x1.39ab6ap+24f}, {0x1.281f8ep+45f, 0x1.4c6cbp+23f}, {0x1.b822c2p+76f, 0x1.5756bp+24f},
  };
  for (const auto& [m, x] : contributionWitnesses)
    ExpectSameAsExtended({MakeBody(m, {0, 0, 0}), MakeBody(0, {x, 0, 0})}, 1, 1, "a contribution witness");
}

// Whatever rounding, flushing or exception masks the caller left in the SSE control
// register, the bits are the same, and the caller gets its register back.
TEST_P(GravityTest, AHostileSseStateChangesNothingAndIsGivenBack) {
  // Compared pass by pass: in a whole step the last bits of an acceleration often vanish
  // into the positions and velocities.
  const TAstrels bodies = RandomCluster(50, 12);
  std::vector<T3DPoint> positions(bodies.size()), reference(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) positions[k] = bodies[k].P;
  AccumulateGravityX87(bodies, positions.data(), reference.data());
  const unsigned saved = _mm_getcsr();
  for (const unsigned mode :
       {0x7F80u /* toward zero */, 0x3F80u /* down */, 0x5F80u /* up */, 0x9FC0u /* FTZ, DAZ */}) {
    std::vector<T3DPoint> fast(bodies.size());
    _mm_setcsr(mode);
    GetParam().Accumulate(bodies, positions.data(), fast.data());
    const unsigned after = _mm_getcsr() & ~0x3Fu;  // the sticky flags may have been raised meanwhile
    _mm_setcsr(saved);
    EXPECT_EQ(mode & ~0x3Fu, after);
    EXPECT_EQ(0, std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(T3DPoint))) << std::hex << mode;
  }
}

// The pass itself, without the fallback around it: a set it refuses must find `acc` as it
// was, since the extended code then adds into it; a set it takes gets the extended bits.
TEST_P(GravityTest, APassRefusesOnlyWhatTheExtendedCodeMustEvaluateAndLeavesItsSumsAlone) {
  struct Case {
    const char* what;
    TAstrels bodies;
    bool taken;
  };
  TAstrels notANumber = RandomCluster(9, 13), infinitePosition = RandomCluster(9, 14),
           infiniteMass = RandomCluster(9, 15), coincident = RandomCluster(9, 16);
  notANumber[2].P.Y = std::numeric_limits<float>::quiet_NaN();
  infinitePosition[8].P.Z = -Inf;
  infiniteMass[0].M = Inf;
  coincident[8].P = coincident[5].P;
  const Case cases[] = {
      {"no bodies", {}, true},
      {"one body", RandomCluster(1, 17), true},
      {"a random cluster of 9", RandomCluster(9, 18), true},
      {"a position that is not a number", notANumber, false},
      {"an infinite position", infinitePosition, false},
      {"an infinite mass", infiniteMass, false},
      {"two bodies at one place", coincident, false},
  };
  const TGravityPass pass = GetParam().Pass();
  for (const Case& c : cases) {
    std::vector<T3DPoint> positions(c.bodies.size()), reference(c.bodies.size());
    for (std::size_t k = 0; k < c.bodies.size(); ++k) positions[k] = c.bodies[k].P;
    AccumulateGravityX87(c.bodies, positions.data(), reference.data());
    const T3DPoint untouched{-1, 2, -3};
    std::vector<T3DPoint> acc(c.bodies.size(), c.taken ? T3DPoint{} : untouched);
    const std::vector<T3DPoint> before = acc;
    ASSERT_EQ(c.taken, pass(c.bodies, positions.data(), acc.data())) << c.what;
    const std::vector<T3DPoint>& expected = c.taken ? reference : before;
    // An empty vector may hold no storage, and memcmp must not be given a null pointer.
    if (!acc.empty()) {
      EXPECT_EQ(0, std::memcmp(acc.data(), expected.data(), acc.size() * sizeof(T3DPoint))) << c.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FastVariants, GravityTest, ::testing::ValuesIn(FastPasses()),
                         [](const ::testing::TestParamInfo<TPassUnderTest>& info) { return info.param.Name; });

// One rounding c := single(U + c) of an accumulator, as the extended code makes it.
struct TAddition {
  long double U;  // the extended contribution
  float C;
  float Expected() const { return static_cast<float>(U + C); }
};

// Additions near a single's rounding midpoints, on both sides and on them, by a hair and by
// less than the double filter can see; at the edges where the spacing of singles halves; among
// subnormals, at the overflow threshold, and with signed zeros.
std::vector<TAddition> AdversarialAdditions() {
  constexpr float Max = std::numeric_limits<float>::max();
  const float accumulators[] = {1.0f,        -1.0f, 1.5f,       3.0f,          0x1.fffffep0f, 0x1p24f,
                                -0x1p-20f,   1e20f, -7.25e-10f, 0x1p-126f,     -0x1p-126f,    0x1p-149f,
                                0x1.8p-140f, Max,   -Max,       0x1.000002p0f, 12345.678f};
  std::vector<TAddition> additions;
  for (const float c : accumulators) {
    const float up = std::nextafter(c, Inf), down = std::nextafter(c, -Inf);
    // The boundaries between c and its neighbours; past the largest single, where overflow starts.
    const long double above =
        std::isinf(up) ? c + (static_cast<long double>(c) - down) / 2 : (c + static_cast<long double>(up)) / 2;
    const long double below =
        std::isinf(down) ? c - (static_cast<long double>(up) - c) / 2 : (c + static_cast<long double>(down)) / 2;
    for (const long double boundary : {above, below})
      for (const int bits : {63, 62, 58, 52, 50, 47})
        for (const int side : {-1, 0, 1}) {
          const long double target = boundary + side * std::ldexp(std::fabs(boundary), -bits);
          additions.push_back({target - c, c});
        }
  }
  for (const float c : {0.0f, -0.0f})
    for (const long double u :
         {0.0L, -0.0L, 0x1p-150L, -0x1p-150L, 0x1.000001p-150L, -0x1.000001p-150L, 0x1.fffffep-151L})
      additions.push_back({u, c});
  return additions;
}

// The doubles the filter may see for an extended contribution: within 6.01u of it. A
// contribution is never a subnormal double (|U| ≥ 2⁻⁷¹⁶), so this is relative.
std::vector<double> DoublesNear(long double u) {
  const double nearest = static_cast<double>(u);
  std::vector<double> near{nearest};
  double lower = nearest, higher = nearest;
  for (int k = 0; k < 2 && nearest != 0; ++k) {
    lower = std::nextafter(lower, -HUGE_VAL);
    higher = std::nextafter(higher, HUGE_VAL);
    near.push_back(lower);
    near.push_back(higher);
  }
  return near;
}

struct TDecisions {
  int Decided = 0, Wrong = 0;
  std::string FirstWrong;
};

// Every addition with every double near its contribution, Width lanes at a time.
TDecisions Decide(const TPortablePass& pass, const std::vector<TAddition>& additions) {
  std::vector<std::pair<double, const TAddition*>> cases;
  for (const TAddition& addition : additions)
    for (const double u : DoublesNear(addition.U)) cases.push_back({u, &addition});
  TDecisions decisions;
  for (std::size_t first = 0; first < cases.size(); first += pass.Width) {
    std::vector<double> u(pass.Width, 0.0);
    std::vector<float> c(pass.Width, 0.0f);
    const std::size_t lanes = std::min(pass.Width, cases.size() - first);
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      u[lane] = cases[first + lane].first;
      c[lane] = cases[first + lane].second->C;
    }
    const unsigned decided = pass.DecideSums(u.data(), c.data());
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      if (!(decided & (1u << lane))) continue;
      ++decisions.Decided;
      const TAddition& addition = *cases[first + lane].second;
      if (Bits(c[lane]) == Bits(addition.Expected())) continue;
      if (decisions.Wrong++ == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "U = %La, c = %a, u = %a: %a in place of %a", addition.U,
                      static_cast<double>(addition.C), u[lane], static_cast<double>(c[lane]),
                      static_cast<double>(addition.Expected()));
        decisions.FirstWrong = text;
      }
    }
  }
  return decisions;
}

// Each rule, at each width, decides an addition only where its single is the extended one; it
// decides those far from a midpoint. Each weakened filter takes some addition wrongly: the
// additions show that the margins and the directed rounding are needed.
TEST(DecidingRules, AdversarialAdditionsAreDecidedOnlyRightly) {
  SetFloatingPointEnvironment();
  const std::vector<TAddition> additions = AdversarialAdditions();
  std::vector<TAddition> far;  // a quarter of the spacing from c: nowhere near a midpoint
  for (const float c : {1.25f, -3.5f, 0x1.8p-126f, 0x1p-148f, 1.5e30f}) {
    const long double spacing = static_cast<long double>(std::nextafter(c, Inf)) - c;
    far.push_back({spacing / 4, c});
    far.push_back({-spacing / 4, c});
    far.push_back({spacing * 0.75L, c});
  }
  for (const TPortablePass& pass : PortablePasses()) {
    SCOPED_TRACE(pass.Name);
    const TDecisions decisions = Decide(pass, additions);
    if (pass.Weakened) {
      EXPECT_GT(decisions.Wrong, 0) << "a weakened filter took every adversarial addition rightly";
      continue;
    }
    EXPECT_EQ(0, decisions.Wrong) << decisions.FirstWrong;
    EXPECT_GT(decisions.Decided, 0);
    const TDecisions easy = Decide(pass, far);
    EXPECT_EQ(0, easy.Wrong) << easy.FirstWrong;
    EXPECT_EQ(static_cast<int>(far.size() * 5), easy.Decided);
  }
}

// A filter without its margins takes the near-tie witnesses wrongly, at every width and with
// either rule: the witnesses show that the margins are needed.
TEST(DecidingRules, FiltersWithoutMarginsFailTheNearTieWitnesses) {
  SetFloatingPointEnvironment();
  std::vector<TAstrels> witnesses;
  for (const T3DPoint& at : std::initializer_list<T3DPoint>{{73326440, 10036316, 13541727},
                                                            {74418664, 15106724, 13798815},
                                                            {74110032, 4173892, 5787457},
                                                            {73003792, 883071, 5365436}})
    witnesses.push_back({MakeBody(3e20f, {0, 0, 0}), MakeBody(7e19f, at)});
  for (const auto& [m, x] : std::initializer_list<std::pair<float, float>>{
           {0x1.05b9a8p+50f, 0x1.7e24e6p+27f}, {0x1.69de64p+89f, 0x1.a5ccbp+24f}, {0x1.594bf2p+36f, 0x1.8e1052p+1f}})
    witnesses.push_back({MakeBody(m, {0, 0, 0}), MakeBody(0, {x, 0, 0})});
  for (const TPortablePass& pass : PortablePasses()) {
    if (!pass.Weakened || std::string_view(pass.Name).find("without margins") == std::string_view::npos) continue;
    SCOPED_TRACE(pass.Name);
    int wrong = 0;
    for (const TAstrels& bodies : witnesses) {
      std::vector<T3DPoint> positions(bodies.size()), fast(bodies.size()), reference(bodies.size());
      for (std::size_t k = 0; k < bodies.size(); ++k) positions[k] = bodies[k].P;
      ASSERT_TRUE(pass.Pass(bodies, positions.data(), fast.data()));
      AccumulateGravityX87(bodies, positions.data(), reference.data());
      wrong += std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(T3DPoint)) != 0;
    }
    EXPECT_GT(wrong, 0);
  }
}

TEST(StepVariant, NamesAndTheirErrors) {
  EXPECT_EQ(TStepVariant::X87, ParseStepVariant("x87"));
  for (const TStepVariant variant : {TStepVariant::Avx2, TStepVariant::Avx512}) {
    const char* name = EntryOf(variant).Name.data();
    if (Supports(variant)) {
      EXPECT_EQ(variant, ParseStepVariant(name));
    } else {
      EXPECT_THROW(ParseStepVariant(name), std::runtime_error) << name;
    }
  }
  for (const char* name : {"avx", "sse9", ""}) {
    try {
      ParseStepVariant(name);
      ADD_FAILURE() << name << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("SFERION_STEP=")) << error.what();
    }
  }
}

TEST(StepVariant, EveryRowHasItsOwnVariantAndName) {
  std::vector<TStepVariant> variants;
  std::vector<std::string_view> names;
  for (const TStepVariantEntry& entry : StepVariants()) {
    EXPECT_EQ(entry.Variant, EntryOf(entry.Variant).Variant);
    EXPECT_EQ(entry.Name, EntryOf(entry.Variant).Name);
    EXPECT_EQ(std::count(variants.begin(), variants.end(), entry.Variant), 0) << entry.Name;
    EXPECT_EQ(std::count(names.begin(), names.end(), entry.Name), 0) << entry.Name;
    variants.push_back(entry.Variant);
    names.push_back(entry.Name);
    if (entry.Supported()) {
      EXPECT_EQ(entry.Variant, ParseStepVariant(entry.Name)) << entry.Name;
    } else {
      EXPECT_THROW(ParseStepVariant(entry.Name), std::runtime_error) << entry.Name;
    }
  }
  EXPECT_TRUE(Supports(TStepVariant::X87));
}

TEST(StepVariant, TheMessageForANameNotTaken) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"sse9", "SFERION_STEP=sse9: not a step; choose avx512, avx2 or x87"},
      {"AVX2", "SFERION_STEP=AVX2: not a step; choose avx512, avx2 or x87"},
      {" x87", "SFERION_STEP= x87: not a step; choose avx512, avx2 or x87"},
      {"", "SFERION_STEP=: not a step; choose avx512, avx2 or x87"},
  };
  for (const auto& c : cases) {
    try {
      ParseStepVariant(c.name);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(c.message, error.what());
    }
  }
  // A variant this processor cannot run is named with those it can: on a processor with AVX2
  // and without AVX-512, like the one these tests were written on, AVX-512 is refused so.
  if (Supports(TStepVariant::Avx2) && !Supports(TStepVariant::Avx512)) {
    EXPECT_EQ("SFERION_STEP=avx512: this processor cannot run it; choose avx2 or x87",
              MessageOf([] { ParseStepVariant("avx512"); }));
  }
}

// Unset or empty, SFERION_STEP leaves the choice to the processor: the first row it runs,
// the fastest.
TEST(StepVariant, TheAutomaticChoiceIsTheFastestSupported) {
  for (const char* forced : {static_cast<const char*>(nullptr), ""}) {
    const TStepVariant chosen = ChooseStepVariant(forced);
    EXPECT_TRUE(Supports(chosen));
    for (const TStepVariantEntry& entry : StepVariants()) {
      if (entry.Variant == chosen) break;
      EXPECT_FALSE(entry.Supported()) << entry.Name << " is faster and runs here";
    }
    if (Supports(TStepVariant::Avx512)) {
      EXPECT_EQ(TStepVariant::Avx512, chosen);
    } else if (Supports(TStepVariant::Avx2)) {
      EXPECT_EQ(TStepVariant::Avx2, chosen);
    }
  }
  EXPECT_EQ(TStepVariant::X87, ChooseStepVariant("x87"));
  EXPECT_THROW(ChooseStepVariant("sse9"), std::runtime_error);
}

}  // namespace
