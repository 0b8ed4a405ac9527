/*
 * Asks for a catalogue name until one passes the checks or Esc leaves, then stores it with ".DAT"
 * in the settings. The run state's names are not changed here; the restart that follows has to
 * pick up the new one.
 */
#include "shell/file_name_screen.h"

#include "catalog/settings_file.h"
#include "console/line_input.h"
#include "shell/conventions.h"

namespace shell {

NameCheck checkLength(std::string_view entry) {
  // A drive prefix adds its two characters to the limit: "B:AIRMAILS" has 10 and passes, while
  // "STAMPBOOK" has 9 without a drive and is refused.
  std::size_t limit = entry.size() >= 2 && entry[1] == ':' ? 10 : 8;
  return entry.size() > limit ? NameCheck::TooLong : NameCheck::Accepted;
}

NameCheck checkCharacters(std::string_view entry) {
  // On this screen checkLength has already held the entry to 10 characters, so the bound of 14
  // cuts nothing off.
  for (std::size_t i = 0; i < entry.size() && i < 14; ++i) {
    char c = entry[i];
    if (c == '.' || (c >= '1' && c <= '9')) return NameCheck::BadCharacter;
  }
  return NameCheck::Accepted;
}

Next fileNameScreen(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  while (true) {
    scr.printLine("Current Filename: " + ctx.state.catalogDisplayName);
    scr.printLine();
    scr.print("Enter drive and file name to use: ");
    std::string entry = console::readLine(scr, ctx.keyboard);
    scr.printLine();
    // Esc arrives as a one-character text, so it is tested before the entry is treated as a name.
    if (entry == "\x1b") return Next::showMainMenu;
    if (entry.empty()) entry = "STAMPS";

    scr.printLine();
    scr.print("SAVING NEW NAME... ");
    bool valid = checkLength(entry) == NameCheck::Accepted;
    if (valid) {
      scr.print("LENGTH " + printedNumber(static_cast<double>(entry.size())) + " VERIFY " + entry +
                "  ");
      valid = checkCharacters(entry) == NameCheck::Accepted;
    }
    if (valid) {
      catalog::storeCatalogName(ctx.catalog.openSettings(), entry + ".DAT");
      return Next::restartCatalog;
    }
    scr.printLine();
    scr.printLine("INVALID FILENAME. ENTER ANOTHER FILENAME.");
    scr.printLine();
  }
}

void digitMessage(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(5, 1);
  scr.printLine("You are using filename: " + ctx.state.catalogFileName);
  scr.printLine();
  scr.printLine("Numbers may not be used in a filename.");
  scr.printLine();
  waitPrompt(ctx, PushAnyKeyForMenu);
}

}  // namespace shell
