#include "app/background_load.h"

#include "data/load_save.h"

namespace sferion {

TBackgroundLoad::TBackgroundLoad(QObject* receiver, std::string path, std::chrono::milliseconds limit, TDone done)
    : thread_([receiver, path = std::move(path), limit, done = std::move(done)](std::stop_token stop) {
        std::exception_ptr failure;
        InitialData data;
        try {
          data = LoadInitialData(path, limit, AtLimit::GiveUp, stop);
        } catch (...) {
          failure = std::current_exception();
        }
        // A read stopped is no longer wanted: nothing is handed over. A call posted just
        // before a stop still comes, and its owner tells it from the current read by what
        // `done` holds. `receiver` is there until this thread has ended (its owner waits for
        // it), and a call still queued when the receiver goes is dropped with it.
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            receiver, [done, failure, data = std::move(data)] { done(failure, data); }, Qt::QueuedConnection);
      }) {}

TBackgroundLoad::~TBackgroundLoad() {
  thread_.request_stop();
  thread_.join();
}

}  // namespace sferion
