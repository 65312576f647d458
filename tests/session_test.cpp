#include "session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/body_table.h"
#include "data/initial_data_file.h"
#include "data/load_save.h"
#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "model/fp_environment.h"
#include "tests/session_state.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    session_.SetSampleInterval(std::nullopt);  // no clock: samples only where asked
  }
  TSession session_;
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
  EXPECT_TRUE(SameBits(plain, session_.Bodies()));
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
  EXPECT_TRUE(SameBits(start, session_.Bodies()));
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

// The window stands at the last state whose values are numbers; a table of every step steps
// on. Either method.
TEST_F(SessionTest, AtAMeetingTheRunStandsOrStepsOn) {
  const TAstrels start{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
  for (const TMethod method : {TMethod::Design, TMethod::Radau})
    for (const TAtMeeting atMeeting : {TAtMeeting::Stand, TAtMeeting::StepOn}) {
      SCOPED_TRACE(MethodName(method));
      session_.SetMethod(method);
      session_.SetAtMeeting(atMeeting);
      session_.Commit(start);
      EXPECT_TRUE(session_.Advance(60, 5).Met);
      ASSERT_TRUE(session_.Run().Meeting().has_value());
      EXPECT_EQ(1u, session_.Run().Meeting()->Step);
      const bool stands = atMeeting == TAtMeeting::Stand;
      EXPECT_EQ(stands, SameBits(start, session_.Bodies()));
      EXPECT_EQ(stands, AllFinite(session_.Bodies()[1]));
      EXPECT_EQ(stands ? 0u : 1u, session_.Run().Steps());
      EXPECT_FALSE(session_.CanGo());
    }
}

// The shown bodies are relative to the frame, follow every step, and the trails restart with
// a new frame.
TEST_F(SessionTest, ShownBodiesFollowTheFrame) {
  session_.Commit({MakeBody(1, {10, 0, 0}, {1, 0, 0}), MakeBody(1, {0, 20, 0})});
  EXPECT_EQ(&session_.Bodies(), &session_.Shown());
  session_.SetTrailsOn(true);
  session_.Advance(1, 1);
  session_.SetFrame(TFrame{TFrame::Body, 0});
  EXPECT_EQ(0u, session_.Trails().Bodies());
  EXPECT_EQ(0.0f, session_.Shown()[0].P.X);
  EXPECT_EQ(-session_.Bodies()[0].P.X, session_.Shown()[1].P.X);
  session_.Advance(1, 1);
  EXPECT_EQ(0.0f, session_.Shown()[0].P.X);
  EXPECT_EQ(-session_.Bodies()[0].P.X, session_.Shown()[1].P.X);
  EXPECT_EQ(session_.Bodies()[1].P.Y, session_.Shown()[1].P.Y);
}

// The picked body stays picked while the set has it: through Home, and through a commit
// that keeps a body of its index and name.
TEST_F(SessionTest, ThePickedBodyStaysWhileTheSetHasIt) {
  auto named = [](TAstrels bodies, std::vector<const char*> names) {
    for (std::size_t k = 0; k < bodies.size(); ++k) bodies[k].Name = EncodeName(names[k]);
    return bodies;
  };
  const TAstrels three = named(
      {MakeBody(1e24f, {0, 0, 0}), MakeBody(1, {1e8f, 0, 0}, {0, 100, 0}), MakeBody(1, {0, 2e8f, 0})}, {"А", "Б", "В"});
  struct Case {
    const char* what;
    TAstrels next;
    bool kept;
  };
  const Case cases[] = {
      {"the same set again", three, true},
      {"the set moved on, names kept", named({three[0], three[2], three[2]}, {"А", "Б", "Г"}), true},
      {"another body in its row", named(three, {"А", "Д", "В"}), false},
      {"fewer bodies than its row", TAstrels{three[0]}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.Commit(three);
    session_.Select(1);
    session_.Advance(1, 3);
    session_.Home();
    EXPECT_EQ(session_.Selected(), 1u);
    session_.Commit(c.next);
    EXPECT_EQ(session_.Selected(), c.kept ? std::optional<std::size_t>(1) : std::nullopt);
    EXPECT_EQ(session_.SelectedDetails().has_value(), c.kept);
  }
  session_.Select(3);
  EXPECT_FALSE(session_.Selected());  // no such body
  session_.Select(std::nullopt);
  EXPECT_FALSE(session_.SelectedDetails());
}

// A picked body's details are measured in the view's frame: in its own it stands still at the
// origin, while its primary and its orbit about it do not depend on the frame.
TEST_F(SessionTest, ThePickedBodysDetailsAreInTheViewsFrame) {
  session_.Commit({MakeBody(1e24f, {0, 0, 0}, {0, -1, 0}), MakeBody(1, {1e8f, 0, 0}, {0, 100, 0})});
  session_.Select(1);
  const TBodyDetails world = *session_.SelectedDetails();
  EXPECT_EQ(world.InFrame.Position.X, 1e8L);
  EXPECT_EQ(world.InFrame.Velocity.Y, 100);
  session_.SetFrame(TFrame{TFrame::Body, 1});
  const TBodyDetails own = *session_.SelectedDetails();
  EXPECT_EQ(Magnitude(own.InFrame.Position), 0);
  EXPECT_EQ(Magnitude(own.InFrame.Velocity), 0);
  session_.SetFrame(TFrame{TFrame::Body, 0});
  const TBodyDetails central = *session_.SelectedDetails();
  EXPECT_EQ(central.InFrame.Velocity.Y, 101);
  EXPECT_EQ(central.Primary, world.Primary);
  EXPECT_EQ(central.Orbit.Elements.SemiMajorAxis, world.Orbit.Elements.SemiMajorAxis);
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
  const long double exact = RelativeEnergyChange(session_.Run().AtCommit(), Measure(session_.Bodies(), state));
  EXPECT_EQ(exact, RelativeEnergyChange(session_.Run().AtCommit(), now));
  EXPECT_EQ(static_cast<double>(std::fabs(exact)), session_.Series().Samples().back().EnergyError);
  // The records' singles are a poorer measure of the same run.
  EXPECT_LT(std::fabs(exact) * 1000,
            std::fabs(RelativeEnergyChange(session_.Run().AtCommit(), Measure(session_.Bodies()))));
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
    EXPECT_EQ(RelativeEnergyChange(session_.Run().AtCommit(), Measure(session_.Bodies(), session_.Run().Phases())),
              change);
    ASSERT_FALSE(session_.Series().Samples().empty());
    EXPECT_EQ(session_.Run().Steps(), session_.Series().Samples().back().Step);
    if (c.newStep) {
      EXPECT_EQ(static_cast<double>(std::fabs(change)), session_.Series().Samples().back().EnergyError);
    }
    EXPECT_FALSE(session_.SampleNow().Sampled) << "a step sampled already";
  }
}

// Whatever a set comes from (a file, the table's rows, a set made in the program) and
// whatever ran before, a commit ends in one state: the set's bodies and names, the observer it
// brings, a run at its start with one sample, no trails, and the same steps after it.
TEST_F(SessionTest, ACommitFromEverySourceEndsInOneState) {
  TAstrels set = RandomCluster(5, 3);
  const std::vector<std::string> names = {"Солнце", "Луна", "Марс", "Веста", "Церера"};
  for (std::size_t k = 0; k < set.size(); ++k) set[k].Name = EncodeName(names[k]);
  set[2].Color = 0x00FF8000;
  const TObserver observer{1e11f, -2e11f, 3e12f, 40, 10, -20};
  const TemporaryFolder folder("session-commit");
  WriteInitialData(folder / "set.nb", observer, set);
  std::vector<TableRow> rows;
  std::vector<TColor> colors;
  for (const TAstrel& body : set) {
    rows.push_back(FilledRow(body, ","));
    colors.push_back(body.Color);
  }

  struct Source {
    const char* what;
    std::function<void(TSession&)> commit;
  };
  const Source sources[] = {
      {"a file, with its observer",
       [&](TSession& session) {
         const InitialData data = LoadInitialData(folder / "set.nb");
         session.Commit(data.Observer, data.Bodies);
       }},
      {"the table's rows, the observer as it stands",
       [&](TSession& session) {
         session.SetObserver(observer);
         session.Commit(BodiesFromRows(rows, colors, ","));
       }},
      {"a set made in the program", [&](TSession& session) { session.Commit(observer, set); }},
  };
  for (const Source& source : sources)
    for (const bool ranBefore : {false, true}) {
      SCOPED_TRACE(std::string(source.what) + (ranBefore ? ", after another run" : ""));
      TSession session;
      session.SetSampleInterval(std::nullopt);
      if (ranBefore) {
        session.Commit(RandomCluster(3, 9));
        session.SetTrailsOn(true);
        session.SetSlider(7);
        session.Advance(600, 4, TSampling::Now);
      }
      source.commit(session);
      EXPECT_TRUE(SameBits(set, session.Bodies()));
      EXPECT_TRUE(SameBits(set, session.Committed()));
      EXPECT_EQ(0, std::memcmp(&observer, &session.Observer(), sizeof observer));
      EXPECT_EQ(names, session.Names());
      EXPECT_EQ(0u, session.Run().Steps());
      EXPECT_FALSE(session.Run().Meeting().has_value());
      ASSERT_EQ(1u, session.Series().Samples().size());
      std::vector<T3DPoint> points;
      EXPECT_EQ(0u, session.Trails().PointsOf(0, points));
      EXPECT_TRUE(session.StepChoosable());
      session.Advance(600, 3);
      TAstrels plain = set;
      for (int k = 0; k < 3; ++k) AdvanceBodies(plain, 600);
      EXPECT_TRUE(SameBits(plain, session.Bodies()));
    }
}

// Moving the slider runs the run, or stops it at zero; Space pauses and resumes a run that
// can go; → steps only while paused; a run whose bodies met stands until Home.
TEST_F(SessionTest, PauseResumeAndWhetherTheRunCanGo) {
  EXPECT_FALSE(session_.CanGo()) << "no step length, no bodies";
  session_.PauseOrResume();
  EXPECT_FALSE(session_.Running()) << "a run that cannot go stays paused";
  EXPECT_FALSE(session_.StepChoosable());

  session_.Commit({MakeBody(1e20f, {1e9f, 0, 0})});
  EXPECT_FALSE(session_.StepChoosable()) << "one body has no motion to step";
  const TAstrels pair = {MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {-1e9f, 0, 0})};
  session_.Commit(pair);
  EXPECT_TRUE(session_.StepChoosable());
  EXPECT_FALSE(session_.CanGo()) << "no step length yet";
  EXPECT_EQ(0, session_.StepOnce().Steps);

  session_.SetSlider(3);
  EXPECT_EQ(18.0f, session_.StepLength());
  EXPECT_TRUE(session_.CanGo());
  EXPECT_TRUE(session_.Running()) << "moving the slider runs the run";
  session_.ChangeSpeed(+1);
  EXPECT_EQ(2, session_.Go().Steps);
  EXPECT_EQ(0, session_.StepOnce().Steps) << "a running run takes no single steps";

  session_.PauseOrResume();
  EXPECT_FALSE(session_.Running());
  EXPECT_EQ(0, session_.Go().Steps) << "a paused run takes no passes";
  const TChange single = session_.StepOnce();
  EXPECT_EQ(1, single.Steps);
  EXPECT_TRUE(single.Sampled) << "a single step is sampled at once";
  EXPECT_EQ(3u, session_.Run().Steps());
  session_.PauseOrResume();
  EXPECT_TRUE(session_.Running());
  session_.Pause();
  EXPECT_FALSE(session_.Running());

  session_.SetSlider(0);
  EXPECT_FALSE(session_.Running()) << "the slider at zero stops the run";
  EXPECT_FALSE(session_.CanGo());
  session_.PauseOrResume();
  EXPECT_FALSE(session_.Running());

  session_.Commit({MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})});
  session_.SetSlider(10);
  EXPECT_TRUE(session_.Go().Met);
  EXPECT_FALSE(session_.CanGo()) << "bodies met";
  EXPECT_TRUE(session_.Running());
  EXPECT_FALSE(session_.Moving()) << "running, but standing at the meeting";
  EXPECT_EQ(0, session_.Go().Steps);
  session_.PauseOrResume();
  EXPECT_FALSE(session_.Running());
  session_.PauseOrResume();
  EXPECT_FALSE(session_.Running()) << "a run that met cannot be resumed";
  EXPECT_EQ(0, session_.StepOnce().Steps);
  session_.Home();
  EXPECT_TRUE(session_.CanGo());
  EXPECT_EQ(1, session_.StepOnce().Steps);
  EXPECT_EQ(5u, session_.StepsTaken()) << "every step of every run";
}

