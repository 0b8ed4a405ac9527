/*
 * Echoes keystrokes through the Screen while building the line in a string of its own.
 */
#include "console/line_input.h"

namespace console {

std::string readLine(Screen& screen, Keyboard& keyboard, std::size_t maxLength) {
  std::string line;
  while (true) {
    Key k = keyboard.wait();
    if (k.isExtended()) continue;
    if (k.ch == keys::Enter) return line;
    if (k.ch == keys::Backspace) {
      if (line.empty()) continue;
      line.pop_back();
      int col = screen.column();
      int row = screen.row();
      if (col > 1) {
        screen.locate(row, col - 1);
        screen.printChar(' ');
        screen.locate(row, col - 1);
      }
      continue;
    }
    // A full line rings the bell and drops the key; Enter and Backspace were handled above, so
    // they still work.
    if (line.size() >= maxLength) {
      screen.printChar(7);
      continue;
    }
    line += static_cast<char>(k.ch);
    screen.printChar(k.ch);
  }
}

}  // namespace console
