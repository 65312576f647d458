#include "model/radau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "model/run.h"
#include "tests/kepler_orbit.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class RadauTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }
};

TAstrels Example(const char* name) { return ReadInitialData(std::string(SFERION_EXAMPLES) + "/" + name).Bodies; }

std::vector<long double> GravitationalParameters(const TAstrels& bodies) {
  std::vector<long double> gm;
  for (const TAstrel& body : bodies) gm.push_back(GravitationalConstant * body.M);
  return gm;
}

// The state `span` seconds on, by the method at `tolerance` in one advance.
TPhases Reference(const TAstrels& bodies, long double span, long double tolerance) {
  TPhases phases = PhasesOf(bodies);
  TRadau radau(tolerance);
  const TRadauOutcome outcome = radau.Advance(phases, GravitationalParameters(bodies), span, 600, 1e-9L);
  EXPECT_EQ(TRadauEnd::Reached, outcome.End);
  return phases;
}

long double Distance(const TPhase& a, const TPhase& b) {
  const long double dx = a.P[0] - b.P[0], dy = a.P[1] - b.P[1], dz = a.P[2] - b.P[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The place of `body` relative to `centre`.
TPhase Relative(const TPhases& phases, std::size_t body, std::size_t centre) {
  TPhase relative;
  for (int c = 0; c < 3; ++c) relative.P[c] = phases[body].P[c] - phases[centre].P[c];
  return relative;
}

// The largest distance between two states' bodies, and with `centre` the largest between
// the places of the bodies in `relative` seen from it.
long double LargestDistance(const TPhases& a, const TPhases& b, std::size_t centre,
                            std::initializer_list<std::size_t> relative) {
  long double largest = 0;
  for (std::size_t k = 0; k < a.size(); ++k) largest = std::max(largest, Distance(a[k], b[k]));
  for (const std::size_t k : relative)
    largest = std::max(largest, Distance(Relative(a, k, centre), Relative(b, k, centre)));
  return largest;
}

// The spacings are Radau's: with the weights that integrate h⁰…h⁷ exactly, they integrate
// every power up to h¹⁴ exactly too, as only the Gauss–Radau points of eight do.
TEST_F(RadauTest, TheSpacingsIntegratePolynomialsUpToDegreeFourteen) {
  const std::array<long double, 8>& h = RadauSpacings();
  EXPECT_EQ(0, h[0]);
  for (int k = 1; k < 8; ++k) EXPECT_LT(h[k - 1], h[k]);
  EXPECT_LT(h[7], 1);
  // The weights from the first eight moments, by Gaussian elimination.
  long double m[8][9];
  for (int row = 0; row < 8; ++row) {
    for (int k = 0; k < 8; ++k) m[row][k] = std::pow(h[k], static_cast<long double>(row));
    m[row][8] = 1.0L / (row + 1);
  }
  for (int pivot = 0; pivot < 8; ++pivot) {
    int best = pivot;
    for (int row = pivot + 1; row < 8; ++row)
      if (std::fabs(m[row][pivot]) > std::fabs(m[best][pivot])) best = row;
    std::swap(m[pivot], m[best]);
    for (int row = 0; row < 8; ++row) {
      if (row == pivot) continue;
      const long double factor = m[row][pivot] / m[pivot][pivot];
      for (int k = pivot; k < 9; ++k) m[row][k] -= factor * m[pivot][k];
    }
  }
  long double w[8];
  for (int k = 0; k < 8; ++k) w[k] = m[k][8] / m[k][k];
  EXPECT_NEAR(1.0L / 64, w[0], 1e-15L);  // the weight of the fixed end: 1/n²
  for (int power = 8; power <= 15; ++power) {
    long double sum = 0;
    for (int k = 0; k < 8; ++k) sum += w[k] * std::pow(h[k], static_cast<long double>(power));
    if (power <= 14)
      EXPECT_NEAR(1.0L / (power + 1), sum, 1e-14L) << power;
    else
      EXPECT_GT(std::fabs(1.0L / (power + 1) - sum), 1e-12L) << "degree 15 is beyond the rule";
  }
}

// An eccentric orbit against its exact solution, looked at after spans of every length:
// each advance ends exactly on its time, so the state there is the orbit's at that time.
TEST_F(RadauTest, EveryAdvanceLandsExactlyOnItsTime) {
  const TMoonOrbit orbit;
  TRun run;
  run.Commit(orbit.Bodies);
  run.SetMethod(TMethod::Radau);
  TAstrels bodies = orbit.Bodies;
  const int counts[] = {1, 7, 1, 250, 3, 1000, 2, 1, 4321, 17};
  unsigned long long steps = 0;
  for (const int count : counts) {
    ASSERT_EQ(count, run.Advance(bodies, 6, count));
    steps += static_cast<unsigned long long>(count);
    EXPECT_EQ(steps, run.Steps());
    EXPECT_EQ(6.0L * steps, run.Time());
    const TPhases& state = *run.Phases();
    const TKeplerState exact = KeplerAfter(orbit.Start, orbit.Mu, run.Time());
    long double error = 0;
    for (int c = 0; c < 3; ++c) error = std::max(error, std::fabs(state[1].P[c] - state[0].P[c] - exact.R[c]));
    // The moon moves some 6 km a second at its closest: a landing off by a microsecond
    // would be seen.
    EXPECT_LT(error, 1e-3L) << "after " << steps << " steps";
    // The records are the state rounded once.
    TAstrels rounded = bodies;
    StoreSingles(state, rounded);
    EXPECT_TRUE(SameBits(rounded, bodies));
  }
}

struct TYearCase {
  const char* What;
  float Dt;
  int PerAdvance;  // steps between the times the run is looked at
};

// A year of the solar system at both ends of the slider, looked at every day or every hour,
// against the method at a thousandth of its tolerance in one advance. The reference is
// converged: the method at 1e-11 lands within a centimetre of it. Every body within a metre,
// and the Moon seen from the Earth.
TEST_F(RadauTest, AYearOfTheSolarSystemWithinAMetreOfTheConvergedOrbit) {
  const TAstrels start = Example("solar-system.nb");
  ASSERT_EQ(10u, start.size());
  const std::size_t earth = 3, moon = 9;
  const long double year = 365.25L * 86400;
  const TPhases reference = Reference(start, year, 1e-12L);
  EXPECT_LT(LargestDistance(reference, Reference(start, year, 1e-11L), earth, {moon}), 0.01L);
  const TYearCase cases[] = {
      {"slider 100, a look a day", 600, 144},
      {"slider 1, a look an hour", 6, 600},
      {"slider 1, one advance", 6, 5259600},
  };
  for (const TYearCase& c : cases) {
    TRun run;
    run.Commit(start);
    run.SetMethod(TMethod::Radau);
    TAstrels bodies = start;
    const int steps = static_cast<int>(year / c.Dt);
    for (int done = 0; done < steps;) done += run.Advance(bodies, c.Dt, std::min(c.PerAdvance, steps - done));
    ASSERT_EQ(year, run.Time()) << c.What;
    EXPECT_LT(LargestDistance(*run.Phases(), reference, earth, {moon}), 1) << c.What;
  }
}

// The figure-eight after one period at slider 100, each step an advance of its own.
TEST_F(RadauTest, TheFigureEightAfterAPeriodWithinAMetre) {
  const TAstrels start = Example("figure-eight.nb");
  const TPhases reference = Reference(start, 1675 * 600.0L, 1e-12L);
  EXPECT_LT(LargestDistance(reference, Reference(start, 1675 * 600.0L, 1e-11L), 0, {}), 0.01L);
  TRun run;
  run.Commit(start);
  run.SetMethod(TMethod::Radau);
  TAstrels bodies = start;
  for (int k = 0; k < 1675; ++k) ASSERT_EQ(1, run.Advance(bodies, 600, 1));
  EXPECT_LT(LargestDistance(*run.Phases(), reference, 0, {}), 1);
  // One period brings the three back near where they began.
  const TPhases initial = PhasesOf(start);
  EXPECT_LT(LargestDistance(*run.Phases(), initial, 0, {}), 1e-3L * Distance(initial[0], initial[1]));
}

// The method's own steps are counted, from the commit. Where the run is looked at costs at
// most a step a look, whatever the step of the slider: a year at slider 1 in one advance
// takes the steps of a year at slider 100.
TEST_F(RadauTest, TheInternalStepsAreCountedAndTheSliderDoesNotSetThem) {
  const TAstrels start = Example("solar-system.nb");
  auto internalSteps = [&](float dt, int steps, int perAdvance) {
    TRun run;
    run.Commit(start);
    run.SetMethod(TMethod::Radau);
    TAstrels bodies = start;
    EXPECT_EQ(0u, run.InternalSteps());
    for (int done = 0; done < steps;) done += run.Advance(bodies, dt, std::min(perAdvance, steps - done));
    const unsigned long long counted = run.InternalSteps();
    run.Restart();
    EXPECT_EQ(0u, run.InternalSteps());
    return counted;
  };
  const unsigned long long once = internalSteps(600, 52596, 52596);
  EXPECT_GT(once, 100u);  // the Moon goes round thirteen times
  EXPECT_LT(once, 10000u);
  const unsigned long long slider1 = internalSteps(6, 5259600, 5259600);
  EXPECT_LE(slider1, once + once / 20);
  EXPECT_GE(slider1 + slider1 / 20, once);
  // 366 looks at slider 100.
  const unsigned long long daily = internalSteps(600, 52596, 144);
  EXPECT_GE(daily, once);
  EXPECT_LE(daily, once + 366 + once / 20);
  // Design runs take none.
  TRun design;
  design.Commit(start);
  TAstrels bodies = start;
  design.Advance(bodies, 600, 10);
  EXPECT_EQ(0u, design.InternalSteps());
}

struct TMeetingCase {
  const char* What;
  TAstrels Bodies;
  int Count;
  unsigned long long Step;
  std::size_t First, Second;
};

// Two bodies that fall onto each other drive the method's step below the floor: the run
// stops after the step of dt in which that happened, its values no longer numbers, and
// stands at the start of that step as a fresh run reaches it; a body that is not a number
// from the start is named alone, as by the design's step.
TEST_F(RadauTest, ACloseEncounterStandsAsAMeeting) {
  const TAstrels falling = {MakeBody(2e30f, {0, 0, 0}), MakeBody(1e24f, {1e12f, 0, 0}, {0, 1e4f, 0}),
                            MakeBody(2e30f, {1e9f, 0, 0})};
  const TMeetingCase cases[] = {
      // From rest 1e9 m apart, two suns meet after about 2150 s: in the fourth step of 600 s.
      {"falling together", falling, 10, 4, 0, 2},
      {"falling together, a step at a time", falling, 1, 4, 0, 2},
      {"standing at one place", {MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})}, 3, 1, 0, 1},
      {"at infinity", {MakeBody(1, {0, 0, 0}), MakeBody(1, {1e6f, 0, 0}, {INFINITY, 0, 0})}, 3, 1, 1, 1},
  };
  for (const TMeetingCase& c : cases) {
    TRun run;
    run.Commit(c.Bodies);
    run.SetMethod(TMethod::Radau);
    TAstrels bodies = c.Bodies;
    int taken = 0;
    while (!run.Meeting() && taken < 100) taken += run.Advance(bodies, 600, c.Count);
    ASSERT_TRUE(run.Meeting()) << c.What;
    EXPECT_EQ(c.Step, run.Meeting()->Step) << c.What;
    EXPECT_EQ(c.Step, run.Steps()) << c.What;
    EXPECT_EQ(600.0L * c.Step, run.Time()) << c.What;
    EXPECT_EQ(c.First, run.Meeting()->First) << c.What;
    EXPECT_EQ(c.Second, run.Meeting()->Second) << c.What;
    for (const TAstrel& body : bodies) EXPECT_FALSE(AllFinite(body)) << c.What;

    run.StandBeforeMeeting(bodies);
    EXPECT_EQ(c.Step - 1, run.Steps()) << c.What;
    EXPECT_EQ(600.0L * (c.Step - 1), run.Time()) << c.What;
    TRun fresh;
    fresh.Commit(c.Bodies);
    fresh.SetMethod(TMethod::Radau);
    TAstrels expected = c.Bodies;
    if (c.Step > 1) fresh.Advance(expected, 600, static_cast<int>(c.Step - 1));
    if (c.Count > 1) {
      EXPECT_TRUE(SameBits(expected, bodies)) << c.What;
    }
    if (c.Step > 1) {
      for (const TAstrel& body : bodies) EXPECT_TRUE(AllFinite(body)) << c.What;
    }
  }
}