// With the Radau method a pass works for the session's budget at most: with none, each pass
// takes one step of the method, so that it holds its caller no longer whatever the speed,
// and lands only on whole steps of dt, each where Advance lands from the last landing. A
// pass that has not landed changes nothing one can see; a pause keeps the advance under
// way, and the pass after the pause goes on with it.
TEST_F(SessionTest, APassOfTheMethodIsBoundedAndLandsWhereAdvanceLands) {
  const TAstrels orbit = {MakeBody(2e30f, {0, 0, 0}), MakeBody(6e24f, {1.5e11f, 0, 0}, {0, 29780, 0}),
                          MakeBody(7e22f, {1.5e11f + 3.84e8f, 0, 0}, {0, 29780 + 1022, 0})};
  session_.Commit(orbit);
  session_.SetMethod(TMethod::Radau);
  session_.SetPassBudget(std::chrono::nanoseconds(0));
  session_.SetSlider(100);
  for (int k = 0; k < 6; ++k) session_.ChangeSpeed(+1);
  ASSERT_EQ(100, session_.StepsPerRepaint());
  TSession replay;
  replay.Commit(orbit);
  replay.SetMethod(TMethod::Radau);
  int passes = 0, landings = 0;
  bool paused = false;
  while (landings < 20) {
    const unsigned long long internal = session_.Run().InternalSteps();
    const TChange change = session_.Go();
    ++passes;
    EXPECT_LE(session_.Run().InternalSteps(), internal + 1);
    if (change.Steps == 0) {
      EXPECT_TRUE(session_.Run().Underway());
      EXPECT_FALSE(change.Sampled);
      EXPECT_TRUE(SameBits(replay.Bodies(), session_.Bodies()));
      EXPECT_EQ(replay.Run().Steps(), session_.Run().Steps());
      if (!paused) {
        session_.Pause();
        EXPECT_EQ(0, session_.Go().Steps);
        EXPECT_TRUE(session_.Run().Underway());
        session_.PauseOrResume();
        paused = true;
      }
      continue;
    }
    ++landings;
    EXPECT_LT(change.Steps, 100);
    replay.Advance(600, change.Steps);
    ASSERT_TRUE(SameBits(replay.Bodies(), session_.Bodies())) << "landing " << landings;
    EXPECT_EQ(replay.Run().Time(), session_.Run().Time());
    EXPECT_EQ(replay.Run().InternalSteps(), session_.Run().InternalSteps());
  }
  EXPECT_GE(passes, 2 * landings);
  // The design's step is quick: its passes take the speed's steps whatever the budget.
  session_.SetMethod(TMethod::Design);
  EXPECT_EQ(100, session_.Go().Steps);
}

