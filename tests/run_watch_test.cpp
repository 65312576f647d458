// When the watch warns: the energy error against its thresholds, with the pass that took it
// there, and the bodies that single precision moves by a coarse grid.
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

// A step of fewer than four units of the last place of the largest coordinate, measured about
// the nearest body at least as heavy.
TEST(RunWatchTest, CoarsenedBodies) {
  const float unit = 8192;  // of 1e11
  const float sun = 2e30f, earth = 6e24f;
  struct Case {
    const char* what;
    TAstrels bodies;
    float dt;
    std::vector<std::size_t> coarse;
  };
  const Case cases[] = {
      {"a slow far body", {MakeBody(sun, {0, 0, 0}), MakeBody(1, {1e11f, 0, 0}, {0, 3 * unit / 6, 0})}, 6, {1}},
      {"the same at a longer step",
       {MakeBody(sun, {0, 0, 0}), MakeBody(1, {1e11f, 0, 0}, {0, 3 * unit / 6, 0})},
       60,
       {}},
      {"a body at rest", {MakeBody(sun, {0, 0, 0}), MakeBody(1, {1e11f, 0, 0})}, 6, {}},
      {"no step", {MakeBody(sun, {0, 0, 0}), MakeBody(1, {1e11f, 0, 0}, {0, 1, 0})}, 0, {}},
      {"a moon slow about its planet, fast about the sun",
       {MakeBody(sun, {0, 0, 0}), MakeBody(earth, {1e11f, 0, 0}, {0, 3e4f, 0}),
        MakeBody(7e22f, {1.004e11f, 0, 0}, {0, 3e4f + 1e3f, 0})},
       6,
       {2}},
      {"a body that is no number",
       {MakeBody(sun, {0, 0, 0}), MakeBody(1, {1e11f, NAN, 0}, {0, 3 * unit / 6, 0})},
       6,
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.coarse, CoarsenedBodies(c.bodies, c.dt)) << c.what;
}

}  // namespace
}  // namespace sferion
