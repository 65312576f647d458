// Not a benchmark of speed: how much memory a run's history takes. Runs the example cluster of
// 254 bodies for many steps, as the window runs it, with the history's budget, and prints the
// process's resident memory (VmRSS, and its peak VmHWM, from /proc/self/status) beside what the
// history counts, every so many steps; at the end, a few steps gone to and the time each took.
// Beside them, what the allocator holds: the bytes handed out (in use) and those it keeps
// free between them (slack), from mallinfo2.
//   history_memory [STEPS] [BUDGET_MB] [single|extended] [STEPS_PER_PASS] [watched|unwatched]
// (defaults: 1000000 256 single 100 watched: the window's passes at its fastest, with the
// drift watched, as the window starts; a pass of 1 is its slowest, which checkpoints every
// step until the budget is full).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/process_status.h"
#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "session/session.h"

using namespace sferion;

int main(int argc, char** argv) {
  SetFloatingPointEnvironment();
  const unsigned long long steps = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::size_t budget = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 256) << 20;
  const bool extended = argc > 3 && std::string(argv[3]) == "extended";
  const int perPass = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100;
  const bool watched = !(argc > 5 && std::string(argv[5]) == "unwatched");
  const InitialData data = ReadInitialData(SFERION_EXAMPLES "/cluster-254.nb");
  TSession session;
  session.SetSampleInterval(std::chrono::milliseconds(250));
  session.SetHistoryBudget(budget);
  session.SetDriftWatched(watched);
  session.Commit(data.Observer, data.Bodies);
  if (extended) session.SetPrecision(TPrecision::Extended);
  std::printf("%zu bodies, %llu steps, %d a pass, budget %zu MB, %s precision, drift %s; before the run VmRSS %ld kB\n",
              data.Bodies.size(), steps, perPass, budget >> 20, extended ? "extended" : "single",
              watched ? "watched" : "unwatched", StatusKilobytes("VmRSS"));
  std::printf("%12s %12s %12s %10s %10s %10s %10s %12s %8s\n", "step", "VmRSS kB", "VmHWM kB", "history kB",
              "in use kB", "slack kB", "checkpts", "spacing", "s");
  const auto start = std::chrono::steady_clock::now();
  const float dt = StepLength(100);
  const unsigned long long report = steps >= 20 ? steps / 20 : 1;
  for (unsigned long long done = 0; done < steps;) {
    // The window's passes.
    const int count = static_cast<int>(std::min<unsigned long long>(perPass, steps - done));
    if (session.Advance(dt, count).Steps < count) {
      std::printf("bodies met at step %llu\n", session.Run().Steps());
      break;
    }
    done += static_cast<unsigned long long>(count);
    if (done % report < static_cast<unsigned long long>(count) || done == steps) {
      const TRunHistory& history = session.History();
      const struct mallinfo2 heap = mallinfo2();
      std::printf("%12llu %12ld %12ld %10zu %10zu %10zu %10zu %12llu %8.0f\n", done, StatusKilobytes("VmRSS"),
                  StatusKilobytes("VmHWM"), history.Bytes() >> 10, (heap.uordblks + heap.hblkhd) >> 10,
                  heap.fordblks >> 10, history.CheckpointSteps().size(), history.Spacing(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::fflush(stdout);
    }
  }
  const unsigned long long end = session.Run().Steps();
  for (const unsigned long long step : {end / 2 + 1, end / 3 + 7, end - 1}) {
    const auto from = std::chrono::steady_clock::now();
    session.GoToStep(step);
    std::printf("to step %llu: %.3f s\n", session.Run().Steps(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  std::printf("VmRSS %ld kB, VmHWM %ld kB\n", StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"));
  return 0;
}