// A change of method starts from the records as they are, either way; the design's step
// after it is the design's step, bit for bit, and a change of precision leaves the method's
// state alone.
TEST_F(RadauTest, ChangingMethodStartsFromTheRecords) {
  const TAstrels start = Example("solar-system.nb");
  TRun run;
  run.Commit(start);
  TAstrels bodies = start;
  run.Advance(bodies, 600, 10);
  const TAstrels afterDesign = bodies;

  run.SetMethod(TMethod::Radau);
  EXPECT_EQ(TMethod::Radau, run.Method());
  run.Advance(bodies, 600, 20);
  TRun fresh;
  fresh.Commit(afterDesign);
  fresh.SetMethod(TMethod::Radau);
  TAstrels expected = afterDesign;
  fresh.Advance(expected, 600, 20);
  EXPECT_TRUE(SameBits(expected, bodies));
  EXPECT_EQ(30u, run.Steps());
  EXPECT_EQ(18000, run.Time());

  // The precision is the design's: the method's state stays as it is.
  run.SetPrecision(TPrecision::Extended);
  run.SetPrecision(TPrecision::Single);
  run.Advance(bodies, 600, 20);
  fresh.Advance(expected, 600, 20);
  EXPECT_TRUE(SameBits(expected, bodies));
  EXPECT_TRUE(SameBits(*fresh.Phases(), *run.Phases()));

  run.SetMethod(TMethod::Design);
  EXPECT_EQ(nullptr, run.Phases());
  TAstrels design = bodies;
  run.Advance(bodies, 600, 5);
  for (int k = 0; k < 5; ++k) AdvanceBodies(design, 600);
  EXPECT_TRUE(SameBits(design, bodies));

  // Home comes back to the committed set, the method staying chosen.
  run.SetMethod(TMethod::Radau);
  bodies = run.Restart();
  run.Advance(bodies, 600, 20);
  TRun again;
  again.Commit(start);
  again.SetMethod(TMethod::Radau);
  TAstrels fromStart = start;
  again.Advance(fromStart, 600, 20);
  EXPECT_TRUE(SameBits(fromStart, bodies));
}

