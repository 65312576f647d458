#include "model/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }
};

// However the steps are grouped into passes, N steps are N plain steps, bit for bit.
TEST_F(RunTest, StepsGroupedAnyWayAreTheSameSteps) {
  const TAstrels start = RandomCluster(12, 3);
  TAstrels plain = start;
  for (int k = 0; k < 30; ++k) AdvanceBodies(plain, 600);
  for (const int perPass : {1, 2, 5, 10, 30}) {
    TRun run;
    run.Commit(start);
    TAstrels bodies = start;
    for (int done = 0; done < 30; done += perPass) EXPECT_EQ(perPass, run.Advance(bodies, 600, perPass));
    EXPECT_EQ(30u, run.Steps());
    EXPECT_EQ(18000, run.Time());
    EXPECT_TRUE(SameBits(plain, bodies)) << perPass;
  }
}

// The shadow run watches single precision's steps without touching them: with it the records
// are the plain steps bit for bit, however grouped, and the shadow is the same steps taken in
// extended precision from the same start; each drift is the distance between the two places.
TEST_F(RunTest, TheShadowRunIsTheSameStepsInExtendedPrecision) {
  const TAstrels start = RandomCluster(12, 3);
  TAstrels plain = start;
  TPhases extended = PhasesOf(start);
  for (int k = 0; k < 30; ++k) {
    AdvanceBodies(plain, 600);
    AdvanceExtended(extended, start, 600);
  }
  for (const int perPass : {1, 7, 30}) {
    TRun run;
    run.SetDriftWatched(true);
    run.Commit(start);
    TAstrels bodies = start;
    EXPECT_TRUE(run.Drifts(bodies).empty()) << "no step, no shadow";
    for (int done = 0; done < 30; done += perPass) run.Advance(bodies, 600, std::min(perPass, 30 - done));
    EXPECT_TRUE(SameBits(plain, bodies)) << perPass;
    ASSERT_TRUE(run.Shadow().Kept());
    EXPECT_TRUE(SameBits(extended, run.Shadow().Phases())) << perPass;
    const std::vector<long double> drifts = run.Drifts(bodies);
    ASSERT_EQ(start.size(), drifts.size());
    for (std::size_t k = 0; k < start.size(); ++k) {
      const long double dx = bodies[k].P.X - extended[k].P[0], dy = bodies[k].P.Y - extended[k].P[1],
                        dz = bodies[k].P.Z - extended[k].P[2];
      EXPECT_EQ(std::sqrt(dx * dx + dy * dy + dz * dz), drifts[k]) << k;
    }
  }
}

