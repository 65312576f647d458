// A file read away from the window's thread: a pipe or a device may keep a read waiting up
// to its bound, and the window goes on meanwhile.
#pragma once

#include <QObject>
#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "data/initial_data_file.h"

namespace sferion {

class TBackgroundLoad {
 public:
  // What came of the read: the failure it threw, or none and the file's content.
  using TDone = std::function<void(std::exception_ptr failure, InitialData data)>;

  // Starts reading `path` (LoadInitialData, given up at `limit`) on a thread of its own.
  // `done` is called from `receiver`'s event loop once the read has ended, unless this is
  // destroyed first; `receiver` outlives this.
  TBackgroundLoad(QObject* receiver, std::string path, std::chrono::milliseconds limit, TDone done);
  // Stops the read and waits for its thread, which hears the stop within a few milliseconds.
  ~TBackgroundLoad();
  TBackgroundLoad(const TBackgroundLoad&) = delete;
  TBackgroundLoad& operator=(const TBackgroundLoad&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace sferion
