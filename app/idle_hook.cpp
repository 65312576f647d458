#include "app/idle_hook.h"

#include <QApplication>

namespace sferion {

TIdleHook::TIdleHook(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &TIdleHook::RunPass);
}

void TIdleHook::Hook(Handler handler) {
  const bool wasHooked = Hooked();
  handler_ = std::move(handler);
  if (!wasHooked) Arm();
}

void TIdleHook::Unhook() {
  handler_ = nullptr;
  heldByModal_ = false;
  timer_.stop();
}

void TIdleHook::FrameShown() { Arm(); }

void TIdleHook::Unblocked() {
  if (heldByModal_) Arm();
}

void TIdleHook::Arm() {
  if (Hooked() && !timer_.isActive()) timer_.start();
}

void TIdleHook::RunPass() {
  if (!Hooked()) return;
  if (QApplication::activeModalWidget()) {
    heldByModal_ = true;
    return;
  }
  // Stays set if the handler throws: the error box that reports it is modal, and the
  // passes go on once it is closed.
  heldByModal_ = true;
  bool done = true;
  handler_(done);
  heldByModal_ = false;
  // A handler that is not done wants another pass straight away, frame or not.
  if (!done) Arm();
}

}  // namespace sferion