// A step cut short to land on a time leaves the step it was cut from for the next advance:
// the cut step's own estimate, scaled up from a sliver, would make the next steps short.
TEST_F(RadauTest, ACutStepKeepsTheStepItWasCutFrom) {
  const TAstrels start = Example("solar-system.nb");
  const std::vector<long double> gm = GravitationalParameters(start);
  TPhases phases = PhasesOf(start);
  TRadau radau;
  ASSERT_EQ(TRadauEnd::Reached, radau.Advance(phases, gm, 86400 * 30, 600, 1e-3L).End);
  const long double step = radau.Proposal();
  EXPECT_GT(step, 3600);
  for (const long double sliver : {step / 1000, step / 20, step / 2}) {
    const TRadauOutcome cut = radau.Advance(phases, gm, sliver, 600, 1e-3L);
    EXPECT_EQ(TRadauEnd::Reached, cut.End);
    EXPECT_EQ(1u, cut.Steps);
    EXPECT_EQ(step, radau.Proposal()) << sliver;
  }
  // The next whole step is taken at that length, from the prediction made for it.
  const unsigned long long evaluations = radau.Evaluations();
  EXPECT_EQ(1u, radau.Advance(phases, gm, step, 600, 1e-3L).Steps);
  EXPECT_LE(radau.Evaluations() - evaluations, 1u + 7 * 3) << "at most three iterations";
}

