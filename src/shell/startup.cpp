/*
 * Brings a catalogue on line in short stages, each returning the entry of the next, so that a
 * change can re-enter at the stage it needs. The order matters because each step feeds a later
 * one. The settings file gives the catalogue name, the name gives the file set, and the header
 * file gives the level with which the entry files are opened. The results are kept in the run
 * state, the colours in the context.
 */
#include "shell/startup.h"

#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/settings_file.h"
#include "shell/catalogue_lock.h"
#include "shell/conventions.h"
#include "shell/file_name_screen.h"
#include "shell/index_opening.h"

namespace shell {

void programStart(const ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.cls();
  scr.showCursor(true);
  scr.setCursorShape(4, 7);
  scr.printAt(1, 1, " - FOR STAMP COLLECTORS - ");
}

Next restartProgram(Context& ctx) {
  closeIndexes(ctx);
  ctx.catalog.closeAll();
  if (ctx.functions.closeReports) ctx.functions.closeReports(ctx);
  // Keeps keySetup from printing the loading notice on this pass; openCatalog clears the flag.
  ctx.state.firstPass = true;
  return Next::restartCatalog;
}

Next restartCatalog(Context& ctx) {
  ctx.state.pageMode = PageMode::SeveralPages;
  ctx.keyboard.discardOne();
  return Next::keepPageRestart;
}

Next keepPageRestart(Context& ctx) {
  // In one-page mode the screen is left as it is; otherwise the work ends on page 1.
  if (ctx.state.pageMode == PageMode::SeveralPages) {
    auto& scr = ctx.screen;
    for (int page = 1; page <= 3; ++page) {
      scr.setPages(page, 1);
      scr.cls();
    }
    scr.setPages(1, 1);
  }
  return Next::pageModeFallback;
}

Next keySetup(Context& ctx) {
  if (!ctx.state.firstPass) ctx.screen.print(" - LOADING NEW SETTINGS - ");
  // The function keys deliver their single codes by the keyboard's own decoding.
  return Next::reloadSettings;
}

void readStartupSettings(Context& ctx) {
  catalog::Settings read = catalog::readSettings(ctx.catalog.openSettings());
  RunState& s = ctx.state;
  s.indexOn = read.indexOn;
  s.indexOnAtLoad = read.indexOn;
  s.catalogFileName = read.catalogFileName;
  ctx.colours = read.colours;
}

void loadHeaderValues(Context& ctx) {
  catalog::HeaderValues v = catalog::readHeaderValues(ctx.catalog.openHeader());
  RunState& s = ctx.state;
  s.entryCount = v.entryCount;
  // Numbers run on from the count: with 120 entries stored, the next one is 121.
  s.nextEntryNumber = v.entryCount + 1;
  s.levelCode = v.levelCode;
  s.levelName = catalog::levelName(v.levelCode);
  s.lastEntryNumber = v.lastEntryNumber;
  s.labels = v.labels;
  s.memoNextRecord = v.memoNextRecord;
}

Next reloadSettings(Context& ctx) {
  ctx.keyboard.discardOne();
  readStartupSettings(ctx);
  normalColors(ctx);
  return Next::openCatalog;
}

Next openCatalog(Context& ctx) {
  RunState& s = ctx.state;
  // Cleared before the early returns below, so a later pass through keySetup, such as after a
  // change of level, prints the notice even if this opening does not finish.
  s.firstPass = false;
  catalog::DerivedNames names = catalog::deriveFileSet(s.catalogFileName);
  s.catalogFileName = names.catalogFileName;
  s.catalogDisplayName = names.catalogDisplayName;
  // Set without index names first, so the catalogue object already has the new names if the index
  // names cannot be built and the file name screen comes up.
  ctx.catalog.setFileSet(names.fileSet);

  // Indexes left open by an earlier pass are closed before new names are tried, whichever way this
  // function then returns.
  closeIndexes(ctx);
  auto indexNames = catalog::buildIndexNames(s.catalogFileName);
  if (!indexNames) {
    digitMessage(ctx);
    return Next::fileNameScreen;
  }
  catalog::CatalogFileSet withIndexes = names.fileSet;
  withIndexes.indexFiles = *indexNames;
  catalog::checkFileSetNames(withIndexes);  // before any file of the set is opened
  ctx.catalog.setFileSet(withIndexes);
  // Shared with other runs of this program; the utilities program's writing
  // work waits until it is given up, and this waits for that work, reading
  // the settings it may have changed again.
  switch (takeCatalogueLock(ctx)) {
    case CatalogueLock::Taken:
      break;
    case CatalogueLock::TakenAtLast:
      return Next::reloadSettings;
    case CatalogueLock::Left:
      return Next::exitProgram;
  }
  openIndexes(ctx);
  loadHeaderValues(ctx);
  // Must follow loadHeaderValues, which has just set the level code passed here.
  ctx.catalog.openEntryFiles(s.levelCode);
  return Next::showMainMenu;
}

}  // namespace shell