// The rate is the run's steps between two measures over the wall time between them; a run
// started afresh counts afresh.
TEST_F(SessionTest, TheRateCountsTheStepsBetweenMeasures) {
  session_.Commit(RandomCluster(3, 2));
  session_.MeasureRate();
  session_.Advance(60, 20);
  session_.MeasureRate();
  EXPECT_GT(session_.StepsPerSecond(), 0);
  session_.MeasureRate();
  EXPECT_EQ(0, session_.StepsPerSecond()) << "no step since the last measure";
  session_.Advance(60, 5);
  session_.Home();
  session_.MeasureRate();
  EXPECT_EQ(0, session_.StepsPerSecond()) << "Home's run has taken no step";
  EXPECT_EQ(0, session_.InternalStepsPerSecond()) << "the design's step takes none of the method's";

  // The method's own steps are counted alike.
  session_.SetMethod(TMethod::Radau);
  session_.Advance(60, 20);
  session_.MeasureRate();
  EXPECT_GT(session_.InternalStepsPerSecond(), 0);
  session_.MeasureRate();
  EXPECT_EQ(0, session_.InternalStepsPerSecond()) << "no step since the last measure";
  session_.Advance(60, 5);
  session_.Home();
  session_.MeasureRate();
  EXPECT_EQ(0, session_.InternalStepsPerSecond()) << "Home's run has taken no step";
}

