#include "session/run_history.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/initial_data_file.h"
#include "model/fp_environment.h"
#include "session/session.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// A stretch of a run as the user makes one: advances of `Count` steps of `Dt`, after the
// precision is set (or left as it is).
struct TLeg {
  float Dt;
  int Count;
  int Advances;
  std::optional<TPrecision> Precision;
};

struct TKept {
  TAstrels Bodies;
  TPhases Phases;
  bool Kept = false;
  long double Time = 0;
};

bool Same(const TKept& kept, const TSession& session) {
  const TPhases* phases = session.Run().Phases();
  if (kept.Kept != (phases != nullptr)) return false;
  if (phases && !SameBits(kept.Phases, *phases)) return false;
  return SameBits(kept.Bodies, session.Bodies()) && kept.Time == session.Run().Time();
}

TKept KeepOf(const TSession& session) {
  const TPhases* phases = session.Run().Phases();
  return {session.Bodies(), phases ? *phases : TPhases{}, phases != nullptr, session.Run().Time()};
}

struct THistoryCase {
  const char* Name;
  TMethod Method;
  TPrecision Precision;
  std::vector<TLeg> Legs;
};

// Single and extended precision each changed to the other and back mid-run, the step length
// and the steps per advance changed too; the Gauss–Radau method, whose advances land on their
// ends, over advances of several steps.
const THistoryCase HistoryCases[] = {
    {"Single",
     TMethod::Design,
     TPrecision::Single,
     {{600, 1, 30, {}},
      {120, 3, 20, {}},
      {120, 3, 5, TPrecision::Extended},
      {600, 2, 10, TPrecision::Single},
      {60, 1, 15, {}}}},
    {"Extended",
     TMethod::Design,
     TPrecision::Extended,
     {{600, 1, 30, {}},
      {120, 3, 20, TPrecision::Single},
      {120, 3, 5, TPrecision::Extended},
      {600, 2, 10, {}},
      {600, 2, 0, TPrecision::Single},  // and back at once: the extended state starts afresh
      {600, 2, 10, TPrecision::Extended},
      {60, 1, 15, {}}}},
    {"Radau", TMethod::Radau, TPrecision::Single, {{600, 2, 30, {}}, {120, 5, 20, {}}, {600, 1, 20, {}}}},
};

class RunHistoryTest : public ::testing::TestWithParam<THistoryCase> {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }

  // Runs the legs from `fromLeg` on in `session`, keeping the state after every advance (after
  // every step too where the design's steps, which group alike, allow it: `straight`).
  static void RunLegs(TSession& session, const THistoryCase& c, std::size_t fromLeg,
                      std::map<unsigned long long, TKept>* kept, bool straight) {
    for (std::size_t l = fromLeg; l < c.Legs.size(); ++l) {
      const TLeg& leg = c.Legs[l];
      if (leg.Precision) session.SetPrecision(*leg.Precision);
      for (int a = 0; a < leg.Advances; ++a) {
        if (straight && c.Method == TMethod::Design) {
          for (int k = 0; k < leg.Count; ++k) {
            session.Advance(leg.Dt, 1, TSampling::Now);
            if (kept) (*kept)[session.Run().Steps()] = KeepOf(session);
          }
        } else {
          session.Advance(leg.Dt, leg.Count, TSampling::Now);
          if (kept) (*kept)[session.Run().Steps()] = KeepOf(session);
        }
      }
    }
  }
  static void Start(TSession& session, const THistoryCase& c, const TAstrels& bodies) {
    session.SetSampleInterval(std::nullopt);
    session.Commit(bodies);
    session.SetPrecision(c.Precision);
    session.SetMethod(c.Method);
  }
};

