#include "model/pass_threads.h"

#include <fpu_control.h>
#include <immintrin.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sferion {

namespace {

// A job goes out twice a pass (the pair table, then the sums), a few hundred microseconds
// apart: a helper that has finished its part looks for the next job this long before it
// sleeps. Longer would take a busy machine's core from the caller.
constexpr std::chrono::microseconds LookBeforeSleeping{4};

// How many TEveryHelperJoins live.
std::atomic<int> everyHelperJoins{0};

class TPool {
 public:
  ~TPool() {
    {
      const std::lock_guard<std::mutex> lock(job_);
      stopping_ = true;
    }
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }

  // False, with nothing run, when another thread holds the helpers.
  bool Run(int threads, std::size_t count, TPassItem item, void* context) {
    const std::unique_lock<std::mutex> caller(caller_, std::try_to_lock);
    if (!caller) return false;
    const bool waitForAll = everyHelperJoins.load(std::memory_order_relaxed) > 0;
    const int helpers = (waitForAll ? threads : std::min(threads, ProcessorsOffered())) - 1;
    if (static_cast<int>(helpers_.size()) < helpers) {
      // The helpers are born with every signal but the program's own faults blocked, so that
      // a signal sent to the program reaches the thread that runs it: a thread that holds the
      // signals while it commits its files then holds them for the whole program.
      sigset_t blocked, previous;
      sigfillset(&blocked);
      for (const int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
      ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
      while (static_cast<int>(helpers_.size()) < helpers) {
        const int index = static_cast<int>(helpers_.size());
        helpers_.emplace_back([this, index] { Serve(index); });
      }
      ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    {
      const std::lock_guard<std::mutex> lock(job_);
      item_ = item;
      context_ = context;
      count_ = count;
      helpersWanted_ = helpers;
      waitForAll_ = waitForAll;
      joined_.store(0, std::memory_order_relaxed);
      open_ = true;
      _FPU_GETCW(x87_);
      next_.store(0, std::memory_order_relaxed);
    }
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    if (waitForAll)
      for (int joined = joined_.load(std::memory_order_acquire); joined < helpers;
           joined = joined_.load(std::memory_order_acquire))
        joined_.wait(joined, std::memory_order_acquire);
    TakeItems(nullptr);
    {
      // No helper joins from here on; those that joined are waited for.
      const std::lock_guard<std::mutex> lock(job_);
      open_ = false;
    }
    for (int running = running_.load(std::memory_order_acquire); running != 0;
         running = running_.load(std::memory_order_acquire))
      running_.wait(running, std::memory_order_acquire);
    return true;
  }

  unsigned long long ItemsRun() const { return itemsRun_.load(std::memory_order_relaxed); }

 private:
  void TakeItems(std::atomic<unsigned long long>* tally) {
    for (;;) {
      const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= count_) return;
      item_(context_, k);
      if (tally) tally->fetch_add(1, std::memory_order_relaxed);
    }
  }

  void Serve(int index) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t seen = 0;
    for (;;) {
      std::uint64_t generation = generation_.load(std::memory_order_acquire);
      const Clock::time_point since = Clock::now();
      for (unsigned looks = 0; generation == seen; ++looks) {
        if (looks % 16 == 15 && Clock::now() - since > LookBeforeSleeping) {
          generation_.wait(seen, std::memory_order_acquire);
          looks = 0;
        } else {
          _mm_pause();
        }
        generation = generation_.load(std::memory_order_acquire);
      }
      seen = generation;
      fpu_control_t x87;
      bool waitedFor = false;
      {
        const std::lock_guard<std::mutex> lock(job_);
        if (stopping_) return;
        if (!open_ || index >= helpersWanted_) continue;
        running_.fetch_add(1, std::memory_order_relaxed);
        x87 = x87_;
        waitedFor = waitForAll_;
      }
      if (waitedFor) {
        joined_.fetch_add(1, std::memory_order_release);
        joined_.notify_all();
      }
      // The job is ours to share until the caller sees `running_` back at zero: its fields stay.
      _FPU_SETCW(x87);
      _mm_setcsr(0x1F80);
      TakeItems(&itemsRun_);
      if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
    }
  }

  std::mutex caller_;
  std::vector<std::thread> helpers_;
  // The job, written by the caller under `job_` before it opens it, read by a helper once joined.
  std::mutex job_;
  TPassItem item_ = nullptr;
  void* context_ = nullptr;
  std::size_t count_ = 0;
  int helpersWanted_ = 0;
  bool waitForAll_ = false;  // the caller waits for every helper wanted to join
  bool open_ = false;
  bool stopping_ = false;
  fpu_control_t x87_ = 0;

  // Each on a cache line of its own: the counter is taken by every thread at every item.
  alignas(64) std::atomic<std::size_t> next_{0};
  alignas(64) std::atomic<std::uint64_t> generation_{0};
  alignas(64) std::atomic<int> running_{0};
  std::atomic<int> joined_{0};  // helpers that joined the job, counted only where waited for
  std::atomic<unsigned long long> itemsRun_{0};
};

TPool& Pool() {
  static TPool pool;
  return pool;
}

}  // namespace

int ProcessorsOffered() {
  static const int offered = [] {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }();
  return offered;
}

void RunOnThreads(int threads, std::size_t count, TPassItem item, void* context) {
  if (threads > 1 && count > 1 && Pool().Run(threads, count, item, context)) return;
  for (std::size_t k = 0; k < count; ++k) item(context, k);
}

unsigned long long HelperItemsRun() { return Pool().ItemsRun(); }

TEveryHelperJoins::TEveryHelperJoins() { everyHelperJoins.fetch_add(1); }

TEveryHelperJoins::~TEveryHelperJoins() { everyHelperJoins.fetch_sub(1); }

}  // namespace sferion
