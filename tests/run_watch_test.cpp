// When the watch warns: the energy error against its thresholds, with the pass that took it
// there, and the bodies that single precision's roundings have moved far for their orbits.
#include "model/run_watch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/advance_bodies.h"
#include "test_bodies.h"

namespace sferion {
namespace {

TEST(RunWatchTest, TheThresholds) {
  const std::pair<long double, TAlarm> cases[] = {
      {0, TAlarm::Calm},      {9.99e-5L, TAlarm::Calm}, {1e-4L, TAlarm::Amber},
      {5e-3L, TAlarm::Amber}, {1e-2L, TAlarm::Red},     {std::numeric_limits<long double>::infinity(), TAlarm::Red},
      {NAN, TAlarm::Calm},
  };
  for (const auto& [error, level] : cases) EXPECT_EQ(level, AlarmOf(error)) << static_cast<double>(error);
}

Conservation WithEnergy(long double total) {
  Conservation c;
  c.Potential = total;
  return c;
}

// Two bodies at a distance; the first pair is the only pair.
TAstrels PairAt(float distance) { return {MakeBody(1e24f, {0, 0, 0}), MakeBody(1e24f, {distance, 0, 0})}; }

// A level shows from the look at which it was first reached while the error stays at it or
// above; falling below it forgets it, and Start forgets everything.
TEST(RunWatchTest, AnAlarmAppearsAndClearsWithTheError) {
  const Conservation start = WithEnergy(-1);
  struct Look {
    long double Time, Error;
    TAlarm Level;
    long double Since;
  };
  const Look looks[] = {
      {1, 1e-6L, TAlarm::Calm, 0},  {2, 2e-4L, TAlarm::Amber, 2}, {3, 5e-4L, TAlarm::Amber, 2},
      {4, 3e-2L, TAlarm::Red, 4},   {5, 5e-3L, TAlarm::Amber, 2}, {6, 1e-5L, TAlarm::Calm, 0},
      {7, 2e-4L, TAlarm::Amber, 7},
  };
  TRunWatch watch;
  for (const Look& look : looks) {
    watch.Look(PairAt(1e6f), start, WithEnergy(-1 - look.Error), look.Time);
    EXPECT_EQ(look.Level, watch.Energy().Level) << static_cast<double>(look.Time);
    EXPECT_EQ(look.Since, watch.Energy().Since) << static_cast<double>(look.Time);
    if (look.Level != TAlarm::Calm) {
      EXPECT_NEAR(look.Error, watch.Energy().Error, 1e-12L);
    }
  }
  watch.Start();
  EXPECT_EQ(TAlarm::Calm, watch.Energy().Level);
}

// The pass named is the closer of the look that found the error and the one before: by the
// time the error is seen the bodies may be apart again.
TEST(RunWatchTest, TheAlarmNamesTheCloserOfTheLastTwoPasses) {
  const Conservation start = WithEnergy(-1);
  TRunWatch watch;
  TAstrels three = {MakeBody(1e24f, {0, 0, 0}), MakeBody(1e24f, {5e3f, 0, 0}), MakeBody(1e24f, {1e9f, 0, 0})};
  watch.Look(three, start, start, 1);
  three[1].P.X = -2e9f;  // now 0 and 2 are the closest pair, far apart
  watch.Look(three, start, WithEnergy(-1.5), 2);
  EXPECT_EQ(TAlarm::Red, watch.Energy().Level);
  EXPECT_EQ(0u, watch.Energy().Pass.First);
  EXPECT_EQ(1u, watch.Energy().Pass.Second);
  EXPECT_EQ(5e3L, watch.Energy().Pass.Distance);
}

// A body is named from a part in 10⁴ of its distance to its primary and lost from a tenth,
// worst share first. Its primary is the nearest body at least as heavy that it is bound to,
// else the heaviest: the Moon is measured against the Earth while it goes round it, against
// the Sun once it does not. Places chosen so that every distance is exact: the Earth at 2³⁷ m
// from the Sun, the Moon 2²⁸ m beyond it.
TEST(RunWatchTest, DriftedBodies) {
  const float earthAt = 137438953472.0f, moonFrom = 268435456.0f;  // 2³⁷, 2²⁸
  const TAstrels system = {MakeBody(2e30f, {0, 0, 0}), MakeBody(6e24f, {earthAt, 0, 0}, {0, 3e4f, 0}),
                           MakeBody(7e22f, {earthAt + moonFrom, 0, 0}, {0, 3e4f + 1e3f, 0})};
  TAstrels unbound = system;  // the Moon too fast for the Earth to hold, still bound to the Sun
  unbound[2].V.Y = 3e4f + 1e4f;
  TAstrels broken = system;
  broken[2].P.Y = NAN;
  const long double moonAmber = 1e-4L * moonFrom, moonRed = 1e-1L * moonFrom;
  struct Expected {
    std::size_t body;
    TAlarm level;
  };
  struct Case {
    const char* what;
    const TAstrels& bodies;
    std::vector<long double> drifts;
    std::vector<Expected> drifted;
  };
  const Case cases[] = {
      {"no drift", system, {0, 0, 0}, {}},
      {"no shadow yet", system, {}, {}},
      {"just under a part in 10⁴ of the Moon's distance to the Earth", system, {0, 0, moonAmber - 1}, {}},
      {"just over it", system, {0, 0, moonAmber + 1}, {{2, TAlarm::Amber}}},
      {"just under a tenth", system, {0, 0, moonRed - 1}, {{2, TAlarm::Amber}}},
      {"a tenth", system, {0, 0, moonRed}, {{2, TAlarm::Red}}},
      {"the same drift, the Moon no longer bound to the Earth: measured against the Sun",
       unbound,
       {0, 0, moonAmber + 1},
       {}},
      {"the Sun against the heaviest other body, the Earth", system, {2e-4L * earthAt, 0, 0}, {{0, TAlarm::Amber}}},
      {"worst share first, not largest drift",
       system,
       {1e-3L * earthAt, 2e-3L * earthAt, 0.2L * moonFrom},
       {{2, TAlarm::Red}, {1, TAlarm::Amber}, {0, TAlarm::Amber}}},
      {"equal shares: the earlier body first",
       system,
       {3e-3L * earthAt, 3e-3L * earthAt, 0},
       {{0, TAlarm::Amber}, {1, TAlarm::Amber}}},
      {"a drift that is no number", system, {0, NAN, moonRed}, {{2, TAlarm::Red}}},
      {"a body whose place is no number", broken, {2e-4L * earthAt, 0, moonRed}, {{0, TAlarm::Amber}}},
  };
  for (const Case& c : cases) {
    const std::vector<TDrift> drifted = DriftedBodies(c.bodies, c.drifts);
    ASSERT_EQ(c.drifted.size(), drifted.size()) << c.what;
    for (std::size_t k = 0; k < drifted.size(); ++k) {
      EXPECT_EQ(c.drifted[k].body, drifted[k].Body) << c.what;
      EXPECT_EQ(c.drifted[k].level, drifted[k].Level) << c.what;
      EXPECT_EQ(c.drifts[drifted[k].Body], drifted[k].Drift) << c.what;
    }
  }
  // The distance is to the primary, as the records place the two.
  const std::vector<TDrift> moon = DriftedBodies(system, {0, 0, moonAmber + 1});
  ASSERT_EQ(1u, moon.size());
  EXPECT_EQ(moonFrom, moon[0].Distance);
  // One body has no primary to measure against.
  EXPECT_TRUE(DriftedBodies({system[0]}, {1e30L}).empty());
}

}  // namespace
}  // namespace sferion