// A moon 10 000 km from its planet, the pair 10¹¹ m from their sun: each step rounds the
// moon's place to a grid of 8 km, most of a part in 10³ of its distance to the planet.
TAstrels FarMoon() {
  return {NamedBody("Солнце", 0xFFFFFF, 2e30f, {0, 0, 0}),
          NamedBody("Планета", 0xFFFFFF, 6e24f, {1e11f, 0, 0}, {0, 3e4f, 0}),
          NamedBody("Луна", 0xFFFFFF, 7e22f, {1e11f + 1e7f, 0, 0}, {0, 3e4f + 6300, 0})};
}

// The watch's lines: in single precision with the design's step and the drift watched, the
// bodies the roundings have moved far for their orbits, each with its drift, which is the
// distance of its place from that of the same steps in extended precision; none in extended
// precision, with the method or with the watch off, and nothing computed for them then.
TEST_F(SessionTest, TheAlertLinesFollowThePrecisionTheMethodTheWatchAndTheMeeting) {
  TReadoutWords words;
  words.Drift = "drift: %1 (%2)";
  words.Drifted = "<%1> %2";
  words.ExtendedPrecision = "extended";
  words.Met = "%1 met %2 at %3";
  const TAstrels start = FarMoon();
  EXPECT_FALSE(session_.DriftWatched()) << "off until asked";
  session_.SetDriftWatched(true);
  session_.Commit(start);
  session_.SetSlider(1);
  EXPECT_TRUE(session_.Alerts(words, PlainNumbers).empty()) << "no step, no drift";
  session_.Advance(6, 20);
  TAstrels plain = start;
  TPhases extended = PhasesOf(start);
  for (int k = 0; k < 20; ++k) {
    AdvanceBodies(plain, 6);
    AdvanceExtended(extended, start, 6);
  }
  EXPECT_TRUE(SameBits(plain, session_.Bodies())) << "the watch leaves the steps as they are";
  const TAstrel& moon = session_.Bodies()[2];
  const long double drift = std::hypot(moon.P.X - extended[2].P[0], moon.P.Y - extended[2].P[1]);
  ASSERT_GT(drift, 1e-4L * 1e7L) << "the moon has drifted past a part in 10⁴ of its distance";
  std::vector<TAlert> alerts = session_.Alerts(words, PlainNumbers);
  ASSERT_EQ(1u, alerts.size());
  EXPECT_EQ("drift: <Луна> " + FormatLength(drift, PlainNumbers) + " (extended)", alerts[0].Text);

  session_.SetPrecision(TPrecision::Extended);
  EXPECT_TRUE(session_.Alerts(words, PlainNumbers).empty());
  session_.SetPrecision(TPrecision::Single);
  session_.Advance(6, 20);
  EXPECT_FALSE(session_.Alerts(words, PlainNumbers).empty())
      << "the shadow restarted with the records, which drift anew";
  // The Gauss–Radau method keeps its own state in extended precision, whatever the design's.
  session_.SetMethod(TMethod::Radau);
  EXPECT_TRUE(session_.Alerts(words, PlainNumbers).empty());
  session_.SetMethod(TMethod::Design);
  session_.Home();
  session_.SetDriftWatched(false);
  session_.Advance(6, 20);
  EXPECT_TRUE(session_.Alerts(words, PlainNumbers).empty());
  EXPECT_FALSE(session_.Run().Shadow().Kept()) << "off, nothing is computed";
  EXPECT_TRUE(SameBits(plain, session_.Bodies()));

  EXPECT_EQ("", session_.MeetingLine(words, PlainNumbers));
  TAstrels meeting = {MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
  meeting[1].Name = EncodeName("А");
  meeting[2].Name = EncodeName("Б");
  session_.Commit(meeting);
  session_.Advance(60, 5);
  EXPECT_EQ("А met Б at 1", session_.MeetingLine(words, PlainNumbers));
}

}  // namespace

