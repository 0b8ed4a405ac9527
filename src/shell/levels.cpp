/*
 * Names a stored level code and lets the user pick another level with one key. After F1, F3 or F5
 * levelScreen writes the new number to the header file, and the entry it returns makes the shell
 * load the header again; another key leaves the file as it was.
 */
#include "shell/levels.h"

#include "base/bytes.h"
#include "shell/conventions.h"
#include "shell/header_file.h"

namespace shell {

std::string levelName(std::int16_t code) {
  if (code < 2) return "COLLECTOR";
  if (code <= 3) return "ADVANCED";
  if (code <= 5) return "DESCRIPTION";
  return "NOT SET";
}

std::string levelText(std::int16_t code) {
  if (code >= 6) return " THERE IS AN ERROR - SELECT AN OPERATING LEVEL";
  return " " + levelName(code);
}

Next levelScreen(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(1, 1);
  scr.print(std::string(1, glyph::LeftMark) + " SELECT OPERATING LEVEL " + glyph::RightMark);
  scr.printAt(5, 1, "Current level is:" + levelText(ctx.state.levelCode));
  scr.printAt(7, 1, "F1 - Collector");
  scr.printAt(9, 1, "F3 - Advanced");
  scr.printAt(11, 1, "F5 - Description");
  scr.printAt(15, 1, "Select One: ");
  scr.locate(15, 13);
  console::Key key = ctx.keyboard.wait();
  OperatingLevel chosen;
  if (key.is(console::keys::F1))
    chosen = OperatingLevel::Collector;
  else if (key.is(console::keys::F3))
    chosen = OperatingLevel::Advanced;
  else if (key.is(console::keys::F5))
    chosen = OperatingLevel::Description;
  else
    return Next::reloadSettings;

  // Only the level word of the record is replaced before it is written back. ctx.state.levelCode
  // keeps the old number here; loadHeaderValues brings in the new one during the restart.
  base::Bytes record = reopenHeaderRecord1(ctx);
  scr.print(" VERSION SELECTED");
  ctx.keyboard.discardOne();
  base::putWord(record, header::LevelOffset, static_cast<std::int16_t>(chosen));
  writeHeaderRecord(ctx, header::LevelRecord, record);
  return Next::restartCatalog;
}

}  // namespace shell
