// Keys pressed at the display server itself, as a keyboard presses them (the XTest
// extension): the server hands them to whichever window has the input focus at that moment,
// repeats a key that is held down, and releases it where the focus is then. QTest's key
// events go straight to a widget instead, past all of that.
#pragma once

#include <memory>

namespace sferion {

class TXKeyboard {
 public:
  TXKeyboard();  // a connection of its own to $DISPLAY
  ~TXKeyboard();
  TXKeyboard(const TXKeyboard&) = delete;
  TXKeyboard& operator=(const TXKeyboard&) = delete;

  // Whether the display is there and has the extension.
  bool Ready() const;
  // A key by its X key symbol (XK_Return, XK_7, ...), down or up; sent at once.
  void Press(unsigned long keysym);
  void Release(unsigned long keysym);
  void Tap(unsigned long keysym);
  // Letters, digits and '.' typed one key after another.
  void Type(const char* text);
  // The key code the server gives a key symbol, as its key events carry it.
  unsigned KeyCode(unsigned long keysym) const;
  // Whether the server repeats held keys, and after how long and how often (milliseconds).
  void SetAutoRepeat(bool on, int delay, int interval);

 private:
  struct Display;
  std::unique_ptr<Display> display_;
};

}  // namespace sferion
