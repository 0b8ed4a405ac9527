#include "console/key_decoder.h"

#define NCURSES_NOMACROS  // keep curses from defining border(), clear(), ...
#include <curses.h>

#include <array>
#include <optional>

#include "base/cp437.h"

namespace console {
namespace {

using namespace keys;

constexpr std::array StartupSequences = {
    // xterm's Ctrl-modified keys, and rxvt's for the same keys.
    KeySequence{"kNXT5", "\033[6;5~", Key::extended(CtrlPgDn)},
    KeySequence{nullptr, "\033[6^", Key::extended(CtrlPgDn)},
    KeySequence{"kPRV5", "\033[5;5~", Key::extended(CtrlPgUp)},
    KeySequence{nullptr, "\033[5^", Key::extended(CtrlPgUp)},
    KeySequence{"kHOM5", "\033[1;5H", Key::extended(CtrlHome)},
    KeySequence{nullptr, "\033[7^", Key::extended(CtrlHome)},
    KeySequence{"kEND5", "\033[1;5F", Key::extended(CtrlEnd)},
    KeySequence{nullptr, "\033[8^", Key::extended(CtrlEnd)},
    KeySequence{"kLFT5", "\033[1;5D", Key::extended(CtrlLeft)},
    KeySequence{nullptr, "\033Od", Key::extended(CtrlLeft)},
    KeySequence{"kRIT5", "\033[1;5C", Key::extended(CtrlRight)},
    KeySequence{nullptr, "\033Oc", Key::extended(CtrlRight)},
    KeySequence{nullptr, "\033[Z", Key::extended(ShiftTab)},
    // Alt+letter arrives as Esc immediately followed by the letter.
    KeySequence{nullptr, "\033i", Key::extended(AltI)},
    KeySequence{nullptr, "\033I", Key::extended(AltI)},
    KeySequence{nullptr, "\033l", Key::extended(AltL)},
    KeySequence{nullptr, "\033L", Key::extended(AltL)},
    KeySequence{nullptr, "\033e", Key::extended(AltE)},
    KeySequence{nullptr, "\033E", Key::extended(AltE)},
    // tmux and others send the vt220 forms of Home and End whatever the
    // description says; rxvt and some consoles send the others.
    KeySequence{nullptr, "\033[1~", Key::extended(Home)},
    KeySequence{nullptr, "\033[4~", Key::extended(End)},
    KeySequence{nullptr, "\033[7~", Key::extended(Home)},
    KeySequence{nullptr, "\033[8~", Key::extended(End)},
    KeySequence{nullptr, "\033[H", Key::extended(Home)},
    KeySequence{nullptr, "\033[F", Key::extended(End)},
    KeySequence{nullptr, "\033OH", Key::extended(Home)},
    KeySequence{nullptr, "\033OF", Key::extended(End)},
    // F1-F4 come in two dialects; accept both under any description.
    KeySequence{nullptr, "\033OP", Key::character(F1)},
    KeySequence{nullptr, "\033OQ", Key::character(F2)},
    KeySequence{nullptr, "\033OR", Key::character(F3)},
    KeySequence{nullptr, "\033OS", Key::character(F4)},
    KeySequence{nullptr, "\033[11~", Key::character(F1)},
    KeySequence{nullptr, "\033[12~", Key::character(F2)},
    KeySequence{nullptr, "\033[13~", Key::character(F3)},
    KeySequence{nullptr, "\033[14~", Key::character(F4)},
};

// The PC's extended scan codes of F11 and F12; no screen uses them, but they
// are keys and not noise.
constexpr std::uint8_t F11 = 133, F12 = 134;

struct StandardKey {
  int code;
  Key key;
};

// The keys with fixed ncurses codes, F10 apart (it gives two keystrokes).
constexpr std::array StandardKeys = {
    StandardKey{KEY_F(1), Key::character(F1)},
    StandardKey{KEY_F(2), Key::character(F2)},
    StandardKey{KEY_F(3), Key::character(F3)},
    StandardKey{KEY_F(4), Key::character(F4)},
    StandardKey{KEY_F(5), Key::character(F5)},
    StandardKey{KEY_F(6), Key::character(F6)},
    StandardKey{KEY_F(7), Key::character(F7)},
    StandardKey{KEY_F(8), Key::character(F8)},
    StandardKey{KEY_F(9), Key::character(F9)},
    StandardKey{KEY_F(11), Key::extended(F11)},
    StandardKey{KEY_F(12), Key::extended(F12)},
    StandardKey{KEY_ENTER, Key::character(Enter)},
    StandardKey{KEY_BACKSPACE, Key::character(Backspace)},
    StandardKey{KEY_UP, Key::extended(Up)},
    StandardKey{KEY_DOWN, Key::extended(Down)},
    StandardKey{KEY_LEFT, Key::extended(Left)},
    StandardKey{KEY_RIGHT, Key::extended(Right)},
    StandardKey{KEY_PPAGE, Key::extended(PgUp)},
    StandardKey{KEY_NPAGE, Key::extended(PgDn)},
    StandardKey{KEY_HOME, Key::extended(Home)},
    StandardKey{KEY_END, Key::extended(End)},
    StandardKey{KEY_IC, Key::extended(Ins)},
    StandardKey{KEY_DC, Key::extended(Del)},
    StandardKey{KEY_BTAB, Key::extended(ShiftTab)},
    // The Linux console's description claims Ctrl+Z as its "suspend" key.
    StandardKey{KEY_SUSPEND, Key::character(26)},
    // The vt220 names of Home and End, and the corners of the keypad.
    StandardKey{KEY_FIND, Key::extended(Home)},
    StandardKey{KEY_SELECT, Key::extended(End)},
    StandardKey{KEY_A1, Key::extended(Home)},
    StandardKey{KEY_A3, Key::extended(PgUp)},
    StandardKey{KEY_C1, Key::extended(End)},
    StandardKey{KEY_C3, Key::extended(PgDn)},
};

// Typed characters that code page 437 lacks but that have a plain form
// there. Word processors and phones put them into copied and typed text.
struct PlainForm {
  char32_t typed;
  std::uint8_t code;
};
constexpr std::array PlainForms = {
    PlainForm{0x2013, '-'},   // en dash
    PlainForm{0x2014, '-'},   // em dash
    PlainForm{0x2018, '\''},  // left single quotation mark
    PlainForm{0x2019, '\''},  // right single quotation mark, the typed apostrophe
    PlainForm{0x201C, '"'},   // left double quotation mark
    PlainForm{0x201D, '"'},   // right double quotation mark
    // Code 255 pictures the no-break space, but a collector typing one means a blank.
    PlainForm{0x00A0, ' '},
};

std::optional<std::uint8_t> typedCode(char32_t c) {
  for (const PlainForm& form : PlainForms)
    if (form.typed == c) return form.code;
  auto code = base::unicodeToCp437(c);
  // A typed picture of a control code (a typed "♪") is not that control key.
  if (code && (*code < 32 || *code == 127)) return std::nullopt;
  return code;
}

}  // namespace

std::span<const KeySequence> startupKeySequences() { return StartupSequences; }

void KeyDecoder::bind(int code, Key key) { bound_[code] = key; }

Decoded KeyDecoder::decode(TerminalInput input, std::deque<Key>& out) const {
  if (input.kind == TerminalInput::KeyCode) return decodeKeyCode(input.value, out);
  return decodeCharacter(input.value, out);
}

Decoded KeyDecoder::decodeCharacter(int c, std::deque<Key>& out) const {
  if (c <= 0) return Decoded::Nothing;  // NUL would read as an extended key
  if (c == 10 || c == 13) {
    out.push_back(Key::character(Enter));
  } else if (c == 127) {
    out.push_back(Key::character(Backspace));
  } else if (c < 127) {  // controls such as Ctrl+N (14) and Ctrl+Y (25) stay what they are
    out.push_back(Key::character(static_cast<std::uint8_t>(c)));
  } else if (auto code = typedCode(static_cast<char32_t>(c))) {
    out.push_back(Key::character(*code));
  } else {
    return Decoded::Refused;
  }
  return Decoded::Keys;
}

Decoded KeyDecoder::decodeKeyCode(int code, std::deque<Key>& out) const {
  if (auto it = bound_.find(code); it != bound_.end()) {
    out.push_back(it->second);
    return Decoded::Keys;
  }
  if (code == KEY_F(10)) {
    out.push_back(Key::character(Esc));
    out.push_back(Key::character(Enter));
    return Decoded::Keys;
  }
  for (const auto& [standard, key] : StandardKeys) {
    if (standard == code) {
      out.push_back(key);
      return Decoded::Keys;
    }
  }
  // KEY_RESIZE, KEY_MOUSE and keys the program has no use for give nothing.
  return Decoded::Nothing;
}

}  // namespace console