// The shadow starts afresh wherever the records are set anew, from the records as they then
// are: at Restart, after a spell in extended precision or with the method, after a meeting;
// off, there is none. A copy of the run carries its shadow along.
TEST_F(RunTest, TheShadowStartsAfreshWhereTheRecordsAreSetAnew) {
  const TAstrels start = RandomCluster(6, 5);
  // The shadow after `steps` steps of 600 s from `from`, as a fresh one takes them.
  auto shadowFrom = [](const TAstrels& from, int steps) {
    TPhases phases = PhasesOf(from);
    for (int k = 0; k < steps; ++k) AdvanceExtended(phases, from, 600);
    return phases;
  };
  TRun run;
  run.SetDriftWatched(true);
  run.Commit(start);
  TAstrels bodies = start;
  run.Advance(bodies, 600, 4);
  bodies = run.Restart();
  EXPECT_FALSE(run.Shadow().Kept());
  run.Advance(bodies, 600, 3);
  EXPECT_TRUE(SameBits(shadowFrom(start, 3), run.Shadow().Phases()));

  for (const bool extended : {true, false}) {
    if (extended)
      run.SetPrecision(TPrecision::Extended);
    else
      run.SetMethod(TMethod::Radau);
    run.Advance(bodies, 600, 2);
    EXPECT_TRUE(run.Drifts(bodies).empty()) << "no drift but in single precision with the design's step";
    run.SetPrecision(TPrecision::Single);
    run.SetMethod(TMethod::Design);
    const TAstrels switched = bodies;
    run.Advance(bodies, 600, 2);
    EXPECT_TRUE(SameBits(shadowFrom(switched, 2), run.Shadow().Phases())) << extended;
  }

  // A copy goes on as the run does.
  TRun copy = run;
  TAstrels copied = bodies;
  run.Advance(bodies, 600, 5);
  copy.Advance(copied, 600, 5);
  EXPECT_EQ(run.Drifts(bodies), copy.Drifts(copied));
  EXPECT_TRUE(SameBits(run.Shadow().Phases(), copy.Shadow().Phases()));

  run.SetDriftWatched(false);
  run.Advance(bodies, 600, 2);
  EXPECT_FALSE(run.Shadow().Kept());
  EXPECT_TRUE(run.Drifts(bodies).empty());

  // Two bodies at one place meet at once; the shadow goes with the state that met.
  TRun meeting;
  meeting.SetDriftWatched(true);
  const TAstrels met = {MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
  meeting.Commit(met);
  TAstrels metBodies = met;
  meeting.Advance(metBodies, 600, 3);
  ASSERT_TRUE(meeting.Meeting());
  EXPECT_FALSE(meeting.Shadow().Kept());
}

TEST_F(RunTest, RestartGivesBackTheCommittedSetAndResetsTheCounts) {
  const TAstrels start = RandomCluster(5, 9);
  TRun run;
  run.Commit(start);
  TAstrels bodies = start;
  run.Advance(bodies, 60, 7);
  const TAstrels& again = run.Restart();
  EXPECT_TRUE(SameBits(start, again));
  EXPECT_EQ(0u, run.Steps());
  EXPECT_EQ(0, run.Time());
}

// The step that makes a value not a number ends the pass, and the meeting names who met.
TEST_F(RunTest, AMeetingStopsAtItsStepAndNamesTheClosestPair) {
  constexpr TBrokenValue Place = TBrokenValue::Position;
  struct Case {
    TAstrels bodies;
    unsigned long long step;
    std::size_t first, second;
    TStopCause cause = TStopCause::Met;
    TBrokenValue quantity = Place;
  };
  const Case cases[] = {
      // Bodies 1 and 2 stand at the same place: the first step fails.
      {{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})}, 1, 1, 2},
      // A body already at infinity is the one concerned: its value was no number to start with.
      {{MakeBody(1, {0, 0, 0}), MakeBody(1, {1e6f, 0, 0}, {INFINITY, 0, 0})},
       1,
       1,
       1,
       TStopCause::NotANumber,
       TBrokenValue::Velocity},
      {{MakeBody(1, {0, 0, 0}), MakeBody(1, {1e6f, NAN, 0})}, 1, 1, 1, TStopCause::NotANumber, Place},
      // A mass that is no number spoils every pull, and is named before any place.
      {{MakeBody(1, {0, NAN, 0}), MakeBody(NAN, {1e6f, 0, 0})}, 1, 1, 1, TStopCause::NotANumber, TBrokenValue::Mass},
      // Two massless bodies heading at each other meet at the third step: the pair closest
      // before that step is the one named.
      {{MakeBody(0, {-30, 0, 0}, {1, 0, 0}), MakeBody(5, {1e9f, 0, 0}), MakeBody(0, {30, 0, 0}, {-1, 0, 0})}, 3, 0, 2},
      // Far apart, a body whose speed carries it past the single range has overflowed, at the
      // step that took it there.
      {{MakeBody(2e30f, {3.4e38f, 0, 0}), MakeBody(6e24f, {3.4e38f, 1.5e11f, 0}, {3e38f, 0, 0})},
       1,
       1,
       1,
       TStopCause::Overflow},
      {{MakeBody(2e30f, {0, 0, 0}), MakeBody(6e24f, {0, 0, -3.3e38f}, {0, 0, -6e35f})}, 2, 1, 1, TStopCause::Overflow},
  };
  for (const Case& c : cases) {
    TRun run;
    run.Commit(c.bodies);
    TAstrels bodies = c.bodies;
    const int taken = run.Advance(bodies, 10, 10);
    ASSERT_TRUE(run.Meeting().has_value());
    EXPECT_EQ(c.step, run.Meeting()->Step);
    EXPECT_EQ(int(c.step), taken);
    EXPECT_EQ(c.first, run.Meeting()->First);
    EXPECT_EQ(c.second, run.Meeting()->Second);
    EXPECT_EQ(c.cause, run.Meeting()->Cause);
    if (c.cause == TStopCause::NotANumber) {
      EXPECT_EQ(c.quantity, run.Meeting()->Quantity);
    }
    // Standing before the meeting is the state of one step fewer, with its counts.
    run.StandBeforeMeeting(bodies);
    TAstrels before = c.bodies;
    for (unsigned long long k = 1; k < c.step; ++k) AdvanceBodies(before, 10);
    EXPECT_TRUE(SameBits(before, bodies));
    EXPECT_EQ(c.step - 1, run.Steps());
    EXPECT_EQ(10.0L * (c.step - 1), run.Time());
    EXPECT_EQ(c.step, run.Meeting()->Step);
    run.Restart();
    EXPECT_FALSE(run.Meeting().has_value());
  }
  // At the edge of the range, but not carried beyond it, a run goes on.
  const TAstrels edge = {MakeBody(2e30f, {3.4e38f, 0, 0}), MakeBody(6e24f, {-3.4e38f, 1.5e11f, 0}, {0, 3e4f, 0})};
  TRun run;
  run.Commit(edge);
  TAstrels bodies = edge;
  EXPECT_EQ(10, run.Advance(bodies, 10, 10));
  EXPECT_FALSE(run.Meeting().has_value());
}

}  // namespace