// Every step the run kept, gone to in any order, is the state the run had there, bit for bit:
// the records, the extended state and the time; the history was thinned on the way.
TEST_P(RunHistoryTest, EveryStepComesBackBitForBit) {
  const THistoryCase& c = GetParam();
  const TAstrels bodies = RandomCluster(6, 11);
  TSession straight;
  straight.SetHistoryBudget(0);
  Start(straight, c, bodies);
  std::map<unsigned long long, TKept> kept;
  kept[0] = KeepOf(straight);
  RunLegs(straight, c, 0, &kept, true);

  TSession session;
  Start(session, c, bodies);
  // Room for a few checkpoints: the history thins itself many times over.
  session.SetHistoryBudget(12 * session.History().Bytes());
  RunLegs(session, c, 0, nullptr, false);
  const TRunHistory& history = session.History();
  ASSERT_EQ(straight.Run().Steps(), history.End());
  EXPECT_GE(history.Spacing(), 8u);
  EXPECT_LE(history.Bytes(), history.Budget());
  EXPECT_EQ(0u, history.First());

  std::vector<unsigned long long> steps;
  for (const auto& [step, state] : kept) steps.push_back(step);
  std::shuffle(steps.begin(), steps.end(), std::mt19937(5));
  for (const unsigned long long step : steps) {
    session.GoToStep(step);
    ASSERT_EQ(step, session.Run().Steps());
    ASSERT_TRUE(Same(kept[step], session)) << "step " << step;
    EXPECT_EQ(step < history.End(), session.Browsing());
    EXPECT_FALSE(session.Running());
  }
}

// Gone back, the run goes on exactly as it went before, and what came after the step gone
// back to is recorded anew.
TEST_P(RunHistoryTest, GoingOnFromAnEarlierStepGivesTheSameRun) {
  const THistoryCase& c = GetParam();
  const TAstrels bodies = RandomCluster(5, 3);
  TSession session;
  Start(session, c, bodies);
  session.SetHistoryBudget(6 * session.History().Bytes());
  RunLegs(session, c, 0, nullptr, false);
  const TKept end = KeepOf(session);
  const unsigned long long endStep = session.Run().Steps();
  const auto firstLeg =
      static_cast<unsigned long long>(c.Legs[0].Count) * static_cast<unsigned long long>(c.Legs[0].Advances);

  session.GoToStep(firstLeg);
  EXPECT_EQ(endStep, session.History().End());  // kept whole while only looked at
  RunLegs(session, c, 1, nullptr, false);
  EXPECT_EQ(endStep, session.Run().Steps());
  EXPECT_TRUE(Same(end, session));
  EXPECT_FALSE(session.Browsing());
  // Recorded anew: a step of the second stretch comes back as it was.
  session.GoToStep(endStep);
  EXPECT_TRUE(Same(end, session));
  session.GoToStep(firstLeg + 10);
  const TKept again = KeepOf(session);
  session.GoToStep(0);
  EXPECT_TRUE(SameBits(bodies, session.Bodies()));
  session.GoToStep(firstLeg + 10);
  EXPECT_TRUE(Same(again, session));
}

INSTANTIATE_TEST_SUITE_P(Runs, RunHistoryTest, ::testing::ValuesIn(HistoryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class SessionHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    session_.SetSampleInterval(std::nullopt);
  }
  TSession session_;
};

// A commit and Home start the history at step 0; another method starts it where the run
// stands, the steps before no longer within reach.
TEST_F(SessionHistoryTest, CommitHomeAndAnotherMethodStartTheHistoryAfresh) {
  session_.Commit(RandomCluster(4, 1));
  session_.Advance(600, 20);
  EXPECT_EQ(20u, session_.History().End());
  session_.Home();
  EXPECT_EQ(0u, session_.History().First());
  EXPECT_EQ(0u, session_.History().End());
  session_.Advance(600, 20);
  session_.SetMethod(TMethod::Radau);
  EXPECT_EQ(20u, session_.History().First());
  session_.Advance(600, 5);
  session_.GoToStep(3);
  EXPECT_EQ(20u, session_.Run().Steps());
  session_.SetMethod(TMethod::Radau);  // the same method: the history stays
  EXPECT_EQ(20u, session_.History().First());
  session_.Commit(RandomCluster(3, 2));
  EXPECT_EQ(0u, session_.History().First());
  EXPECT_EQ(0u, session_.History().End());
}

// Two bodies that meet: the run stands before the meeting; an earlier step has no meeting and
// can go on, and the end is the standing run again, meeting and all.
TEST_F(SessionHistoryTest, TheEndOfARunThatMetIsTheRunStandingThere) {
  // A light body so fast that its place is no number after a few steps.
  const TAstrels bodies = {MakeBody(1, {0, 0, 0}), MakeBody(1, {1e10f, 0, 0}, {1e36f, 0, 0})};
  session_.Commit(bodies);
  for (int k = 0; k < 20 && !session_.Run().Meeting(); ++k) session_.Advance(60, 1, TSampling::Now);
  ASSERT_TRUE(session_.Run().Meeting());
  ASSERT_GT(session_.Run().Steps(), 4u);
  const TKept standing = KeepOf(session_);
  const unsigned long long end = session_.Run().Steps();
  ASSERT_EQ(end, session_.History().End());
  session_.SetSlider(10);
  session_.GoToStep(end / 2);
  EXPECT_FALSE(session_.Run().Meeting());
  EXPECT_TRUE(session_.CanGo());
  EXPECT_FALSE(session_.Series().Stopped());
  session_.GoToStep(end);
  EXPECT_TRUE(session_.Run().Meeting());
  EXPECT_TRUE(Same(standing, session_));
  EXPECT_FALSE(session_.CanGo());
}

