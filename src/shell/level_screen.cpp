/*
 * Shows the current operating level, takes one key and writes the level chosen with it to the
 * header file. The level code in the run state is not changed here, which is why a stored choice
 * ends in a restart.
 */
#include "shell/level_screen.h"

#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "shell/conventions.h"

namespace shell {

Next levelScreen(Context& ctx) {
  using catalog::OperatingLevel;
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(1, 1);
  scr.print(std::string(1, glyph::LeftMark) + " SELECT OPERATING LEVEL " + glyph::RightMark);
  scr.printAt(5, 1, "Current level is:" + catalog::levelText(ctx.state.levelCode));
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

  // Opened only after a valid choice, so another key writes nothing. The last else has returned by
  // now, so chosen is set on each path that gets here.
  platform::RecordFile& header = ctx.catalog.openHeader();
  scr.print(" VERSION SELECTED");
  ctx.keyboard.discardOne();
  catalog::storeLevel(header, static_cast<std::int16_t>(chosen));
  return Next::restartCatalog;
}

}  // namespace shell
