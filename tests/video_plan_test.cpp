#include "data/video_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sferion;

namespace {

constexpr long double Day = 86400, Year = 365.25L * Day;

}  // namespace

// The frames are the film's seconds times its rate, the steps between two frames the span a
// frame stands for in whole steps of the slider's Δt, each rounded and at least one.
TEST(VideoPlan, FramesAndStepsFollowTheSpanTheRateAndTheStep) {
  const struct {
    long double span;
    int rate;
    long double perSecond;
    float dt;
    long long frames, stepsPerFrame;
  } cases[] = {
      {Year, 30, Year / 10, 3600, 300, 29},     // 105.2 h a frame, to the nearest hour
      {30 * Day, 25, 3 * Day, 600, 250, 17},    // 2.88 h a frame: 17.28 steps of 10 min
      {10, 30, 1, 0.5f, 300, 1},                // 1/30 s a frame: less than a step, so one
      {100, 12, 100, 1, 12, 8},                 // 8.33 steps
      {100, 12, 100, 2, 12, 4},                 // 4.17
      {1, 30, 1000, 1, 1, 1},                   // 0.03 frames: the one frame of the run now
      {1, 1, 1, 1, 1, 1},                       // the least of everything
      {Year, 30, Year / 3600, 1, 108000, 292},  // the most frames
      {2.5L, 2, 1, 0.25f, 5, 2},                // 5 frames, half a second each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames));
    const auto planned = PlanVideo({c.span, c.rate, c.perSecond, c.dt});
    ASSERT_TRUE(std::holds_alternative<TVideoPlan>(planned));
    const TVideoPlan& plan = std::get<TVideoPlan>(planned);
    EXPECT_EQ(c.frames, plan.Frames);
    EXPECT_EQ(c.stepsPerFrame, plan.StepsPerFrame);
    EXPECT_EQ((c.frames - 1) * c.stepsPerFrame, plan.Steps());
  }
}

TEST(VideoPlan, WhatCannotBeFilmedSaysWhy) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    TVideoRequest request;
    TVideoFault fault;
  } cases[] = {
      {{Year, 30, Year / 10, 0}, TVideoFault::NoStep},
      {{Year, 30, Year / 10, -1}, TVideoFault::NoStep},
      {{0, 30, 1, 1}, TVideoFault::BadSpan},
      {{-Day, 30, 1, 1}, TVideoFault::BadSpan},
      {{nan, 30, 1, 1}, TVideoFault::BadSpan},
      {{inf, 30, 1, 1}, TVideoFault::BadSpan},
      {{Day, 0, 1, 1}, TVideoFault::BadRate},
      {{Day, 121, 1, 1}, TVideoFault::BadRate},
      {{Day, 30, 0, 1}, TVideoFault::BadPerSecond},
      {{Day, 30, -5, 1}, TVideoFault::BadPerSecond},
      {{Day, 30, inf, 1}, TVideoFault::BadPerSecond},
      {{Year, 30, Year / 3600 * 0.9999L, 1}, TVideoFault::TooManyFrames},  // a frame past the most
      {{1e30L, 1, 1e30L, 1e-3f}, TVideoFault::TooManySteps},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.fault));
    const auto planned = PlanVideo(c.request);
    ASSERT_TRUE(std::holds_alternative<TVideoFault>(planned));
    EXPECT_EQ(c.fault, std::get<TVideoFault>(planned));
  }
  // The rate at its bound is taken.
  EXPECT_TRUE(std::holds_alternative<TVideoPlan>(PlanVideo({Day, MaxFramesPerSecond, Day, 60})));
}

TEST(VideoPlan, TheOfferedTimePerSecondMakesATenSecondFilm) {
  for (const long double span : {Year, 30 * Day, 1.0L, 7e9L}) {
    EXPECT_EQ(span / 10, DefaultPerSecond(span));
    const auto plan = std::get<TVideoPlan>(PlanVideo({span, 30, DefaultPerSecond(span), 1}));
    EXPECT_EQ(300, plan.Frames);
  }
}