// The series shows the samples up to the step shown; going on from there drops the later ones
// for good. No sample is taken of a step shown.
TEST_F(SessionHistoryTest, TheSeriesShowsTheSamplesUpToTheStep) {
  session_.Commit(RandomCluster(4, 6));
  for (int k = 0; k < 40; ++k) session_.Advance(600, 1, TSampling::Now);
  ASSERT_EQ(41u, session_.Series().Samples().size());
  session_.GoToStep(15);
  EXPECT_EQ(16u, session_.Series().Samples().size());
  EXPECT_EQ(15u, session_.Series().Samples().back().Step);
  EXPECT_FALSE(session_.SampleNow().Sampled);
  session_.GoToStep(40);
  EXPECT_EQ(41u, session_.Series().Samples().size());
  session_.GoToStep(10);
  session_.Advance(600, 1, TSampling::Now);
  EXPECT_EQ(12u, session_.Series().Samples().size());
  EXPECT_EQ(11u, session_.History().End());
}

// The trails at a step gone to are those the run drew up to it, in the frame of the moment.
TEST_F(SessionHistoryTest, TheTrailsAreThoseTheRunDrewUpToTheStep) {
  const TAstrels bodies = RandomCluster(5, 8);
  auto points = [](const TSession& session) {
    std::vector<std::vector<T3DPoint>> all(session.Trails().Bodies());
    for (std::size_t k = 0; k < all.size(); ++k) session.Trails().PointsOf(k, all[k]);
    return all;
  };
  auto same = [](const std::vector<std::vector<T3DPoint>>& a, const std::vector<std::vector<T3DPoint>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (a[k].size() != b[k].size() || std::memcmp(a[k].data(), b[k].data(), a[k].size() * sizeof(T3DPoint)) != 0)
        return false;
    return true;
  };
  for (const TFrame frame : {TFrame{TFrame::World, 0}, TFrame{TFrame::Body, 2}}) {
    TSession straight;
    straight.SetSampleInterval(std::nullopt);
    straight.Commit(bodies);
    straight.SetFrame(frame);
    straight.SetTrailsOn(true);
    straight.SetTrailLength(7);
    session_.Commit(bodies);
    session_.SetFrame(frame);
    session_.SetTrailsOn(true);
    session_.SetTrailLength(7);
    for (int k = 0; k < 10; ++k) session_.Advance(600, 3);
    for (int k = 0; k < 30; ++k) session_.Advance(300, 1);
    for (int k = 0; k < 6; ++k) straight.Advance(600, 3);
    session_.GoToStep(18);
    EXPECT_TRUE(same(points(straight), points(session_)));
    for (int k = 0; k < 4; ++k) straight.Advance(600, 3);
    for (int k = 0; k < 5; ++k) straight.Advance(300, 1);
    session_.GoToStep(35);
    EXPECT_TRUE(same(points(straight), points(session_)));
    EXPECT_EQ(7u, points(session_)[0].size());
  }
}

// The time of a step and the step of a time across spans of different step lengths.
TEST_F(SessionHistoryTest, TimesAndStepsAcrossStepLengths) {
  session_.Commit(RandomCluster(3, 4));
  session_.Advance(600, 10);
  session_.Advance(60, 10);
  const TRunHistory& history = session_.History();
  struct {
    unsigned long long Step;
    long double Time;
  } const table[] = {{0, 0}, {5, 3000}, {10, 6000}, {15, 6300}, {20, 6600}};
  for (const auto& row : table) {
    EXPECT_EQ(row.Time, history.TimeOf(row.Step)) << row.Step;
    EXPECT_EQ(row.Step, history.StepAt(row.Time)) << row.Step;
  }
  EXPECT_EQ(0u, history.StepAt(-5));
  EXPECT_EQ(1u, history.StepAt(500));    // the nearest
  EXPECT_EQ(11u, history.StepAt(6070));  // in the shorter steps
  EXPECT_EQ(20u, history.StepAt(1e9L));  // no further than the end
  EXPECT_EQ(session_.Run().Time(), history.TimeOf(20));
}

