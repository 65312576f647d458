// A second thread for the filtered acceleration passes. The caller and one helper take the
// items of a job from one counter; which thread runs an item never changes its result, since
// items write to places of their own. Internal to model/.
#pragma once

#include <cstddef>

namespace sferion {

using TPassItem = void (*)(void* context, std::size_t k);

// Runs item(context, k) for every k below `count` and returns once all have run. The helper
// takes part when it comes in time: a helper that wakes after the caller has taken every
// item touches nothing. It runs with the caller's x87 control word and the SSE state the
// filtered passes prove their bounds under. A caller that finds the helper serving another
// thread runs every item itself.
void RunOnTwoThreads(std::size_t count, TPassItem item, void* context);

template <class Item>
void RunOnTwoThreads(std::size_t count, Item& item) {
  RunOnTwoThreads(
      count, [](void* context, std::size_t k) { (*static_cast<Item*>(context))(k); }, &item);
}

// The items the helper has run since the program started: what shows that it takes part.
unsigned long long HelperItemsRun();

}  // namespace sferion
