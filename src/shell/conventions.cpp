#include "shell/conventions.h"

#include "base/numbers.h"

namespace shell {

void normalColors(Context& ctx) {
  ctx.screen.color(ctx.colours.foreground, ctx.colours.background);
}

void reverseColors(Context& ctx) {
  ctx.screen.color(ctx.colours.background, ctx.colours.foreground);
}

void titleBar(Context& ctx) { ctx.screen.print(std::string(18, glyph::Bar)); }

void workScreenTitle(Context& ctx, std::string_view title) {
  ctx.screen.printAt(1, 1, std::string(75, glyph::Bar));
  ctx.screen.printAt(1, 18, title);
}

void legend(Context& ctx, int row, int column, std::string_view text) {
  reverseColors(ctx);
  ctx.screen.printAt(row, column, text);
  normalColors(ctx);
}

std::string fitted(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string printedNumber(double value) { return base::formatNumber(value); }

void waitPrompt(Context& ctx, std::string_view prompt) {
  ctx.screen.print(prompt);
  (void)ctx.keyboard.wait();
}

}  // namespace shell
