// key-echo: a small program on the real terminal backend for the end-to-end
// tests. It shows a fixed test pattern (code-page-437 graphics and control
// pictures, colours, a stored escape sequence) and names every keystroke it
// receives on row 20 ("Key 3: <F5>") and, with the ones before, on row 22.
// "b" starts busy work that only polls the keyboard until a key is typed,
// "c" shows or hides the cursor, "u" switches it between block and
// underline, "g" rings the bell. Esc Esc or "q" quits, leaving "key-echo
// finished" on the terminal.
#include <cstdio>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"

namespace {

using console::Cell;
using console::Key;
using console::Screen;

void putBytes(Screen& screen, int row, int column, const std::string& bytes, std::uint8_t attr) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    screen.setCell(0, row, column + static_cast<int>(i),
                   Cell{static_cast<std::uint8_t>(bytes[i]), attr});
}

std::string codes(int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(c);
  return out;
}

void drawPattern(Screen& screen) {
  screen.color(7, 0);
  screen.cls();
  putBytes(screen, 1, 1, " key-echo: type keys; Esc Esc or q quits ", 0x70);
  putBytes(screen, 3, 1, "Graphics: " + codes(176, 223), 7);
  putBytes(screen, 4, 1, "Controls: " + codes(0, 31) + codes(127, 127) + "|", 7);
  putBytes(screen, 5, 1, "Colours: ", 7);
  for (int fg = 0; fg < 16; ++fg)
    putBytes(screen, 5, 10 + fg, std::string(1, "0123456789ABCDEF"[fg]),
             console::makeAttribute(fg, fg == 0 ? 7 : 0));
  putBytes(screen, 5, 28, " bright white on blue ", console::makeAttribute(15, 1));
  putBytes(screen, 5, 52, " blinking ", console::makeAttribute(16 + 14, 4));
  putBytes(screen, 6, 1, "Stored: \x1b[31mRED\x1b[0m", 7);
  putBytes(screen, 7, 1, "Letters: " + codes(128, 175), 7);
  putBytes(screen, 25, 1, " keys are named on row 20 ", 0x70);
  putBytes(screen, 1, 80, "\x04", 7);  // the last column, and the bottom-right cell
  putBytes(screen, 25, 80, "\x04", 0x1E);
  screen.locate(20, 1);
}

void showKey(Screen& screen, std::deque<std::string>& recent, int count, Key key) {
  std::string name = console::keyName(key);
  screen.color(7, 0);
  screen.blank(20, 1, 79);
  screen.printAt(20, 1, "Key " + std::to_string(count) + ": " + name);
  recent.push_back(name);
  std::string line;
  while (true) {
    line = "Recent:";
    for (const auto& n : recent) line += " " + n;
    if (line.size() < console::Columns) break;
    recent.pop_front();
  }
  screen.blank(22, 1, 79);
  screen.printAt(22, 1, line);
  screen.locate(20, 1);
}

// Busy work that looks only at keys already typed, as a long scan does.
void busyWork(Screen& screen, console::Keyboard& keyboard) {
  for (long i = 1;; ++i) {
    screen.printAt(21, 1, "Working " + std::to_string(i));
    if (auto key = keyboard.poll()) {
      screen.blank(21, 1, 79);
      screen.printAt(21, 1, "Stopped by " + console::keyName(*key));
      return;
    }
  }
}

void run(Screen& screen, console::Keyboard& keyboard) {
  std::deque<std::string> recent;
  bool lastWasEsc = false;
  for (int count = 1;; ++count) {
    Key key = keyboard.wait();
    showKey(screen, recent, count, key);
    if (key.is('q') || (lastWasEsc && key.is(console::keys::Esc))) return;
    lastWasEsc = key.is(console::keys::Esc);
    if (key.is('b')) busyWork(screen, keyboard);
    if (key.is('c')) screen.showCursor(!screen.cursorVisible());
    if (key.is('u')) screen.setCursorShape(screen.cursorStart() == 4 ? 6 : 4, 7);
    if (key.is('g')) screen.printChar(7);
  }
}

}  // namespace

int main() {
  if (!console::standardInputIsTerminal()) {
    std::fprintf(stderr, "key-echo: standard input is not a terminal\n");
    return 2;
  }
  Screen screen;
  drawPattern(screen);
  try {
    console::Terminal terminal;
    console::TerminalKeySource source(terminal, screen);
    console::Keyboard keyboard(source);
    int status = 0;
    try {
      run(screen, keyboard);
      screen.cls();
      screen.printAt(1, 1, "key-echo finished");
    } catch (const console::TerminalHangup& hangup) {
      screen.cls();
      screen.printAt(1, 1, "key-echo ended by signal " + std::to_string(hangup.signalNumber));
      status = 128 + hangup.signalNumber;
    }
    terminal.close(screen);
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "key-echo: %s\n", e.what());
    return 1;
  }
}