// A detour through the run, put back with what was kept before it, leaves the session as a
// twin that never took it: now, and after both go on alike, in either precision and method.
TEST_F(SessionTest, ARestoredSessionGoesOnAsIfTheDetourNeverWas) {
  for (const auto& [precision, method] :
       {std::pair{TPrecision::Single, TMethod::Design}, std::pair{TPrecision::Extended, TMethod::Design},
        std::pair{TPrecision::Extended, TMethod::Radau}}) {
    SCOPED_TRACE(int(method) * 2 + int(precision));
    TSession session, twin;
    for (TSession* each : {&session, &twin}) each->SetSampleInterval(std::nullopt);
    auto start = [&](TSession& run) {
      run.SetPrecision(precision);
      run.SetMethod(method);
      run.Commit(RandomCluster(5, 7));
      run.SetTrailsOn(true);
      run.SetTrailLength(50);
      run.SetFrame(TFrame{TFrame::Body, 1});
      run.Select(2);
      run.SetSlider(40);
      run.ChangeSpeed(+1);
      run.SetObserver(TObserver{1e9f, 2e9f, 3e10f, 30, 10, 20});
      for (int k = 0; k < 7; ++k) run.Advance(run.StepLength(), 3, TSampling::Now);
      run.Look();
    };
    start(session);
    start(twin);
    ASSERT_EQ(StateOf(twin), StateOf(session));

    const TSession::TKept kept = session.Keep();
    for (int k = 0; k < 60; ++k) session.Advance(session.StepLength(), 5, TSampling::Now);
    session.Look();
    session.SetFrame(TFrame{TFrame::CentreOfMass, 0});
    session.SetObserver(TObserver{});
    session.Select(std::nullopt);
    session.SetSlider(0);
    session.ChangeSpeed(+1);
    session.SetTrailLength(1000);
    ASSERT_NE(StateOf(twin), StateOf(session));

    session.Restore(kept);
    EXPECT_EQ(StateOf(twin), StateOf(session));
    EXPECT_EQ(twin.Shown().size(), session.Shown().size());
    EXPECT_TRUE(SameBits(twin.Shown(), session.Shown()));  // in the frame of the body kept
    for (TSession* each : {&session, &twin}) {
      for (int k = 0; k < 5; ++k) each->Advance(each->StepLength(), 4, TSampling::Now);
      each->SetPair(0, 3);
      each->Advance(each->StepLength(), 2, TSampling::Now);
    }
    EXPECT_EQ(StateOf(twin), StateOf(session));
    // The energy the watch judges against is the same, and so are its alerts.
    EXPECT_EQ(twin.Look().Total(), session.Look().Total());
    EXPECT_EQ(twin.Watch().Energy().Level, session.Watch().Energy().Level);
    // The history holds what the twin's does: the detour's steps were never recorded.
    EXPECT_EQ(twin.History().End(), session.History().End());
    EXPECT_EQ(twin.History().CheckpointSteps(), session.History().CheckpointSteps());
  }
}

// A detour from an earlier step of the history leaves the steps recorded after it in reach.
TEST_F(SessionTest, ADetourFromAnEarlierStepKeepsTheHistoryAfterIt) {
  TSession session;
  session.SetSampleInterval(std::nullopt);
  session.Commit(RandomCluster(5, 7));
  session.SetSlider(40);
  for (int k = 0; k < 30; ++k) session.Advance(session.StepLength(), 1, TSampling::Now);
  const TAstrels atEnd = session.Bodies();
  session.GoToStep(10);
  ASSERT_TRUE(session.Browsing());
  const TAstrels atTen = session.Bodies();

  const TSession::TKept kept = session.Keep();
  for (int k = 0; k < 50; ++k) session.Advance(session.StepLength(), 1, TSampling::Now);
  session.Restore(kept);

  EXPECT_TRUE(session.Browsing());
  EXPECT_EQ(10u, session.Run().Steps());
  EXPECT_TRUE(SameBits(atTen, session.Bodies()));
  EXPECT_EQ(30u, session.History().End());
  session.GoToStep(30);
  EXPECT_TRUE(SameBits(atEnd, session.Bodies()));
}
