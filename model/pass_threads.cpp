#include "model/pass_threads.h"

#include <fpu_control.h>
#include <immintrin.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sferion {

namespace {

// A helper that has slept takes a scheduler tick or more to wake, longer than a pass at 254
// bodies; so after a job it keeps watching for the next one a while before it sleeps. Steps
// that come back to back then find it awake; a step a frame leaves it asleep, and the caller
// does that step alone.
constexpr std::chrono::microseconds SpinBeforeSleeping{2000};

// The job's state: its generation, shifted, and what has become of it. The caller opens a
// job; the helper may join it while it is open; the caller closes it once it has taken the
// last item, unless the helper joined first, in which case the caller waits for the helper
// to finish. So when the caller returns, the helper is either done with the job or never
// came into it.
constexpr std::uint64_t Open = 0, Joined = 1, Closed = 2, PhaseBits = 3;

class THelper {
 public:
  THelper() : thread_([this] { Serve(); }) {}

  ~THelper() {
    stopping_.store(true);
    bell_.fetch_add(1);
    bell_.notify_one();
    thread_.join();
  }

  THelper(const THelper&) = delete;
  THelper& operator=(const THelper&) = delete;

  // False, with nothing run, when another thread holds the helper.
  bool Run(std::size_t count, TPassItem item, void* context) {
    const std::unique_lock<std::mutex> lock(caller_, std::try_to_lock);
    if (!lock) return false;
    const std::uint64_t generation = ++generation_;
    item_ = item;
    context_ = context;
    count_ = count;
    _FPU_GETCW(x87_);
    next_.store(0, std::memory_order_relaxed);
    state_.store(generation << 2 | Open);
    bell_.fetch_add(1);
    if (asleep_.load()) bell_.notify_one();
    TakeItems();
    std::uint64_t open = generation << 2 | Open;
    if (!state_.compare_exchange_strong(open, generation << 2 | Closed)) {
      // The helper is at its last item. On a machine busier than its cores it may have lost
      // its processor meanwhile: past a short spin the caller offers it this one.
      for (unsigned spins = 1; finished_.load(std::memory_order_acquire) != generation; ++spins)
        if (spins % 1024 == 0)
          std::this_thread::yield();
        else
          _mm_pause();
    }
    return true;
  }

  unsigned long long ItemsRun() const { return itemsRun_.load(std::memory_order_relaxed); }

 private:
  void TakeItems(std::atomic<unsigned long long>* tally = nullptr) {
    for (;;) {
      const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= count_) return;
      item_(context_, k);
      if (tally) tally->fetch_add(1, std::memory_order_relaxed);
    }
  }

  void Serve() {
    using Clock = std::chrono::steady_clock;
    std::uint64_t seen = 0;  // the last generation looked at
    Clock::time_point lastJob = Clock::now();
    for (unsigned spins = 0;; ++spins) {
      if (stopping_.load(std::memory_order_relaxed)) return;
      std::uint64_t state = state_.load(std::memory_order_acquire);
      if (state >> 2 != seen) {
        seen = state >> 2;
        if ((state & PhaseBits) == Open &&
            state_.compare_exchange_strong(state, (state & ~PhaseBits) | Joined, std::memory_order_acq_rel)) {
          // The job is ours to share until the caller sees it finished: its fields stay.
          _FPU_SETCW(x87_);
          _mm_setcsr(0x1F80);
          TakeItems(&itemsRun_);
          finished_.store(seen, std::memory_order_release);
        }
        lastJob = Clock::now();
        continue;
      }
      _mm_pause();
      if (spins % 64 != 0 || Clock::now() - lastJob < SpinBeforeSleeping) continue;
      // Asleep until the bell rings. The caller rings it after opening a job and then
      // looks whether the helper sleeps; the helper says it sleeps before it looks at the
      // bell, so one of the two sees the other.
      const unsigned bell = bell_.load();
      asleep_.store(true);
      if (state_.load() >> 2 == seen && !stopping_.load()) bell_.wait(bell);
      asleep_.store(false);
      lastJob = Clock::now();
    }
  }

  std::mutex caller_;
  std::uint64_t generation_ = 0;
  // The job, written by the caller before it opens it, read by the helper once joined.
  TPassItem item_ = nullptr;
  void* context_ = nullptr;
  std::size_t count_ = 0;
  fpu_control_t x87_ = 0;

  // Each on a cache line of its own: the counter is taken by both threads at every item.
  alignas(64) std::atomic<std::size_t> next_{0};
  alignas(64) std::atomic<std::uint64_t> state_{Closed};
  alignas(64) std::atomic<std::uint64_t> finished_{0};
  std::atomic<unsigned long long> itemsRun_{0};
  alignas(64) std::atomic<unsigned> bell_{0};
  std::atomic<bool> asleep_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;  // last: it starts serving as it is made
};

THelper& Helper() {
  static THelper helper;
  return helper;
}

}  // namespace

void RunOnTwoThreads(std::size_t count, TPassItem item, void* context) {
  if (Helper().Run(count, item, context)) return;
  for (std::size_t k = 0; k < count; ++k) item(context, k);
}

unsigned long long HelperItemsRun() { return Helper().ItemsRun(); }

}  // namespace sferion
