// The fast passes on more threads: the same bits as on one, whichever thread takes which part,
// and the choice of when more threads are used.
#include <fpu_control.h>
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "model/gravity.h"
#include "model/pass_threads.h"
#include "tests/message_of.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrels Scaled(TAstrels bodies, float factor) {
  for (TAstrel& body : bodies) body.P = {body.P.X * factor, body.P.Y * factor, body.P.Z * factor};
  return bodies;
}

TEST(StepThreads, TheChoiceFromTheEnvironment) {
  const struct {
    const char* threads;
    const char* step;
    std::optional<TStepThreads> chosen;
    const char* message;
  } cases[] = {
      {nullptr, nullptr, AutomaticThreads, ""},
      {"", "", AutomaticThreads, ""},
      {"1", nullptr, TStepThreads{1}, ""},
      {"2", nullptr, TStepThreads{2}, ""},
      {"3", nullptr, TStepThreads{3}, ""},
      {"1024", nullptr, TStepThreads{1024}, ""},
      // A variant forced by name runs on one thread, as it did before there were more.
      {nullptr, "avx2", TStepThreads{1}, ""},
      {"", "x87", TStepThreads{1}, ""},
      {"2", "avx2", TStepThreads{2}, ""},
      {"1", "avx2", TStepThreads{1}, ""},
      {"0", nullptr, std::nullopt,
       "SFERION_THREADS=0: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {"1025", nullptr, std::nullopt,
       "SFERION_THREADS=1025: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {"-2", nullptr, std::nullopt,
       "SFERION_THREADS=-2: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {"two", "avx2", std::nullopt,
       "SFERION_THREADS=two: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {" 2", nullptr, std::nullopt,
       "SFERION_THREADS= 2: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {"2x", nullptr, std::nullopt,
       "SFERION_THREADS=2x: not a number of threads; choose a whole number from 1 to 1024, or leave it unset"},
      {"99999999999", nullptr, std::nullopt,
       "SFERION_THREADS=99999999999: not a number of threads; choose a whole number from 1 to 1024, or leave it "
       "unset"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.threads ? c.threads : "unset") + ", " + (c.step ? c.step : "unset");
    if (c.chosen) {
      EXPECT_EQ(*c.chosen, ChooseStepThreads(c.threads, c.step)) << what;
    } else {
      EXPECT_EQ(c.message, MessageOf([&] { ChooseStepThreads(c.threads, c.step); })) << what;
    }
  }
}

// Where they pay: from TwoThreadsFrom bodies, in steps that come back to back, on a
// processor with a second core, as many as it offers. Forced, whatever the set and the rhythm.
TEST(StepThreads, MoreThreadsOnlyWhereTheyPay) {
  for (const int offered : {1, 2, 3, 16}) {
    SCOPED_TRACE(offered);
    EXPECT_EQ(1, PassThreads(AutomaticThreads, 254, offered));
    {
      const TStepsInARow inARow;
      EXPECT_EQ(offered, PassThreads(AutomaticThreads, 254, offered));
      EXPECT_EQ(offered, PassThreads(AutomaticThreads, TwoThreadsFrom, offered));
      EXPECT_EQ(1, PassThreads(AutomaticThreads, TwoThreadsFrom - 1, offered));
      {
        const TStepsInARow nested;
        EXPECT_EQ(offered, PassThreads(AutomaticThreads, 254, offered));
      }
      EXPECT_EQ(offered, PassThreads(AutomaticThreads, 254, offered));
      EXPECT_EQ(1, PassThreads(TStepThreads{1}, 254, offered));
      // Steps in a row on one thread say nothing of another thread's steps.
      std::thread([offered] { EXPECT_EQ(1, PassThreads(AutomaticThreads, 254, offered)); }).join();
    }
    EXPECT_EQ(1, PassThreads(AutomaticThreads, 254, offered));
    EXPECT_EQ(2, PassThreads(TStepThreads{2}, 2, offered));
    EXPECT_EQ(3, PassThreads(TStepThreads{3}, 254, offered));
    EXPECT_EQ(1, PassThreads(TStepThreads{1}, 254, offered));
  }
  EXPECT_GE(ProcessorsOffered(), 1);
}

