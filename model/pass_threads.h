// The threads of the filtered acceleration passes: the caller and up to as many helpers as
// the machine has processors less one take the items of a job from one counter, in ascending
// order; which thread runs an item never changes its result, since items write to places of
// their own. A helper that waits sleeps: on a machine whose cores other programs keep busy, a
// waiting thread that spun would take the core its caller needs. Internal to model/.
#pragma once

#include <cstddef>

namespace sferion {

using TPassItem = void (*)(void* context, std::size_t k);

// Runs item(context, k) for every k below `count` on up to `threads` threads, the caller one
// of them, and returns once all have run. A helper takes part when it comes in time: one that
// wakes after the caller has taken every item touches nothing. Helpers run with the caller's
// x87 control word and the SSE state the filtered passes prove their bounds under. A caller
// that finds the helpers serving another thread runs every item itself.
void RunOnThreads(int threads, std::size_t count, TPassItem item, void* context);

template <class Item>
void RunOnThreads(int threads, std::size_t count, Item& item) {
  RunOnThreads(
      threads, count, [](void* context, std::size_t k) { (*static_cast<Item*>(context))(k); }, &item);
}

// The most threads a pass may take: one for each processor this program may run on.
int ProcessorsOffered();

// The items the helpers have run since the program started: what shows that they take part.
unsigned long long HelperItemsRun();

// For tests, which must see several helpers at work on any machine, one processor included:
// while one lives, a pass on `threads` threads has threads - 1 helpers however few processors
// the program may run on, and the caller takes no item before every one of them has joined.
class TEveryHelperJoins {
 public:
  TEveryHelperJoins();
  ~TEveryHelperJoins();
  TEveryHelperJoins(const TEveryHelperJoins&) = delete;
  TEveryHelperJoins& operator=(const TEveryHelperJoins&) = delete;
};

}  // namespace sferion
