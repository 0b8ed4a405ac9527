#include "console/key_decoder.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <map>
#include <set>
#include <string>

namespace console {
namespace {

// The names of the keystrokes an input gives, blank-separated; "" when it
// gives nothing, "refused" when it is refused.
std::string decoded(const KeyDecoder& decoder, TerminalInput input) {
  std::deque<Key> keys;
  Decoded result = decoder.decode(input, keys);
  if (result == Decoded::Refused) return keys.empty() ? "refused" : "refused with keys";
  EXPECT_EQ(result == Decoded::Keys, !keys.empty());
  std::string names;
  for (Key k : keys) names += (names.empty() ? "" : " ") + keyName(k);
  return names;
}

struct Case {
  int value;
  const char* keys;  // key names, blank-separated; empty: no keystroke
};

TEST(KeyDecoder, Characters) {
  KeyDecoder decoder;
  const Case cases[] = {
      {'a', "a"},          {'Z', "Z"},    {' ', " "},   {'<', "<"},  {10, "<Enter>"},
      {13, "<Enter>"},     {27, "<Esc>"}, {9, "<Tab>"}, {8, "<BS>"}, {127, "<BS>"},
      {14, "<#14>"},       {25, "<#25>"}, {0, ""},  // NUL would look like an extended key
      {0xE9, "<#130>"},                             // é
      {0xC7, "<#128>"},                             // Ç
      {0x2591, "<F8>"},                             // ░ is code 176, the code F8 arrives as
      {0x266A, "refused"},                          // ♪ pictures code 13 but is not Enter
      {0x2302, "refused"},                          // ⌂ pictures code 127
  };
  for (const Case& c : cases)
    EXPECT_EQ(decoded(decoder, TerminalInput::character(c.value)), c.keys)
        << "U+" << std::hex << c.value;
}

TEST(KeyDecoder, StandardKeyCodes) {
  KeyDecoder decoder;
  const Case cases[] = {
      {KEY_UP, "<Up>"},
      {KEY_DOWN, "<Down>"},
      {KEY_LEFT, "<Left>"},
      {KEY_RIGHT, "<Right>"},
      {KEY_PPAGE, "<PgUp>"},
      {KEY_NPAGE, "<PgDn>"},
      {KEY_HOME, "<Home>"},
      {KEY_END, "<End>"},
      {KEY_IC, "<Ins>"},
      {KEY_DC, "<Del>"},
      {KEY_BTAB, "<ShiftTab>"},
      {KEY_ENTER, "<Enter>"},
      {KEY_BACKSPACE, "<BS>"},
      {KEY_F(1), "<F1>"},
      {KEY_F(5), "<F5>"},
      {KEY_F(9), "<F9>"},
      {KEY_F(10), "<Esc> <Enter>"},
      {KEY_F(11), "<0;133>"},
      {KEY_F(12), "<0;134>"},
      // vt220 and keypad forms of the same keys
      {KEY_FIND, "<Home>"},
      {KEY_SELECT, "<End>"},
      {KEY_A1, "<Home>"},
      {KEY_SUSPEND, "<#26>"},  // the Linux console names Ctrl+Z so
      {KEY_A3, "<PgUp>"},
      {KEY_C1, "<End>"},
      {KEY_C3, "<PgDn>"},
      // no keystroke
      {KEY_RESIZE, ""},
      {KEY_MOUSE, ""},
      {KEY_F(13), ""},
      {KEY_MAX + 7, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(c.value)), c.keys) << "key code " << c.value;
}

TEST(KeyDecoder, BoundCodesDeliverTheirKeys) {
  KeyDecoder decoder;
  const int ctrlPgDn = KEY_MAX + 40;  // as ncurses numbers terminfo's extended keys
  EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(ctrlPgDn)), "");
  decoder.bind(ctrlPgDn, Key::extended(keys::CtrlPgDn));
  decoder.bind(0x1000, Key::extended(keys::AltI));
  EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(ctrlPgDn)), "<CtrlPgDn>");
  EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(0x1000)), "<AltI>");
  // A character with the same number is still that character (ȧ, refused).
  EXPECT_EQ(decoded(decoder, TerminalInput::character(ctrlPgDn)), "refused");
  decoder.bind(ctrlPgDn, Key::extended(keys::CtrlLeft));
  EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(ctrlPgDn)), "<CtrlLeft>");
}