// More threads are tried against one, each pass of the trial alone, and chosen only where
// clearly faster by the median, until the next trial; another number of bodies or threads
// starts a trial at once. While one thread keeps winning, the trials come further apart.
TEST(StepThreads, MoreThreadsAreKeptOnlyWhileATrialFindsThemClearlyFaster) {
  const struct {
    double one, more;  // seconds a pass
    int threads, chosen;
  } cases[] = {{1.0, 0.6, 2, 2},     {1.0, 0.95, 2, 1}, {1.0, 1.8, 2, 1},
               {1e-4, 8.9e-5, 2, 2}, {1.0, 0.3, 4, 4},  {1.0, 0.95, 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more / c.one);
    SCOPED_TRACE(c.threads);
    TThreadTrial trial;
    auto pass = [&](std::size_t bodies, int threads, double one, double more) {
      const int used = trial.Next(bodies, threads);
      trial.Took(bodies, used, used == 1 ? one : more);
      return used;
    };
    unsigned between = TThreadTrial::PassesBetweenTrials;
    // A pass on more threads far slower than one ends the trial at once.
    const unsigned trialPasses = c.more > TThreadTrial::GiveUpBeyond * c.one ? 2 : TThreadTrial::TrialPasses;
    for (int round = 0; round < 6; ++round) {
      for (unsigned k = 0; k < trialPasses; ++k)
        ASSERT_EQ(k % 2 ? c.threads : 1, pass(254, c.threads, c.one, c.more)) << k;
      between =
          c.chosen > 1 ? TThreadTrial::PassesBetweenTrials : std::min(2 * between, TThreadTrial::LongestBetweenTrials);
      ASSERT_EQ(between, trial.Between()) << round;
      for (unsigned k = 0; k < between; ++k) ASSERT_EQ(c.chosen, pass(254, c.threads, c.one, c.more)) << k;
    }
    if (c.chosen == 1) {
      EXPECT_EQ(TThreadTrial::LongestBetweenTrials, between);
    }
    ASSERT_EQ(1, pass(254, c.threads, c.one, c.more));
    EXPECT_EQ(1, pass(200, c.threads, c.one, c.more));
    EXPECT_EQ(c.threads, pass(200, c.threads, c.one, c.more));
    EXPECT_EQ(1, pass(200, c.threads + 1, c.one, c.more));
    EXPECT_EQ(c.threads + 1, pass(200, c.threads + 1, c.one, c.more));
  }
}

// One pass that another program interrupted does not decide a trial, the medians do; but a
// pass on more threads far slower than the pass on one before it ends the trial for one.
TEST(StepThreads, OneSlowPassDecidesATrialOnlyAgainstMoreThreads) {
  const struct {
    std::vector<double> seconds;  // the trial's passes in turn: one thread, more, one, more …
    int chosen;
  } cases[] = {
      {{1.0, 0.5, 9.0, 0.5, 1.0, 0.5, 1.0, 0.5}, 2},   // one thread's pass interrupted
      {{1.0, 0.5, 1.0, 1.4, 1.0, 0.5, 1.0, 0.5}, 2},   // more threads' pass slowed a little
      {{1.0, 0.05, 1.0, 1.2, 1.0, 1.3, 1.0, 1.1}, 1},  // more threads fast once
      {{1.0, 0.5, 1.0, 9.0}, 1},                       // more threads' pass far slower: the end
      {{1.0, 1.6}, 1},                                 // the first pass on more threads far slower
      {{1.0, 0.5, 0.01, 0.5}, 1},                      // after one thread's pass fast once: likewise
  };
  for (const auto& c : cases) {
    TThreadTrial trial;
    for (const double seconds : c.seconds) trial.Took(254, trial.Next(254, 2), seconds);
    // The trial is over: the choice holds until the next.
    for (int pass = 0; pass < 10; ++pass) {
      const int used = trial.Next(254, 2);
      EXPECT_EQ(c.chosen, used) << pass;
      trial.Took(254, used, 1.0);
    }
  }
}

// Every fast variant of the table.
std::vector<TStepVariant> FastVariants() {
  std::vector<TStepVariant> variants;
  for (const TStepVariantEntry& entry : StepVariants())
    if (entry.PassOnThreads) variants.push_back(entry.Variant);
  return variants;
}

