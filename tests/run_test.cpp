#include "model/run.h"

#include <gtest/gtest.h>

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
  struct Case {
    TAstrels bodies;
    unsigned long long step;
    std::size_t first, second;
  };
  const Case cases[] = {
      // Bodies 1 and 2 stand at the same place: the first step fails.
      {{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})}, 1, 1, 2},
      // A body already at infinity is the one concerned.
      {{MakeBody(1, {0, 0, 0}), MakeBody(1, {1e6f, 0, 0}, {INFINITY, 0, 0})}, 1, 1, 1},
      // Two massless bodies heading at each other meet at the third step: the pair closest
      // before that step is the one named.
      {{MakeBody(0, {-30, 0, 0}, {1, 0, 0}), MakeBody(5, {1e9f, 0, 0}), MakeBody(0, {30, 0, 0}, {-1, 0, 0})}, 3, 0, 2},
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
}

}  // namespace
