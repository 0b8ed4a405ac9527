/*
 * Runs the program as a chain of entries: each screen or stage returns the entry to run next, and
 * runProgram dispatches it until one of the two ends is reached. A DosError thrown on the way is
 * turned into an entry by the error handler, so the loop resumes there. Both ends close the
 * indexes, the catalogue files and the reports through endProgram.
 */
#include "shell/shell_loop.h"

#include "base/dos_error.h"
#include "shell/error_handler.h"
#include "shell/file_name_screen.h"
#include "shell/index_opening.h"
#include "shell/level_screen.h"
#include "shell/main_menu.h"
#include "shell/startup.h"

namespace shell {
namespace {

Next dispatch(Context& ctx, Next where) {
  switch (where) {
    case Next::restartProgram:
      return restartProgram(ctx);
    case Next::restartCatalog:
      return restartCatalog(ctx);
    case Next::keepPageRestart:
      return keepPageRestart(ctx);
    case Next::pageModeFallback:
      return keySetup(ctx);
    case Next::reloadSettings:
      return reloadSettings(ctx);
    case Next::openCatalog:
      return openCatalog(ctx);
    case Next::showMainMenu:
      return showMainMenu(ctx);
    case Next::fileNameScreen:
      return fileNameScreen(ctx);
    case Next::levelScreen:
      return levelScreen(ctx);
    case Next::newEntries:
      // Called without a test: the main menu returns this entry and the next two only when their
      // functions are set.
      return ctx.functions.newEntries(ctx);
    case Next::editEntries:
      return ctx.functions.editEntries(ctx);
    case Next::searchEntries:
      return ctx.functions.searchEntries(ctx);
    case Next::runUtilities:
      runUtilities(ctx);
      return Next::showMainMenu;
    case Next::exitProgram:
    case Next::endProgram:
      break;
  }
  return where;
}

}  // namespace

void endProgram(Context& ctx) noexcept {
  closeIndexes(ctx);
  ctx.catalog.closeAll();
  if (ctx.functions.closeReports) ctx.functions.closeReports(ctx);
}

void exitProgram(Context& ctx) {
  // A DosError while drawing the closing screen is dropped, so that the files are still closed
  // below.
  try {
    ctx.screen.setPages(0, 0);
    ctx.screen.cls();
    ctx.screen.printAt(1, 1, "F O R   S T A M P   C O L L E C T O R S   Finished");
  } catch (const base::DosError&) {
  }
  endProgram(ctx);
}

void runProgram(Context& ctx) {
  programStart(ctx);
  Next where = Next::restartProgram;
  while (true) {
    // Both ends are taken before dispatch and outside the try block, so closing down does not lead
    // back into the error handler.
    if (where == Next::exitProgram) return exitProgram(ctx);
    if (where == Next::endProgram) return endProgram(ctx);
    try {
      where = dispatch(ctx, where);
    } catch (const base::DosError& e) {
      try {
        where = handleError(ctx, e.number);
      } catch (const base::DosError&) {
        where = Next::endProgram;  // the handler is not entered again for its own failure
      }
    }
  }
}

}  // namespace shell