// Passes on 2 threads and on more than this machine may have processors: the helpers a pass
// asks for all join it, whatever the machine, so each pass below shows their work.
class MoreThreadsTest : public ::testing::TestWithParam<std::tuple<TStepVariant, int>> {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    if (!Supports(Variant())) GTEST_SKIP() << "this processor cannot run " << EntryOf(Variant()).Name;
  }

  TStepVariant Variant() const { return std::get<0>(GetParam()); }
  int Threads() const { return std::get<1>(GetParam()); }

  // A pass at the bodies' own positions on the threads against one and against the extended
  // code, then `steps` steps likewise.
  void ExpectSameAsOneThread(const TAstrels& start, int steps, const char* what) const {
    std::vector<T3DPoint> positions(start.size()), more(start.size()), one(start.size()), reference(start.size());
    for (std::size_t k = 0; k < start.size(); ++k) positions[k] = start[k].P;
    AccumulateGravity(Variant(), Threads(), start, positions.data(), more.data());
    AccumulateGravity(Variant(), 1, start, positions.data(), one.data());
    AccumulateGravityX87(start, positions.data(), reference.data());
    ASSERT_EQ(0, std::memcmp(more.data(), one.data(), more.size() * sizeof(T3DPoint))) << what;
    ASSERT_EQ(0, std::memcmp(more.data(), reference.data(), more.size() * sizeof(T3DPoint))) << what;
    TAstrels a = start, b = start, c = start;
    for (int step = 0; step < steps; ++step) {
      AdvanceBodiesWith(Variant(), Threads(), a, 600);
      AdvanceBodiesWith(Variant(), 1, b, 600);
      AdvanceBodiesWith(TStepVariant::X87, 1, c, 600);
      ASSERT_TRUE(SameBits(a, b)) << what << ", step " << step + 1;
      ASSERT_TRUE(SameBits(a, c)) << what << ", step " << step + 1;
    }
  }

 private:
  const TEveryHelperJoins everyHelperJoins_;
};

TEST_P(MoreThreadsTest, GiveTheBitsOfOneThread) {
  const TAstrels cluster = ReadInitialData(std::string(SFERION_EXAMPLES) + "/cluster-254.nb").Bodies;
  TAstrels coincident = RandomCluster(254, 21), infinite = RandomCluster(200, 22), planar = RandomCluster(254, 23);
  coincident[250].P = coincident[3].P;  // found in a late row, after the rows before it are written
  infinite[130].M = std::numeric_limits<float>::infinity();
  for (TAstrel& body : planar) body.P.Z = body.V.Z = 0;
  const struct {
    const char* what;
    TAstrels bodies;
    int steps;
  } cases[] = {
      {"cluster-254.nb", cluster, 30},
      {"a random cluster of 254", RandomCluster(254, 4), 10},
      {"a planar set of 254", planar, 5},
      {"a random cluster of 161", RandomCluster(161, 5), 10},
      {"a random cluster of 9", RandomCluster(9, 6), 10},
      {"two bodies", RandomCluster(2, 7), 3},
      {"positions beyond 1e30, mostly from the extended code", Scaled(RandomCluster(60, 8), 1e20f), 3},
      {"two bodies at one place", coincident, 2},
      {"a mass that is not finite", infinite, 2},
  };
  for (const auto& c : cases) ExpectSameAsOneThread(c.bodies, c.steps, c.what);
}

// The helpers run with the caller's x87 control word: the extended code that decides what
// the filter leaves undecided gives the caller's bits. Rounding down, the sums differ from
// those rounded to nearest, so a helper on its own control word would differ too.
TEST_P(MoreThreadsTest, TheHelpersTakeTheCallersX87ControlWord) {
  // A lattice: its exact cancellations leave a third of the sums or more to the extended code.
  TAstrels bodies;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      for (int z = 0; z < 6; ++z) bodies.push_back(MakeBody(1e24f, {x * 1e9f, y * 1e9f, z * 1e9f}));
  std::vector<T3DPoint> positions(bodies.size()), one(bodies.size()), nearest(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) positions[k] = bodies[k].P;
  AccumulateGravity(Variant(), Threads(), bodies, positions.data(), nearest.data());
  fpu_control_t saved, down;
  _FPU_GETCW(saved);
  down = (saved & ~_FPU_RC_ZERO) | _FPU_RC_DOWN;
  _FPU_SETCW(down);
  AccumulateGravity(Variant(), 1, bodies, positions.data(), one.data());
  for (int pass = 0; pass < 20; ++pass) {
    std::vector<T3DPoint> more(bodies.size());
    AccumulateGravity(Variant(), Threads(), bodies, positions.data(), more.data());
    ASSERT_EQ(0, std::memcmp(more.data(), one.data(), more.size() * sizeof(T3DPoint))) << "pass " << pass;
  }
  _FPU_SETCW(saved);
  EXPECT_NE(0, std::memcmp(one.data(), nearest.data(), one.size() * sizeof(T3DPoint)))
      << "rounding down changed nothing: the set does not show which control word the helpers used";
}

