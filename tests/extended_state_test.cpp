// The run's state kept in extended precision: the same scheme as the records' step, judged
// against the exact two-body orbit, and the switch between the two precisions.
#include "model/extended_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kepler_orbit.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "model/run.h"
#include "test_bodies.h"

namespace sferion {
namespace {

// At a small step the scheme's own error is small; single precision's grid is not. Moving
// about 5 units of the last place a step, the moon's orbit in single precision is a fifth of
// its size off after one period and its pericentre has turned by 0.07 rad, where the same
// scheme in extended precision is off by 2e-4 and 1.4e-5 and shows its second order.
TEST(ExtendedStateTest, AtASmallStepOnlyTheExtendedStateKeepsTheOrbit) {
  SetFloatingPointEnvironment();
  constexpr long double Place = 1e-3, Periapsis = 1e-4;
  const TOrbitError single = AfterOnePeriod(TPrecision::Single, 1);
  const TOrbitError extended = AfterOnePeriod(TPrecision::Extended, 1);
  EXPECT_LT(extended.Place, Place);
  EXPECT_LT(extended.Periapsis, Periapsis);
  EXPECT_GT(single.Place, 10 * Place);
  EXPECT_GT(single.Periapsis, 10 * Periapsis);
  // Half the step again: a quarter of the error, the scheme's second order.
  const TOrbitError coarser = AfterOnePeriod(TPrecision::Extended, 2);
  EXPECT_NEAR(4.0, static_cast<double>(coarser.Place / extended.Place), 0.5);
}

// At a large step the scheme's error is all there is, and both precisions show it alike.
TEST(ExtendedStateTest, AtALargeStepBothShowTheSchemesError) {
  SetFloatingPointEnvironment();
  const TOrbitError single = AfterOnePeriod(TPrecision::Single, 50);
  const TOrbitError extended = AfterOnePeriod(TPrecision::Extended, 50);
  EXPECT_GT(extended.Place, 0.1L);
  EXPECT_NEAR(1.0, static_cast<double>(single.Place / extended.Place), 0.1);
  EXPECT_NEAR(1.0, static_cast<double>(single.Periapsis / extended.Periapsis), 0.15);
}

// A body at Neptune's distance, placed and moving at 45° so that both its coordinates are
// large: it moves 23 km a step in each, less than the 131 km of half their last unit, and
// its speed changes by less than half of its own. Single precision leaves it where it was;
// extended precision moves it along its orbit.
TEST(ExtendedStateTest, AFarBodyStandsStillInSingleAndMovesInExtended) {
  SetFloatingPointEnvironment();
  const float sun = 2e30f, far = 4.5e12f, planet = 1e26f;
  const long double mu = GravitationalConstant * (static_cast<long double>(sun) + planet);
  const float along = static_cast<float>(far / std::sqrt(2.0L));
  const float speed = static_cast<float>(std::sqrt(mu / far) / std::sqrt(2.0L));
  const TAstrels start = {MakeBody(sun, {0, 0, 0}), MakeBody(planet, {along, along, 0}, {-speed, speed, 0})};
  constexpr int Steps = 1000;
  const float dt = StepLength(1);

  TAstrels single = start;
  TRun run;
  run.Commit(single);
  run.Advance(single, dt, Steps);
  EXPECT_TRUE(SameBits({start[1]}, {single[1]}));

  TAstrels extended = start;
  run.Commit(extended);
  run.SetPrecision(TPrecision::Extended);
  run.Advance(extended, dt, Steps);
  ASSERT_NE(nullptr, run.Phases());
  const TPhases& state = *run.Phases();
  const TKeplerState exact = KeplerAfter(TMoonOrbit::Relative(start), mu, Steps * static_cast<long double>(dt));
  const TKeplerState moved = TMoonOrbit::Relative(state);
  long double miss[3], travelled[3];
  for (int k = 0; k < 3; ++k) {
    miss[k] = moved.R[k] - exact.R[k];
    travelled[k] = exact.R[k] - TMoonOrbit::Relative(start).R[k];
  }
  EXPECT_LT(Length(miss), 1e-6L * Length(travelled));
  // The records carry the extended state, rounded once: by now a few units of the last place.
  EXPECT_EQ(Bits(static_cast<float>(state[1].P[0])), Bits(extended[1].P.X));
  EXPECT_LT(extended[1].P.X, start[1].P.X);
}

class PrecisionSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    start_ = RandomCluster(12, 7);
    bodies_ = start_;
    run_.Commit(bodies_);
  }
  static constexpr float Dt = 600;
  TAstrels start_, bodies_;
  TRun run_;
};

