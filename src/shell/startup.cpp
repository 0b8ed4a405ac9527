#include "shell/startup.h"

#include "shell/conventions.h"
#include "shell/file_name_screen.h"
#include "shell/header_file.h"
#include "shell/settings_file.h"

namespace shell {

void closeIndexes(Context& ctx) {
  if (ctx.functions.closeIndexes) ctx.functions.closeIndexes(ctx);
}

void programStart(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.showCursor(true);
  scr.setCursorShape(4, 7);
  scr.printAt(1, 1, " - FOR STAMP COLLECTORS - ");
}

Next restartProgram(Context& ctx) {
  closeIndexes(ctx);
  ctx.files.closeAll();
  ctx.state.firstPass = true;
  return Next::restartCatalog;
}

Next restartCatalog(Context& ctx) {
  ctx.state.pageMode = PageMode::SeveralPages;
  ctx.keyboard.discardOne();
  return Next::keepPageRestart;
}

Next keepPageRestart(Context& ctx) {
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

Next reloadSettings(Context& ctx) {
  ctx.keyboard.discardOne();
  readStartupSettings(ctx);
  normalColors(ctx);
  return Next::openCatalog;
}

Next openCatalog(Context& ctx) {
  RunState& s = ctx.state;
  s.firstPass = false;
  DerivedNames names = deriveFileSet(s.catalogFileName);
  s.catalogFileName = names.catalogFileName;
  s.catalogDisplayName = names.catalogDisplayName;
  s.fileSet = names.fileSet;

  closeIndexes(ctx);
  auto indexNames = buildIndexNames(s.catalogFileName);
  if (!indexNames) {
    digitMessage(ctx);
    return Next::fileNameScreen;
  }
  s.fileSet.indexFiles = *indexNames;
  if (s.indexOn && ctx.functions.openIndexes) ctx.functions.openIndexes(ctx);

  loadHeaderValues(ctx);
  ctx.files.main.open(ctx.fs, s.fileSet.mainFile, MainRecordLength);
  if (s.levelCode > 2) {
    ctx.files.secondPage.open(ctx.fs, s.fileSet.secondPageFile, SecondPageRecordLength);
  } else {
    ctx.files.secondPage.close();
  }
  return Next::showMainMenu;
}

}  // namespace shell