// An advance stopped after every step tried, or every few, and taken up again from where it
// stopped, takes the steps of the advance in one go: the same state to the bit, the same
// steps, the same step proposed for the next advance.
TEST_F(RadauTest, AnAdvanceInPiecesIsTheAdvanceInOne) {
  const TAstrels start = Example("solar-system.nb");
  const std::vector<long double> gm = GravitationalParameters(start);
  const long double span = 90 * 86400.0L;
  TPhases whole = PhasesOf(start);
  TRadau once;
  const TRadauOutcome one = once.Advance(whole, gm, span, 600, 1e-3L);
  ASSERT_EQ(TRadauEnd::Reached, one.End);
  for (const int every : {1, 2, 5}) {
    TPhases phases = PhasesOf(start);
    TRadau pieces;
    int left = every;
    const auto goOn = [&] { return --left > 0; };
    TRadauOutcome outcome{TRadauEnd::Stopped, 0, 0};
    unsigned long long steps = 0, stops = 0;
    while (outcome.End == TRadauEnd::Stopped) {
      left = every;
      const long double from = outcome.Done;
      outcome = pieces.Advance(phases, gm, span, 600, 1e-3L, from, goOn);
      EXPECT_GE(outcome.Done, from);
      steps += outcome.Steps;
      if (outcome.End == TRadauEnd::Stopped) ++stops;
    }
    EXPECT_EQ(TRadauEnd::Reached, outcome.End) << every;
    EXPECT_EQ(span, outcome.Done);
    EXPECT_GT(stops, one.Steps / every / 2) << every;
    EXPECT_EQ(one.Steps, steps) << every;
    EXPECT_TRUE(SameBits(whole, phases)) << every;
    EXPECT_EQ(once.Proposal(), pieces.Proposal()) << every;
  }
}

