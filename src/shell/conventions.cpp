/*
 * Draws the shared screen elements through the kit's screen and colours. A colour setting lasts
 * for later output, so the order of colour and print calls matters.
 */
#include "shell/conventions.h"

#include "base/numbers.h"

namespace shell {

void normalColors(const ScreenKit& kit) {
  kit.screen.color(kit.colours.foreground, kit.colours.background);
}

void reverseColors(const ScreenKit& kit) {
  kit.screen.color(kit.colours.background, kit.colours.foreground);
}

void accentColors(const ScreenKit& kit) {
  kit.screen.color(kit.colours.accent, kit.colours.background);
}

void titleBar(const ScreenKit& kit) { kit.screen.print(std::string(18, glyph::Bar)); }

void workScreenTitle(const ScreenKit& kit, std::string_view title) {
  kit.screen.printAt(1, 1, std::string(75, glyph::Bar));
  kit.screen.printAt(1, 18, title);
}

void legend(const ScreenKit& kit, int row, int column, std::string_view text) {
  reverseColors(kit);
  kit.screen.printAt(row, column, text);
  // Sets the normal colours, not those in force before the call; a caller drawing in other colours
  // must set them again.
  normalColors(kit);
}

std::string fitted(std::string_view text, std::size_t width) {
  // Cuts first, then fills: with width 4, "ABCDEF" gives "ABCD" and "AB" gives "AB" and two
  // blanks.
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string printedNumber(double value) { return base::formatNumber(value); }

void waitPrompt(const ScreenKit& kit, std::string_view prompt) {
  kit.screen.print(prompt);
  (void)kit.keyboard.wait();
}

}  // namespace shell
