/*
 * Loads the start-up values from the settings file into the run state and stores changed colours
 * or a changed catalogue name. The two storing functions leave the run state alone, so their
 * changes show there after readStartupSettings has run again.
 */
#include "shell/settings_file.h"

#include "base/bytes.h"

namespace shell {

Colours checkColours(int f, int b) {
  if (b == f || f < 1 || f > 30) f = 7;
  if (b < 0 || b > 30) b = 0;
  // The accent follows the corrected foreground: 15 on 1 gives accent 14, while a stored 40 on 40
  // becomes 7 on 0 with accent 7.
  return Colours{f, b, f == 15 ? 14 : f};
}

std::string catalogNameFromField(std::string_view field) {
  // A blank or a zero byte sorts below '0', so an unfilled field gives the default name. The cast
  // keeps bytes above 127 from counting as negative. A first character that passes is never
  // trimmed below, so the name cannot end up empty.
  if (field.empty() || static_cast<unsigned char>(field[0]) < '0')
    return std::string(DefaultCatalogFileName);
  std::string name(field);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

void readStartupSettings(Context& ctx) {
  ctx.files.openSettings(ctx.fs);
  auto& file = ctx.files.settings;
  base::Bytes second = file.read(2);
  ctx.state.indexOn = base::getWord(second, settings::IndexFlagOffset) == 1;
  ctx.state.indexOnAtLoad = ctx.state.indexOn;

  base::Bytes first = file.read(1);
  ctx.state.catalogFileName =
      catalogNameFromField(base::getText(first, settings::NameOffset, settings::NameWidth));
  Colours c = checkColours(base::getWord(first, settings::ForegroundOffset),
                           base::getWord(first, settings::BackgroundOffset));
  ctx.state.foregroundColor = c.foreground;
  ctx.state.backgroundColor = c.background;
  ctx.state.accentColor = c.accent;
}

void toggleColours(Context& ctx) {
  ctx.files.openSettings(ctx.fs);
  base::Bytes record = ctx.files.settings.read(1);
  bool grey = ctx.state.foregroundColor == 7;
  base::putWord(record, settings::ForegroundOffset, grey ? 15 : 7);
  base::putWord(record, settings::BackgroundOffset, grey ? 1 : 0);
  ctx.keyboard.discardOne();
  ctx.files.settings.write(1, record);
}

void storeCatalogName(Context& ctx, std::string_view name) {
  ctx.files.openSettings(ctx.fs);
  base::Bytes record = ctx.files.settings.read(1);
  base::putText(record, settings::NameOffset, settings::NameWidth, name);
  ctx.files.settings.write(1, record);
}

}  // namespace shell
