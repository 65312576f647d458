/*
 * Sends fake key events to the X server through the XTest extension, on a connection of each
 * TXKeyboard's own, which is kept only if the extension is there; Ready reports that. Press,
 * Release and SetAutoRepeat end with XSync, so the server has taken their effect before the call
 * returns.
 */
#include "tests/gui/x_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>

namespace sferion {

struct TXKeyboard::Display {
  ::Display* connection = nullptr;
};

TXKeyboard::TXKeyboard() : display_(std::make_unique<Display>()) {
  display_->connection = XOpenDisplay(nullptr);
  int event, error, major, minor;
  // Without XTest no fake event could be sent, so the connection is closed and left null, and
  // Ready then returns false.
  if (display_->connection && !XTestQueryExtension(display_->connection, &event, &error, &major, &minor)) {
    XCloseDisplay(display_->connection);
    display_->connection = nullptr;
  }
}

TXKeyboard::~TXKeyboard() {
  if (display_->connection) XCloseDisplay(display_->connection);
}

bool TXKeyboard::Ready() const { return display_->connection != nullptr; }

void TXKeyboard::Press(unsigned long keysym) {
  XTestFakeKeyEvent(display_->connection, XKeysymToKeycode(display_->connection, keysym), True, CurrentTime);
  XSync(display_->connection, False);
}

void TXKeyboard::Release(unsigned long keysym) {
  XTestFakeKeyEvent(display_->connection, XKeysymToKeycode(display_->connection, keysym), False, CurrentTime);
  XSync(display_->connection, False);
}

void TXKeyboard::Tap(unsigned long keysym) {
  Press(keysym);
  Release(keysym);
}

void TXKeyboard::Type(const char* text) {
  // Each character becomes the keysym of the same name and is tapped in turn; '.' is mapped by
  // hand because XStringToKeysym knows that key only by the name "period".
  for (; *text; ++text) Tap(*text == '.' ? XK_period : XStringToKeysym(std::string(1, *text).c_str()));
}

unsigned TXKeyboard::KeyCode(unsigned long keysym) const { return XKeysymToKeycode(display_->connection, keysym); }

void TXKeyboard::SetAutoRepeat(bool on, int delay, int interval) {
  if (on)
    XAutoRepeatOn(display_->connection);
  else
    XAutoRepeatOff(display_->connection);
  XkbSetAutoRepeatRate(display_->connection, XkbUseCoreKbd, static_cast<unsigned>(delay),
                       static_cast<unsigned>(interval));
  XSync(display_->connection, False);
}

}  // namespace sferion
