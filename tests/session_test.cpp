#include "session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "model/fp_environment.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    session_.SetSampleInterval(std::nullopt);  // no clock: samples only where asked
  }
  TAstrels bodies_;
  TSession session_{bodies_};
};

// The session steps the owner's bodies, plain step for plain step, at the chosen speed.
TEST_F(SessionTest, AdvancesTheOwnersBodiesAsPlainSteps) {
  const TAstrels start = RandomCluster(9, 4);
  session_.Commit(start);
  for (int k = 0; k < 3; ++k) session_.ChangeSpeed(+1);
  ASSERT_EQ(10, session_.StepsPerRepaint());
  TChange change = session_.Advance(600);
  EXPECT_EQ(10, change.Steps);
  change = session_.Advance(600, 3);
  EXPECT_EQ(3, change.Steps);
  EXPECT_FALSE(change.Met);
  EXPECT_FALSE(change.Sampled);
  TAstrels plain = start;
  for (int k = 0; k < 13; ++k) AdvanceBodies(plain, 600);
  EXPECT_TRUE(SameBits(plain, bodies_));
  EXPECT_EQ(13u, session_.Run().Steps());
}

// Home gives back the committed set bit for bit, with the series at its first sample and the
// trails empty; the names stay those of the commit.
TEST_F(SessionTest, HomeStartsTheRunSeriesAndTrailsAfresh) {
  TAstrels start = RandomCluster(4, 2);
  start[2].Name = EncodeName("Луна");
  session_.Commit(start);
  session_.SetTrailsOn(true);
  for (int k = 0; k < 5; ++k) session_.Advance(60, 2, TSampling::Now);
  EXPECT_EQ(6u, session_.Series().Samples().size());
  std::vector<T3DPoint> points;
  EXPECT_EQ(5u, session_.Trails().PointsOf(0, points));

  const TChange change = session_.Home();
  EXPECT_TRUE(change.Started);
  EXPECT_TRUE(SameBits(start, bodies_));
  EXPECT_EQ(0u, session_.Run().Steps());
  ASSERT_EQ(1u, session_.Series().Samples().size());
  EXPECT_EQ(0u, session_.Series().Samples()[0].Step);
  EXPECT_EQ(0u, session_.Trails().PointsOf(0, points));
  ASSERT_EQ(4u, session_.Names().size());
  EXPECT_EQ("Луна", session_.Names()[2]);
}

// A sample is taken when asked for, when one is due by the clock, and always at a meeting.
TEST_F(SessionTest, SamplesWhenAskedWhenDueAndAtAMeeting) {
  session_.Commit(RandomCluster(3, 1));
  EXPECT_FALSE(session_.Advance(60, 1).Sampled);
  EXPECT_TRUE(session_.Advance(60, 1, TSampling::Now).Sampled);
  session_.SetSampleInterval(std::chrono::milliseconds(0));
  EXPECT_TRUE(session_.Advance(60, 1).Sampled);

  session_.SetSampleInterval(std::nullopt);
  session_.Commit({MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})});
  const TChange met = session_.Advance(60, 5);
  EXPECT_EQ(1, met.Steps);
  EXPECT_TRUE(met.Met);
  // Offered although no sample was due: the values that are no numbers end the plot.
  EXPECT_TRUE(session_.Series().Stopped());
  EXPECT_FALSE(session_.Advance(60, 1).Met) << "a meeting is reported once";
}