// The 254 bodies of the example cluster, run far in a small budget: the history stays within
// it all the way, and the steps gone to, kept far apart, are a straight run's bits.
TEST(ClusterHistory, StaysWithinItsBudgetAndEveryStepIsWithinReach) {
  SetFloatingPointEnvironment();
  const InitialData data = ReadInitialData(SFERION_EXAMPLES "/cluster-254.nb");
  ASSERT_EQ(254u, data.Bodies.size());
  constexpr std::size_t Budget = 1 << 20;
  constexpr unsigned long long Steps = 1500;
  constexpr float Dt = 6 * 40;
  TSession session;
  session.SetSampleInterval(std::nullopt);
  session.SetHistoryBudget(Budget);
  session.Commit(data.Bodies);
  session.SetPrecision(TPrecision::Extended);
  std::map<unsigned long long, TKept> kept;
  std::size_t most = 0;
  for (unsigned long long step = 0; step < Steps;) {
    session.Advance(Dt, 5);
    step = session.Run().Steps();
    most = std::max(most, session.History().Bytes());
    if (step % 125 == 0 || step == 905) kept[step] = KeepOf(session);
  }
  EXPECT_LE(most, Budget);
  EXPECT_GE(session.History().Spacing(), 16u);
  const std::vector<unsigned long long> checkpoints = session.History().CheckpointSteps();
  EXPECT_GE(checkpoints.size(), 8u);
  // Evenly thinned: the whole run at a coarser spacing.
  for (std::size_t k = 1; k < checkpoints.size(); ++k)
    EXPECT_LE(checkpoints[k] - checkpoints[k - 1], 2 * session.History().Spacing());
  for (const auto& [step, state] : kept) {
    session.GoToStep(step);
    EXPECT_TRUE(Same(state, session)) << "step " << step;
  }
  // Every step, the one before each checkpoint and after it, is reached.
  for (const unsigned long long checkpoint : checkpoints)
    for (const unsigned long long step : {checkpoint == 0 ? 0 : checkpoint - 1, checkpoint + 1}) {
      session.GoToStep(step);
      EXPECT_EQ(step, session.Run().Steps());
    }
}

// What the history counts is what its checkpoints hold on the heap, whatever the run keeps
// besides the records: the drift watch's shadow (as large again as the records and more), the
// extended state, neither. Measured by the allocator, over checkpoints enough that what it
// holds apart from them does not count.
TEST(ClusterHistory, CountsWhatItsCheckpointsHold) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator keeps books of its own, which the C library's figures do not show";
#endif
  SetFloatingPointEnvironment();
  const InitialData data = ReadInitialData(SFERION_EXAMPLES "/cluster-254.nb");
  const struct {
    const char* Name;
    bool Watched;
    TPrecision Precision;
  } cases[] = {
      {"drift watched", true, TPrecision::Single},
      {"single", false, TPrecision::Single},
      {"extended", true, TPrecision::Extended},
  };
  std::map<std::string, double> perCheckpoint;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSession session;
    session.SetSampleInterval(std::nullopt);
    session.SetDriftWatched(c.Watched);
    session.Commit(data.Bodies);
    session.SetPrecision(c.Precision);
    session.Advance(StepLength(100), 1);  // the shadow and the extended state made once
    const std::size_t countedBefore = session.History().Bytes(),
                      checkpointsBefore = session.History().CheckpointSteps().size();
    const std::size_t heldBefore = mallinfo2().uordblks;
    for (int k = 0; k < 200; ++k) session.Advance(StepLength(100), 1);
    const std::size_t held = mallinfo2().uordblks - heldBefore;
    const std::size_t counted = session.History().Bytes() - countedBefore;
    const std::size_t checkpoints = session.History().CheckpointSteps().size() - checkpointsBefore;
    ASSERT_EQ(checkpoints, 200u);
    EXPECT_GE(double(counted), 0.95 * double(held)) << counted << " counted, " << held << " held";
    EXPECT_LE(double(counted), 1.25 * double(held)) << counted << " counted, " << held << " held";
    perCheckpoint[c.Name] = double(held) / double(checkpoints);
  }
  // The shadow's state is the records' places and speeds in extended precision: 96 bytes a body.
  EXPECT_GT(perCheckpoint["drift watched"] - perCheckpoint["single"], 254 * 90);
}

}  // namespace
