#include "data/video_plan.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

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

// The estimate against the peak resident sizes sferion-run was measured at (films of 50
// frames; MiB): never below what was measured, and not far above it.
TEST(FilmMemory, TheEstimateCoversTheMeasuredPeaks) {
  constexpr double MiB = 1 << 20;
  const struct {
    TVideoKind kind;
    int width, height, threads;
    double measured;  // MiB
  } cases[] = {
      {TVideoKind::Mp4, 640, 480, 3, 202},   {TVideoKind::Mp4, 1920, 1080, 3, 568},
      {TVideoKind::Mp4, 2048, 2048, 3, 969}, {TVideoKind::Mp4, 8192, 8192, 3, 13.1 * 1024},
      {TVideoKind::Mp4, 640, 480, 1, 187},   {TVideoKind::Mp4, 1920, 1080, 1, 502},
      {TVideoKind::Mp4, 2048, 2048, 1, 840}, {TVideoKind::Gif, 1920, 1080, 3, 159},
      {TVideoKind::Gif, 2048, 2048, 3, 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.threads));
    const TFilmMemory need = FilmMemory(c.kind, c.width, c.height, c.threads);
    EXPECT_GE(need.Resident / MiB, c.measured);
    EXPECT_LE(need.Resident / MiB, c.measured * 1.3 + 40);
    // Threads and libraries reserve address space they never touch.
    EXPECT_GE(need.AddressSpace, need.Resident + 700 * (1 << 20));
  }
  // More encoder threads, more frames held: and a larger frame, more of everything.
  EXPECT_GT(FilmMemory(TVideoKind::Mp4, 1920, 1080, 8).Resident, FilmMemory(TVideoKind::Mp4, 1920, 1080, 3).Resident);
  EXPECT_GT(FilmMemory(TVideoKind::Mp4, 1920, 1082, 3).Resident, FilmMemory(TVideoKind::Mp4, 1920, 1080, 3).Resident);
  EXPECT_GE(FilmEncoderThreads(), 1);
}

// A film fits while both its memory and its address space do; the one short is told, with
// what the film needs of it and what there is.
TEST(FilmMemory, AFilmIsShortOfTheMemoryItDoesNotFitIn) {
  const TFilmMemory need{3'000, 5'000};
  const struct {
    TMemoryRoom room;
    std::optional<TFilmMemoryShort> lack;
  } cases[] = {
      {{}, std::nullopt},              // nothing known, nothing refused
      {{3'000, 5'000}, std::nullopt},  // just enough
      {{2'999, std::nullopt}, TFilmMemoryShort{false, 3'000, 2'999}},
      {{std::nullopt, 4'999}, TFilmMemoryShort{true, 5'000, 4'999}},
      {{100, 100}, TFilmMemoryShort{false, 3'000, 100}},  // the memory is told first
      {{1'000'000, 4'000}, TFilmMemoryShort{true, 5'000, 4'000}},
  };
  for (const auto& c : cases) {
    const std::optional<TFilmMemoryShort> lack = FilmMemoryShort(need, c.room);
    ASSERT_EQ(lack.has_value(), c.lack.has_value());
    if (!lack) continue;
    EXPECT_EQ(lack->AddressSpace, c.lack->AddressSpace);
    EXPECT_EQ(lack->Need, c.lack->Need);
    EXPECT_EQ(lack->Room, c.lack->Room);
  }
}

TEST(MemoryRoom, ProcLinesReadInBytes) {
  const std::string status = "Name:\tsferion\nVmPeak:\t  913944 kB\nVmSize:\t  1024 kB\nVmData:\t0 kB\nVmBad:\tx kB\n";
  EXPECT_EQ(ProcKilobytes(status, "VmPeak"), 913944ull * 1024);
  EXPECT_EQ(ProcKilobytes(status, "VmSize"), 1024ull * 1024);
  EXPECT_EQ(ProcKilobytes(status, "VmData"), 0ull);
  EXPECT_EQ(ProcKilobytes(status, "VmBad"), std::nullopt);
  EXPECT_EQ(ProcKilobytes(status, "VmRSS"), std::nullopt);
  EXPECT_EQ(ProcKilobytes(status, "Vm"), std::nullopt);  // a name is a whole name
  EXPECT_EQ(ProcKilobytes("MemTotal: 1 kB\nMemAvailable:  20 kB", "MemAvailable"), 20ull * 1024);
}

// The room MemoryRoom finds under a limit on the address space of `headroom` beyond the
// process's size, against that headroom: "near" within a MiB, "far" otherwise.
void ReportTheRoomUnderALimit(std::uint64_t headroom) {
  auto size = [] {
    std::ifstream file("/proc/self/status");
    std::ostringstream text;
    text << file.rdbuf();
    return ProcKilobytes(text.str(), "VmSize").value_or(0);
  };
  const rlimit limit{size() + headroom, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
  const TMemoryRoom room = MemoryRoom();
  const std::uint64_t expected = limit.rlim_cur - size();
  const bool near =
      room.AddressSpace && *room.AddressSpace + (1 << 20) > expected && *room.AddressSpace < expected + (1 << 20);
  std::fprintf(stderr, "%s", near ? "near" : "far");
  std::exit(0);
}

// Under a limit on its address space the process has the limit less its size for a film;
// without one, the address space is no bound. What the system has available is known.
TEST(MemoryRoom, TheAddressSpaceLimitLeavesTheLimitLessTheSize) {
  const TMemoryRoom unlimited = MemoryRoom();
  rlimit now{};
  ::getrlimit(RLIMIT_AS, &now);
  if (now.rlim_cur == RLIM_INFINITY) {
    EXPECT_FALSE(unlimited.AddressSpace.has_value());
  }
  ASSERT_TRUE(unlimited.Resident.has_value());
  EXPECT_GT(*unlimited.Resident, 0u);
  EXPECT_EXIT(ReportTheRoomUnderALimit(std::uint64_t(300) << 20), ::testing::ExitedWithCode(0), "^near$");
}
