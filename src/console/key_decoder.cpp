#include "console/key_decoder.h"

#define NCURSES_NOMACROS  // keep curses from defining border(), clear(), ...
#include <curses.h>

#include <array>

#include "console/cp437.h"

namespace console {
namespace {

using namespace keys;

constexpr std::array kStartupSequences = {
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
constexpr std::uint8_t kF11 = 133, kF12 = 134;

}  // namespace

std::span<const KeySequence> startupKeySequences() { return kStartupSequences; }

void KeyDecoder::bind(int code, Key key) { bound_[code] = key; }

void KeyDecoder::decode(TerminalInput input, std::deque<Key>& out) const {
  if (input.kind == TerminalInput::KeyCode) {
    decodeKeyCode(input.value, out);
  } else {
    decodeCharacter(input.value, out);
  }
}

void KeyDecoder::decodeCharacter(int c, std::deque<Key>& out) const {
  if (c <= 0) return;  // NUL would read as an extended key
  if (c == 10 || c == 13) {
    out.push_back(Key::character(Enter));
  } else if (c == 127) {
    out.push_back(Key::character(Backspace));
  } else if (c < 127) {  // controls such as Ctrl+N (14) and Ctrl+Y (25) stay what they are
    out.push_back(Key::character(static_cast<std::uint8_t>(c)));
  } else if (auto code = unicodeToCp437(static_cast<char32_t>(c))) {
    // A typed picture of a control code (a typed "♪") is not that control key.
    if (*code >= 32 && *code != 127) out.push_back(Key::character(*code));
  }
}

void KeyDecoder::decodeKeyCode(int code, std::deque<Key>& out) const {
  if (auto it = bound_.find(code); it != bound_.end()) {
    out.push_back(it->second);
    return;
  }
  if (code >= KEY_F(1) && code <= KEY_F(9)) {
    out.push_back(Key::character(static_cast<std::uint8_t>(F1 + (code - KEY_F(1)))));
    return;
  }
  auto extended = [&](std::uint8_t scan) { out.push_back(Key::extended(scan)); };
  switch (code) {
    case KEY_F(10):
      out.push_back(Key::character(Esc));
      out.push_back(Key::character(Enter));
      break;
    case KEY_F(11): extended(kF11); break;
    case KEY_F(12): extended(kF12); break;
    case KEY_ENTER: out.push_back(Key::character(Enter)); break;
    case KEY_BACKSPACE: out.push_back(Key::character(Backspace)); break;
    case KEY_UP: extended(Up); break;
    case KEY_DOWN: extended(Down); break;
    case KEY_LEFT: extended(Left); break;
    case KEY_RIGHT: extended(Right); break;
    case KEY_PPAGE:
    case KEY_A3: extended(PgUp); break;
    case KEY_NPAGE:
    case KEY_C3: extended(PgDn); break;
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1: extended(Home); break;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1: extended(End); break;
    case KEY_IC: extended(Ins); break;
    case KEY_DC: extended(Del); break;
    case KEY_BTAB: extended(ShiftTab); break;
    default: break;  // KEY_RESIZE, KEY_MOUSE and keys the program has no use for
  }
}

}  // namespace console