// The window stands at the last state whose values are numbers; a table of every step steps on.
TEST_F(SessionTest, AtAMeetingTheRunStandsOrStepsOn) {
  const TAstrels start{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
  for (const TAtMeeting atMeeting : {TAtMeeting::Stand, TAtMeeting::StepOn}) {
    session_.SetAtMeeting(atMeeting);
    session_.Commit(start);
    EXPECT_TRUE(session_.Advance(60, 5).Met);
    ASSERT_TRUE(session_.Run().Meeting().has_value());
    EXPECT_EQ(1u, session_.Run().Meeting()->Step);
    const bool stands = atMeeting == TAtMeeting::Stand;
    EXPECT_EQ(stands, SameBits(start, bodies_));
    EXPECT_EQ(stands, AllFinite(bodies_[1]));
    EXPECT_EQ(stands ? 0u : 1u, session_.Run().Steps());
  }
}

// The shown bodies are relative to the frame, follow every step, and the trails restart with
// a new frame.
TEST_F(SessionTest, ShownBodiesFollowTheFrame) {
  session_.Commit({MakeBody(1, {10, 0, 0}, {1, 0, 0}), MakeBody(1, {0, 20, 0})});
  EXPECT_EQ(&bodies_, &session_.Shown());
  session_.SetTrailsOn(true);
  session_.Advance(1, 1);
  session_.SetFrame(TFrame{TFrame::Body, 0});
  EXPECT_EQ(0u, session_.Trails().Bodies());
  EXPECT_EQ(0.0f, session_.Shown()[0].P.X);
  EXPECT_EQ(-bodies_[0].P.X, session_.Shown()[1].P.X);
  session_.Advance(1, 1);
  EXPECT_EQ(0.0f, session_.Shown()[0].P.X);
  EXPECT_EQ(-bodies_[0].P.X, session_.Shown()[1].P.X);
  EXPECT_EQ(bodies_[1].P.Y, session_.Shown()[1].P.Y);
}

// Faster and slower walk the speeds and stop at their ends.
TEST_F(SessionTest, SpeedsStopAtTheirEnds) {
  session_.ChangeSpeed(-1);
  EXPECT_EQ(1, session_.StepsPerRepaint());
  for (int k = 0; k < 10; ++k) session_.ChangeSpeed(+1);
  EXPECT_EQ(100, session_.StepsPerRepaint());
  session_.ChangeSpeed(-1);
  EXPECT_EQ(50, session_.StepsPerRepaint());
}

// In extended precision the plots and the watch measure the extended state, not its singles:
// a far planet that single precision freezes keeps its energy there to the last digits.
TEST_F(SessionTest, TheExtendedStateIsWhatIsMeasured) {
  const TAstrels start = {MakeBody(2e30f, {0, 0, 0}), MakeBody(1e26f, {3.2e12f, 3.2e12f, 0}, {-3840, 3840, 0})};
  session_.Commit(start);
  session_.SetPrecision(TPrecision::Extended);
  session_.Advance(6, 2000, TSampling::Now);
  const TPhases* state = session_.Run().Phases();
  ASSERT_NE(nullptr, state);
  const Conservation now = session_.Look();
  const long double exact = RelativeEnergyChange(session_.Run().AtCommit(), Measure(bodies_, state));
  EXPECT_EQ(exact, RelativeEnergyChange(session_.Run().AtCommit(), now));
  EXPECT_EQ(static_cast<double>(std::fabs(exact)), session_.Series().Samples().back().EnergyError);
  // The records' singles are a poorer measure of the same run.
  EXPECT_LT(std::fabs(exact) * 1000, std::fabs(RelativeEnergyChange(session_.Run().AtCommit(), Measure(bodies_))));
  EXPECT_EQ(TAlarm::Calm, session_.Watch().Energy().Level);
}

// The readout's look and a sample of the same state measure it once between them; a step,
// Home and a change of the state's precision each bring a state to measure anew.
TEST_F(SessionTest, TheReadoutAndTheSeriesShareOneMeasure) {
  session_.Commit(RandomCluster(20, 5));
  const unsigned long long committed = session_.Measures();
  session_.Look();
  EXPECT_EQ(committed, session_.Measures()) << "the committed set, measured for the series' start";

  struct Case {
    const char* what;
    std::function<void(TSession&)> change;
    bool newStep;  // a state the series has no sample of yet
  };
  const Case cases[] = {
      {"a step", [](TSession& session) { session.Advance(600, 1); }, true},
      {"Home", [](TSession& session) { session.Home(); }, false},
      {"a step in extended precision",
       [](TSession& session) {
         session.SetPrecision(TPrecision::Extended);
         session.Advance(600, 1);
       },
       true},
      {"back to single precision", [](TSession& session) { session.SetPrecision(TPrecision::Single); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const unsigned long long before = session_.Measures();
    c.change(session_);
    const Conservation now = session_.Look();
    EXPECT_EQ(before + 1, session_.Measures());
    EXPECT_EQ(c.newStep, session_.SampleNow().Sampled);
    session_.Look();
    EXPECT_EQ(before + 1, session_.Measures());
    // What the readout shows is the state's own measure, and so is the sample taken of it.
    const long double change = RelativeEnergyChange(session_.Run().AtCommit(), now);
    EXPECT_EQ(RelativeEnergyChange(session_.Run().AtCommit(), Measure(bodies_, session_.Run().Phases())), change);
    ASSERT_FALSE(session_.Series().Samples().empty());
    EXPECT_EQ(session_.Run().Steps(), session_.Series().Samples().back().Step);
    if (c.newStep) {
      EXPECT_EQ(static_cast<double>(std::fabs(change)), session_.Series().Samples().back().EnergyError);
    }
    EXPECT_FALSE(session_.SampleNow().Sampled) << "a step sampled already";
  }
}

}  // namespace
