// KeyDecoder: turns what ncurses reads from the terminal into the program's
// keystrokes.
//
// ncurses hands over either a character (typed text, already decoded from
// UTF-8 by wget_wch) or a key code (KEY_UP, KEY_F(5), ...). The standard codes
// have fixed meanings; the modified keys of xterm-like terminals (Ctrl+PgDn,
// Ctrl+Left, ...) and the Alt+letter combinations only get codes at start-up,
// when the terminal looks them up in terminfo or defines them itself, and are
// then bound here. Typed characters become their code-page-437 codes; the
// common typographic ones that code page 437 lacks become their plain forms
// (dashes "-", curly quotes ' and ", the no-break space a blank), and every
// other character is refused, so that nothing is stored that was not shown.
// The decoder is pure: it never talks to the terminal, so it is tested by
// feeding it codes.
#pragma once

#include <deque>
#include <span>
#include <unordered_map>

#include "console/key.h"

namespace console {

// One result of wget_wch.
struct TerminalInput {
  enum Kind { Character, KeyCode };
  Kind kind = Character;  // KeyCode when wget_wch returned KEY_CODE_YES
  int value = 0;          // the Unicode character or the ncurses key code

  static constexpr TerminalInput character(int c) { return {Character, c}; }
  static constexpr TerminalInput keyCode(int code) { return {KeyCode, code}; }
};

// A key whose ncurses code is known only at start-up. The terminal binds the
// code of the terminfo capability when the description has it, and defines
// the escape sequence itself when no key of the description claims it yet.
struct KeySequence {
  const char* capability;  // terminfo name such as "kNXT5", or nullptr
  const char* sequence;    // escape sequence such as "\033[6;5~", or nullptr
  Key key;
};

// All keys to bind at start-up: xterm's and rxvt's modified keys, the
// Esc-prefixed Alt letters, and the Home/End forms that some terminals send
// although their description names others.
std::span<const KeySequence> startupKeySequences();

// What became of one input.
enum class Decoded {
  Keys,     // keystrokes were appended
  Nothing,  // no key of the program's: an unknown key code, a resize, a mouse event
  Refused,  // a typed character that no code of code page 437 can hold; the caller
            // sounds the bell, as the field editor does for a key it refuses
};

class KeyDecoder {
 public:
  // From now on the ncurses key code `code` delivers `key`; a later binding
  // of the same code replaces an earlier one.
  void bind(int code, Key key);

  // Appends the keystrokes of one input to `out`: usually one, two for F10
  // (Esc, Enter), none when it gives Nothing or is Refused.
  Decoded decode(TerminalInput input, std::deque<Key>& out) const;

 private:
  Decoded decodeCharacter(int c, std::deque<Key>& out) const;
  Decoded decodeKeyCode(int code, std::deque<Key>& out) const;

  std::unordered_map<int, Key> bound_;
};

}  // namespace console
