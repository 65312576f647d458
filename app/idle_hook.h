// The application's idle event: a handler that runs when the event loop has nothing else
// to do, once per frame shown.
//
// Qt has no single idle event, so it is made of three pieces:
//  - a zero-interval single-shot timer, which Qt runs only once the pending events
//    (input, paint requests, posted events) of the loop's pass have been handled;
//  - the timer is armed again only when a frame has been shown, so there is exactly one
//    pass per repaint and nothing runs on a clock;
//  - while a modal window (a dialog, a message box) is open no pass runs; when the last
//    modal window closes the main window is unblocked and the passes resume.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace sferion {

class TIdleHook : public QObject {
 public:
  using Handler = std::function<void(bool& done)>;

  explicit TIdleHook(QObject* parent = nullptr);

  // OnIdle := handler; hooking again while hooked changes nothing.
  void Hook(Handler handler);
  // OnIdle := nothing.
  void Unhook();
  bool Hooked() const { return static_cast<bool>(handler_); }

  // The frame that the last pass asked for has been shown.
  void FrameShown();
  // The modal window that held the passes back (or reported a failed pass) has closed.
  void Unblocked();

 private:
  void Arm();
  void RunPass();

  Handler handler_;
  QTimer timer_;
  bool heldByModal_ = false;
};

}  // namespace sferion
