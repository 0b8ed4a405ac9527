// Keyboard: the queue of keystrokes and the three ways of reading it.
//
// A screen that waits for the user calls wait(): on the terminal it renders
// and blocks, so an idle program uses no CPU. Work in progress calls poll(),
// which only looks at keys already waiting and never blocks. Where the keys
// come from is a KeySource: the terminal for the user, a script for tests.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/key.h"

namespace console {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Called when the buffer is empty. With `wait`, put at least one key (block
  // until a person types one); without, put only keys already available.
  virtual void fill(std::deque<Key>& buffer, bool wait) = 0;
  // Returns once the clock (18.2 ticks a second) has ticked `count` times,
  // the first tick possibly at once; after showing the screen, so that what
  // was drawn is seen during the wait. A source without a clock returns at once.
  virtual void waitTicks(int count) { (void)count; }
};

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(&source) {}

  // The next waiting keystroke, or nothing; never blocks.
  std::optional<Key> poll();
  // The next keystroke; blocks until there is one.
  Key wait();
  // The waiting keystroke without taking it, or nothing; never blocks.
  std::optional<Key> peek();
  // Blocks until a keystroke is waiting and returns it without taking it.
  Key peekWait();
  // One poll whose result is dropped.
  void discardOne() { (void)poll(); }
  void push(Key key) { buffer_.push_back(key); }
  // The source's clock wait; a count of 0 or less returns at once.
  void waitTicks(int count) {
    if (count > 0) source_->waitTicks(count);
  }

 private:
  KeySource* source_;
  std::deque<Key> buffer_;
};

// Thrown by ScriptedKeyboard when the program waits for a key the script does
// not have. Not a DosError: it unwinds straight to the test.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("keyboard script ended") {}
};

// Keystrokes from a script such as "1AB<Enter><F5><Esc>".
//
// Plain characters stand for themselves (UTF-8 is mapped to code page 437).
// Named keys: <Enter> <Esc> <Tab> <BS> <F1>..<F10> <Up> <Down> <Left> <Right>
// <PgUp> <PgDn> <Ins> <Del> <Home> <End> <CtrlPgDn> <CtrlPgUp> <CtrlHome>
// <CtrlEnd> <CtrlLeft> <CtrlRight> <ShiftTab> <AltI> <AltL> <AltE> <lt> (a
// literal "<"), <#N> (the character of code N), <0;N> (extended key N).
// <ahead:KEY> is typed ahead: put in the buffer as soon as the program looks
// at the keyboard, waiting or not. <snap> calls the snapshot callback when
// the program reaches it, so a test can look at the screen mid-session.
// Like a person, the script types its next key only when the program waits.
class ScriptedKeyboard : public KeySource {
 public:
  explicit ScriptedKeyboard(std::string_view script = {});
  void append(std::string_view script);
  void fill(std::deque<Key>& buffer, bool wait) override;
  void onSnapshot(std::function<void()> callback) { snapshot_ = std::move(callback); }
  // Keys the program asked for so far, waiting or typed ahead.
  int keysTyped() const { return typed_; }
  // A script has no clock: a tick wait returns at once, after calling the
  // callback with the count, so a test can look at what the wait shows.
  void waitTicks(int count) override;
  void onTicks(std::function<void(int)> callback) { ticks_ = std::move(callback); }
  int ticksWaited() const { return ticksWaited_; }

 private:
  struct Token {
    enum Kind { Keys, Ahead, Snapshot } kind;
    std::deque<Key> keys;
  };
  std::deque<Token> tokens_;
  std::function<void()> snapshot_;
  std::function<void(int)> ticks_;
  int typed_ = 0;
  int ticksWaited_ = 0;
};

// Parses one script into its keystrokes (tokens flattened); for tests of the
// decoder and for tools. Throws std::invalid_argument on an unknown name.
std::deque<Key> parseKeys(std::string_view script);

}  // namespace console