// Whatever the caller left in its SSE control register, the helpers work under their own, set
// as the bounds need it.
TEST_P(MoreThreadsTest, AHostileSseStateOfTheCallerChangesNothing) {
  const TAstrels bodies = RandomCluster(254, 10);
  std::vector<T3DPoint> positions(bodies.size()), reference(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) positions[k] = bodies[k].P;
  AccumulateGravityX87(bodies, positions.data(), reference.data());
  const unsigned saved = _mm_getcsr();
  for (const unsigned mode : {0x7F80u, 0x3F80u, 0x5F80u, 0x9FC0u}) {
    std::vector<T3DPoint> more(bodies.size());
    _mm_setcsr(mode);
    AccumulateGravity(Variant(), Threads(), bodies, positions.data(), more.data());
    const unsigned after = _mm_getcsr() & ~0x3Fu;
    _mm_setcsr(saved);
    EXPECT_EQ(mode & ~0x3Fu, after);
    EXPECT_EQ(0, std::memcmp(more.data(), reference.data(), more.size() * sizeof(T3DPoint))) << std::hex << mode;
  }
}

// The tests above show something only where the helpers take part. Every helper joins each
// pass before the caller takes an item, but one that joins may still find the items gone: on
// one processor the caller can take them all before a helper is given the processor. Steps go
// on, each checked, until helpers have run items.
TEST_P(MoreThreadsTest, TheHelpersTakePartAndChangeNoBit) {
  const unsigned long long before = HelperItemsRun();
  TAstrels more = RandomCluster(254, 11), one = more;
  for (int step = 0; step < 3 || (HelperItemsRun() == before && step < 2000); ++step) {
    AdvanceBodiesWith(Variant(), Threads(), more, 600);
    AdvanceBodiesWith(Variant(), 1, one, 600);
    ASSERT_TRUE(SameBits(more, one)) << "step " << step + 1;
  }
  EXPECT_GT(HelperItemsRun(), before);
}

INSTANTIATE_TEST_SUITE_P(FastVariants, MoreThreadsTest,
                         ::testing::Combine(::testing::ValuesIn(FastVariants()), ::testing::Values(2, 3, 4, 8, 16)),
                         [](const ::testing::TestParamInfo<std::tuple<TStepVariant, int>>& info) {
                           return std::string(EntryOf(std::get<0>(info.param)).Name) + "_on_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Several helpers join one job, as many as asked for, whatever the processors: each item
// waits until every item has begun, so no thread can take two, and the job ends only once
// `threads` threads run one each at once. The wait is bounded, so that a helper that never
// comes fails the test instead of hanging it.
TEST(PassThreads, EveryHelperAskedForRunsAnItemOfOneJob) {
  const TEveryHelperJoins everyHelperJoins;
  for (const int threads : {2, 3, 4, 8, 16}) {
    SCOPED_TRACE(threads);
    std::mutex mutex;
    std::condition_variable allBegun;
    int begun = 0;
    bool cameTooLate = false;
    std::vector<std::thread::id> ranOn(threads);
    auto item = [&](std::size_t k) {
      std::unique_lock<std::mutex> lock(mutex);
      ranOn[k] = std::this_thread::get_id();
      if (++begun == threads) allBegun.notify_all();
      if (!allBegun.wait_for(lock, std::chrono::minutes(2), [&] { return begun == threads; })) cameTooLate = true;
    };
    const unsigned long long before = HelperItemsRun();
    RunOnThreads(threads, threads, item);
    EXPECT_FALSE(cameTooLate);
    EXPECT_EQ(threads, begun);
    std::vector<std::thread::id> distinct = ranOn;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(distinct.end(), std::unique(distinct.begin(), distinct.end()));
    EXPECT_NE(ranOn.end(), std::find(ranOn.begin(), ranOn.end(), std::this_thread::get_id()));
    EXPECT_EQ(before + threads - 1, HelperItemsRun());
  }
}

}  // namespace