// Choosing extended precision and going back before a step leaves the single run as it was.
TEST_F(PrecisionSwitchTest, ASwitchThereAndBackChangesNoBitOfTheSingleRun) {
  run_.SetPrecision(TPrecision::Extended);
  run_.SetPrecision(TPrecision::Single);
  run_.Advance(bodies_, Dt, 20);
  TAstrels reference = start_;
  for (int k = 0; k < 20; ++k) AdvanceBodies(reference, Dt);
  EXPECT_TRUE(SameBits(reference, bodies_));
  EXPECT_EQ(nullptr, run_.Phases());
}

// Into extended precision the state starts from the records as they stand; back to single
// the records are the extended state rounded once, and the records' step goes on from them.
TEST_F(PrecisionSwitchTest, EachWayTheNextStepStartsFromWhereTheRunStands) {
  run_.Advance(bodies_, Dt, 5);
  const TAstrels afterSingle = bodies_;
  run_.SetPrecision(TPrecision::Extended);
  EXPECT_TRUE(SameBits(afterSingle, bodies_));  // at the next step, not before
  run_.Advance(bodies_, Dt, 3);
  TPhases expected = PhasesOf(afterSingle);
  for (int k = 0; k < 3; ++k) AdvanceExtended(expected, afterSingle, Dt);
  ASSERT_NE(nullptr, run_.Phases());
  TAstrels rounded = afterSingle;
  StoreSingles(expected, rounded);
  EXPECT_TRUE(SameBits(rounded, bodies_));
  EXPECT_TRUE(SameBits(expected, *run_.Phases()));

  run_.SetPrecision(TPrecision::Single);
  EXPECT_EQ(nullptr, run_.Phases());
  run_.Advance(bodies_, Dt, 2);
  AdvanceBodies(rounded, Dt);
  AdvanceBodies(rounded, Dt);
  EXPECT_TRUE(SameBits(rounded, bodies_));
  EXPECT_EQ(10u, run_.Steps());
}

// Home is the committed singles, and an extended run starts from them again.
TEST_F(PrecisionSwitchTest, RestartGoesBackToTheCommittedSingles) {
  run_.SetPrecision(TPrecision::Extended);
  run_.Advance(bodies_, Dt, 4);
  const TPhases first = *run_.Phases();
  bodies_ = run_.Restart();
  EXPECT_TRUE(SameBits(start_, bodies_));
  EXPECT_EQ(nullptr, run_.Phases());
  run_.Advance(bodies_, Dt, 4);
  EXPECT_TRUE(SameBits(first, *run_.Phases()));
}

// Where bodies meet the run stands at the last state of numbers, the extended one included.
TEST_F(PrecisionSwitchTest, AMeetingStandsBeforeTheStepInBothStates) {
  TAstrels coincident = {MakeBody(1e30f, {5, 0, 0}), MakeBody(1e30f, {5, 0, 0})};
  TRun run;
  run.Commit(coincident);
  run.SetPrecision(TPrecision::Extended);
  run.Advance(coincident, Dt, 1);
  ASSERT_TRUE(run.Meeting().has_value());
  run.StandBeforeMeeting(coincident);
  EXPECT_EQ(0u, run.Steps());
  EXPECT_TRUE(AllFinite(coincident[0]) && AllFinite(coincident[1]));
  ASSERT_NE(nullptr, run.Phases());
  EXPECT_EQ(5.0L, (*run.Phases())[1].P[0]);
}

}  // namespace
}  // namespace sferion