TEST(KeyDecoder, StartupSequencesAreDistinctEscapeSequences) {
  std::set<std::string> seen;
  for (const KeySequence& entry : startupKeySequences()) {
    ASSERT_NE(entry.sequence, nullptr);
    std::string sequence = entry.sequence;
    EXPECT_EQ(sequence.substr(0, 1), "\033") << keyName(entry.key);
    EXPECT_GE(sequence.size(), 2u) << keyName(entry.key);
    EXPECT_TRUE(seen.insert(sequence).second) << "bound twice: " << sequence.substr(1);
  }
  // Every key that needs a start-up binding has one.
  std::set<std::string> bound;
  for (const KeySequence& entry : startupKeySequences()) bound.insert(keyName(entry.key));
  for (const char* name : {"<CtrlPgDn>", "<CtrlPgUp>", "<CtrlHome>", "<CtrlEnd>", "<CtrlLeft>",
                           "<CtrlRight>", "<AltI>", "<AltL>", "<AltE>", "<ShiftTab>"})
    EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace
}  // namespace console

namespace console {
namespace {

TEST(KeyDecoder, TypographicCharactersBecomeTheirPlainForms) {
  KeyDecoder decoder;
  const Case cases[] = {
      {0x2013, "-"},                   // en dash
      {0x2014, "-"},                   // em dash
      {0x2018, "'"},                   // curly single quotes
      {0x2019, "'"},  {0x201C, "\""},  // curly double quotes
      {0x201D, "\""}, {0x00A0, " "},   // no-break space: a blank, not code 255
  };
  for (const Case& c : cases)
    EXPECT_EQ(decoded(decoder, TerminalInput::character(c.value)), c.keys)
        << "U+" << std::hex << c.value;
}

TEST(KeyDecoder, OtherCharactersOutsideCodePage437AreRefused) {
  KeyDecoder decoder;
  for (int c : {0x20AC,    // €
                0x2026,    // … has no plain form of one character
                0x201E,    // „
                0x2212,    // − (minus sign)
                0x0080,    // a C1 control
                0x0153,    // œ
                0x1F600})  // an emoji
    EXPECT_EQ(decoded(decoder, TerminalInput::character(c)), "refused") << "U+" << std::hex << c;
  // Key codes the program has no use for are not typed characters: nothing, no bell.
  EXPECT_EQ(decoded(decoder, TerminalInput::keyCode(KEY_MOUSE)), "");
  EXPECT_EQ(decoded(decoder, TerminalInput::character(0)), "");
}

}  // namespace
}  // namespace console

namespace console {
namespace {

TEST(KeyDecoder, EachStartupSequenceGivesItsKey) {
  // sequence -> terminfo capability ("" for none) and the key it gives
  using Binding = std::pair<std::string, std::string>;
  const std::map<std::string, Binding> expected = {
      {"\033[6;5~", {"kNXT5", "<CtrlPgDn>"}},
      {"\033[6^", {"", "<CtrlPgDn>"}},
      {"\033[5;5~", {"kPRV5", "<CtrlPgUp>"}},
      {"\033[5^", {"", "<CtrlPgUp>"}},
      {"\033[1;5H", {"kHOM5", "<CtrlHome>"}},
      {"\033[7^", {"", "<CtrlHome>"}},
      {"\033[1;5F", {"kEND5", "<CtrlEnd>"}},
      {"\033[8^", {"", "<CtrlEnd>"}},
      {"\033[1;5D", {"kLFT5", "<CtrlLeft>"}},
      {"\033Od", {"", "<CtrlLeft>"}},
      {"\033[1;5C", {"kRIT5", "<CtrlRight>"}},
      {"\033Oc", {"", "<CtrlRight>"}},
      {"\033[Z", {"", "<ShiftTab>"}},
      {"\033i", {"", "<AltI>"}},
      {"\033I", {"", "<AltI>"}},
      {"\033l", {"", "<AltL>"}},
      {"\033L", {"", "<AltL>"}},
      {"\033e", {"", "<AltE>"}},
      {"\033E", {"", "<AltE>"}},
      {"\033[1~", {"", "<Home>"}},
      {"\033[4~", {"", "<End>"}},
      {"\033[7~", {"", "<Home>"}},
      {"\033[8~", {"", "<End>"}},
      {"\033[H", {"", "<Home>"}},
      {"\033[F", {"", "<End>"}},
      {"\033OH", {"", "<Home>"}},
      {"\033OF", {"", "<End>"}},
      {"\033OP", {"", "<F1>"}},
      {"\033OQ", {"", "<F2>"}},
      {"\033OR", {"", "<F3>"}},
      {"\033OS", {"", "<F4>"}},
      {"\033[11~", {"", "<F1>"}},
      {"\033[12~", {"", "<F2>"}},
      {"\033[13~", {"", "<F3>"}},
      {"\033[14~", {"", "<F4>"}},
  };
  std::map<std::string, Binding> actual;
  for (const KeySequence& entry : startupKeySequences())
    actual[entry.sequence] = {entry.capability ? entry.capability : "", keyName(entry.key)};
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace console