struct TPiecesCase {
  const char* What;
  TAstrels Bodies;
  float Dt;
  int Count;
  int Every;     // the method's steps tried before the run is asked to stop
  int Landings;  // looked at until so many, or a meeting
};

// A run taken in pieces (AdvanceWhile told to stop after every step of the method, or every
// few): while under way it stays at its last landing; each landing is where an Advance of
// as many steps of dt from the last one lands, to the bit, with the same steps of the
// method, and a meeting on the way is the same meeting.
TEST_F(RadauTest, ARunInPiecesLandsWhereTheAdvanceLands) {
  const TAstrels falling = {MakeBody(2e30f, {0, 0, 0}), MakeBody(1e24f, {1e12f, 0, 0}, {0, 1e4f, 0}),
                            MakeBody(2e30f, {1e9f, 0, 0})};
  const TPiecesCase cases[] = {
      {"solar system, slider 100, a step at a time", Example("solar-system.nb"), 600, 100, 1, 20},
      {"solar system, slider 1, a few steps at a time", Example("solar-system.nb"), 6, 100, 3, 20},
      {"figure-eight, slider 100", Example("figure-eight.nb"), 600, 100, 1, 20},
      {"cluster, slider 100", Example("cluster-254.nb"), 600, 100, 2, 2},
      {"falling together, a step at a time", falling, 600, 10, 1, 100},
      {"falling together, a few steps at a time", falling, 600, 10, 3, 100},
      {"falling together, a long advance", falling, 600, 100, 50, 100},
  };
  for (const TPiecesCase& c : cases) {
    TRun run, expected;
    for (TRun* each : {&run, &expected}) {
      each->Commit(c.Bodies);
      each->SetMethod(TMethod::Radau);
    }
    TAstrels bodies = c.Bodies, expectedBodies = c.Bodies;
    int left = c.Every, landings = 0, passes = 0;
    const auto goOn = [&] { return --left > 0; };
    while (landings < c.Landings && !run.Meeting() && passes < 100000) {
      ++passes;
      left = c.Every;
      const TAstrels before = bodies;
      const unsigned long long steps = run.Steps();
      const int landed = run.AdvanceWhile(bodies, c.Dt, c.Count, goOn);
      ASSERT_LE(landed, c.Count) << c.What;
      if (landed == 0) {
        EXPECT_TRUE(run.Underway()) << c.What;
        EXPECT_TRUE(SameBits(before, bodies)) << c.What;
        EXPECT_EQ(steps, run.Steps()) << c.What;
        continue;
      }
      EXPECT_FALSE(run.Underway()) << c.What;
      ++landings;
      ASSERT_EQ(landed, expected.Advance(expectedBodies, c.Dt, landed)) << c.What;
      ASSERT_TRUE(SameBits(expectedBodies, bodies)) << c.What << ", landing " << landings;
      ASSERT_TRUE(SameBits(*expected.Phases(), *run.Phases())) << c.What;
      EXPECT_EQ(expected.Steps(), run.Steps()) << c.What;
      EXPECT_EQ(expected.Time(), run.Time()) << c.What;
      EXPECT_EQ(expected.InternalSteps(), run.InternalSteps()) << c.What;
      ASSERT_EQ(expected.Meeting().has_value(), run.Meeting().has_value()) << c.What;
    }
    EXPECT_GT(passes, landings) << c.What << ": some passes stopped short";
    if (run.Meeting()) {
      EXPECT_EQ(expected.Meeting()->Step, run.Meeting()->Step) << c.What;
      EXPECT_EQ(expected.Meeting()->First, run.Meeting()->First) << c.What;
      EXPECT_EQ(expected.Meeting()->Second, run.Meeting()->Second) << c.What;
      run.StandBeforeMeeting(bodies);
      expected.StandBeforeMeeting(expectedBodies);
      EXPECT_TRUE(SameBits(expectedBodies, bodies)) << c.What;
    } else {
      EXPECT_EQ(c.Landings, landings) << c.What;
    }
  }
  // Told to stop after each of its steps, the solar system at slider 100 lands on the first
  // step of dt past the stop: a fresh start's first step is one of dt, and the landing the
  // one after it, in the next pass.
  TRun run;
  run.Commit(Example("solar-system.nb"));
  run.SetMethod(TMethod::Radau);
  TAstrels bodies = run.Committed();
  const auto never = [] { return false; };
  int passes = 0, landed = 0;
  while (landed == 0) landed = run.AdvanceWhile(bodies, 600, 100, never), ++passes;
  EXPECT_EQ(2, landed);
  EXPECT_EQ(2, passes);
}

