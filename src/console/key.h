// Key: one keystroke as the program receives it.
//
// A keystroke is one character, or two characters for an extended key: 0
// followed by a scan code. Function keys F1-F9 arrive as the single characters
// 169-177; F10 arrives as two keystrokes, Esc then Enter.
#pragma once

#include <cstdint>
#include <string>

namespace console {

struct Key {
  std::uint8_t ch = 0;    // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key, else 0

  static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key extended(std::uint8_t s) { return Key{0, s}; }
  constexpr bool isExtended() const { return ch == 0; }
  constexpr bool is(std::uint8_t c) const { return ch == c && c != 0; }
  constexpr bool isExtended(std::uint8_t s) const { return ch == 0 && scan == s; }
  friend constexpr bool operator==(Key, Key) = default;
};

namespace keys {
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Esc = 27;
inline constexpr std::uint8_t F1 = 169, F2 = 170, F3 = 171, F4 = 172, F5 = 173, F6 = 174,
                              F7 = 175, F8 = 176, F9 = 177;
// Scan codes of extended keys.
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t AltI = 23, AltE = 18, AltL = 38;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
                              CtrlHome = 119, CtrlPgUp = 132;
}  // namespace keys

// A readable name for tests and diagnostics: "A", "<Enter>", "<F5>", "<Up>", "<0;99>".
std::string keyName(Key key);

}  // namespace console
