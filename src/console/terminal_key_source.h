// TerminalKeySource: the keyboard of a person at the terminal.
//
// It renders the screen whenever the program looks at the keyboard, because
// that is when a person can see it: always before blocking for a key, and at
// most about 60 times a second while work in progress only polls, so that
// bulk output costs memory speed and not terminal speed. A poll between two
// such looks costs one flag read (a LookTimer), not a clock read, since a
// scan polls once per entry. Keys typed are decoded into the program's
// keystrokes; a typed character that code page 437 cannot hold is refused
// with the bell (character 7 written to the screen), so every screen and
// every line input refuses it alike. Keys typed while the terminal shows its
// request to be enlarged were typed blind and are discarded. A signal to
// end, or a terminal that went away, is raised as TerminalHangup.
#pragma once

#include <deque>

#include "console/keyboard.h"
#include "console/look_timer.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {

class TerminalKeySource : public KeySource {
 public:
  TerminalKeySource(Terminal& terminal, Screen& screen);

  // With `wait`: renders, then blocks without using the CPU until at least
  // one keystroke arrived, rendering again after a resize. Without: renders
  // and reads the keys already typed once 1/60 second has passed since the
  // last look, else returns at once; never blocks. Throws TerminalHangup once
  // a signal asked the program to end or the terminal went away (seen at a
  // look, so within 1/60 second while polling).
  void fill(std::deque<Key>& buffer, bool wait) override;
  // Renders, then sleeps until the clock has ticked `count` times.
  void waitTicks(int count) override;

 private:
  void readTyped(std::deque<Key>& buffer);
  void throwOnHangup() const;

  Terminal* terminal_;
  Screen* screen_;
  LookTimer lookTimer_;
};

}  // namespace console