// Anything else done to a run under way drops the advance: the run goes on from its last
// landing as though it had not begun, whatever the call does from there. Each call is made
// to the run under way and to one that never began the advance.
TEST_F(RadauTest, AnAdvanceUnderWayIsDroppedByAnythingElse) {
  const TAstrels start = Example("solar-system.nb");
  using TDo = std::function<void(TRun&, TAstrels&)>;
  const std::pair<const char*, TDo> cases[] = {
      {"an advance", [](TRun& run, TAstrels& bodies) { run.Advance(bodies, 600, 3); }},
      {"an advance in pieces at another step",
       [](TRun& run, TAstrels& bodies) {
         while (run.AdvanceWhile(bodies, 60, 1, [] { return true; }) == 0) {
         }
       }},
      {"a restart", [](TRun& run, TAstrels& bodies) { bodies = run.Restart(); }},
      {"a commit", [&](TRun& run, TAstrels& bodies) { run.Commit(bodies = start); }},
      {"a change of method and back",
       [](TRun& run, TAstrels&) {
         run.SetMethod(TMethod::Design);
         run.SetMethod(TMethod::Radau);
       }},
  };
  for (const auto& [what, call] : cases) {
    TRun run, expected;
    for (TRun* each : {&run, &expected}) {
      each->Commit(start);
      each->SetMethod(TMethod::Radau);
    }
    TAstrels bodies = start, expectedBodies = start;
    ASSERT_EQ(5, run.Advance(bodies, 600, 5));
    expected.Advance(expectedBodies, 600, 5);
    ASSERT_EQ(0, run.AdvanceWhile(bodies, 600, 100, [] { return false; }));
    ASSERT_TRUE(run.Underway());
    call(run, bodies);
    call(expected, expectedBodies);
    EXPECT_FALSE(run.Underway()) << what;
    // And on from there.
    run.Advance(bodies, 600, 7);
    expected.Advance(expectedBodies, 600, 7);
    EXPECT_TRUE(SameBits(expectedBodies, bodies)) << what;
    EXPECT_TRUE(SameBits(*expected.Phases(), *run.Phases())) << what;
    EXPECT_EQ(expected.Steps(), run.Steps()) << what;
    EXPECT_EQ(expected.Time(), run.Time()) << what;
  }
}

// A set without a pull drifts in a few long steps; no bodies at all is no work.
TEST_F(RadauTest, SetsWithoutAPull) {
  TRun run;
  const TAstrels drifting = {MakeBody(0, {1, 2, 3}, {4, 5, 6})};
  run.Commit(drifting);
  run.SetMethod(TMethod::Radau);
  TAstrels bodies = drifting;
  EXPECT_EQ(1000, run.Advance(bodies, 600, 1000));
  EXPECT_EQ(1 + 4 * 600000.0L, run.Phases()->front().P[0]);
  EXPECT_LT(run.InternalSteps(), 20u);
  TRun empty;
  empty.Commit({});
  empty.SetMethod(TMethod::Radau);
  TAstrels none;
  EXPECT_EQ(10, empty.Advance(none, 600, 10));
  EXPECT_EQ(6000, empty.Time());
}

}  // namespace
