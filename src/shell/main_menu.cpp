/*
 * Draws the main menu, moves the highlight and turns a key into the shell entry that runs next.
 * showMainMenu resets the work state, draws the menu and then loops until a key gives an entry to
 * return. The highlighted item is kept in ctx.state.menuSelection, which the arrow keys change and
 * Enter reads. The utilities are started from inside the loop, so the menu is still there when
 * they cannot be run.
 */
#include "shell/main_menu.h"

#include <cstring>

#include "catalog/settings_file.h"
#include "platform/handover.h"
#include "shell/conventions.h"
#include "shell/index_opening.h"

namespace shell {
namespace {

namespace keys = console::keys;

// The colour toggle: record 1 of the settings file gets the other scheme.
void toggleColours(Context& ctx) {
  // The new scheme is worked out from the colours in use and goes only to the file. ctx.colours
  // changes when the caller's reloadSettings reads the file again.
  platform::RecordFile& settings = ctx.catalog.openSettings();
  catalog::Colours next = catalog::toggledColours(ctx.colours.foreground);
  ctx.keyboard.discardOne();
  catalog::storeColours(settings, next.foreground, next.background);
}

constexpr int FirstItemRow = 5;
constexpr int ItemColumn = 28;
constexpr int AnswerRow = 18;
constexpr int AnswerColumn = 48;

void drawItem(Context& ctx, int item, bool selected) {
  if (selected)
    reverseColors(ctx);
  else
    normalColors(ctx);
  // Items stand on every second row: item 1 on row 5, item 6 on 5 + 2 * 5 = 15. The normal colours
  // are set again afterwards, so that a highlighted item does not colour what is printed next.
  ctx.screen.printAt(FirstItemRow + 2 * (item - 1), ItemColumn, menuItemText(ctx.state, item));
  normalColors(ctx);
}

void drawMenu(Context& ctx) {
  auto& scr = ctx.screen;
  scr.locate(1, 1);
  titleBar(ctx);
  scr.print(" F O R   S T A M P   C O L L E C T O R S ");
  titleBar(ctx);
  if (ctx.state.pageMode == PageMode::OnePage) {
    scr.printAt(1, 2, std::string(1, glyph::PageMark));
    scr.printAt(1, 78, std::string(1, glyph::PageMark));
  }
  for (int item = 1; item <= 6; ++item) drawItem(ctx, item, item == 1);
  // Must name the item highlighted by the loop above, since moveSelection redraws this one as
  // unselected first.
  ctx.state.menuSelection = 1;
  legend(ctx, 25, 1, " F1 - TOGGLE COLOR ");
  legend(ctx, 25, 33, " INDEX [     ] ");
  reverseColors(ctx);
  scr.printAt(25, 42, ctx.state.indexOn ? "ON " : "OFF");
  normalColors(ctx);
  legend(ctx, 25, 69, " F10 - DOS ");
  scr.printAt(AnswerRow, 30, "Select a function: ");
}

void moveSelection(Context& ctx, int step) {
  int& sel = ctx.state.menuSelection;
  drawItem(ctx, sel, false);
  // Wraps at both ends. Up from item 1 gives (0 - 1 + 6) % 6 + 1 = 6, and Down from item 6 gives
  // (5 + 1 + 6) % 6 + 1 = 1. Adding 6 keeps the left side of % from going negative.
  sel = (sel - 1 + step + 6) % 6 + 1;
  drawItem(ctx, sel, true);
}

// The entry of item 1-6, or nothing when that function is not available.
std::optional<Next> startFunction(Context& ctx, int item) {
  // The first three functions may be unset. They are tested here because dispatch in the shell
  // loop calls them without a test.
  const Functions& f = ctx.functions;
  switch (item) {
    case 1:
      if (f.newEntries) return Next::newEntries;
      return std::nullopt;
    case 2:
      if (f.editEntries) return Next::editEntries;
      return std::nullopt;
    case 3:
      if (f.searchEntries) return Next::searchEntries;
      return std::nullopt;
    case 4:
      return Next::runUtilities;
    case 5:
      return Next::fileNameScreen;
    default:
      return Next::levelScreen;
  }
}

}  // namespace

std::string menuItemText(const RunState& s, int item) {
  switch (item) {
    case 1:
      return " <1> Enter New Stamps ";
    case 2:
      return " <2> Edit Existing Entry ";
    case 3:
      return " <3> Search / Printed Reports ";
    case 4:
      return " <4> Catalog Utilities ";
    case 5:
      return " <5> File Name [ " + fitted(s.catalogDisplayName, 9) + " ] ";
    default:
      return " <6> Level [ " + fitted(s.levelName, 12) + " ] ";
  }
}

bool runUtilities(Context& ctx) {
  auto& scr = ctx.screen;
  scr.printAt(20, 30, " LOADING STAMP CATALOG UTILITIES         ");
  auto program = platform::findCompanion(UtilityProgram, ctx.selfExecutable, ctx.env);
  std::string message = "UTILITIES PROGRAM " + std::string(UtilityProgram) + " NOT FOUND";
  if (program && ctx.exec) {
    closeIndexes(ctx);
    // Remembered so that the lock is taken again only if it was held before.
    const bool locked = ctx.catalog.locked();
    ctx.catalog.unlock();  // the utilities program may write the files now
    if (ctx.terminal.suspend) ctx.terminal.suspend();
    // A successful start replaces this program, so the lines below run only after a failure. They
    // undo the preparations in turn: terminal, lock, then indexes.
    int error = ctx.exec(*program);
    if (ctx.terminal.resume) ctx.terminal.resume();
    if (locked && ctx.catalog.lock(platform::FileLock::Mode::Shared, true)) ctx.catalog.markInUse();
    openIndexes(ctx);
    message = "CAN'T START " + std::string(UtilityProgram) + ": " + std::strerror(error);
  }
  scr.printAt(20, 30, fitted(message, 50));
  return false;
}

Next showMainMenu(Context& ctx) {
  auto& scr = ctx.screen;
  RunState& s = ctx.state;
  if (s.pageMode == PageMode::SeveralPages) scr.setPages(1, 1);
  normalColors(ctx);
  scr.setBorderColor(0);
  s.resetWorkState();
  scr.cls();
  drawMenu(ctx);

  while (true) {
    scr.locate(AnswerRow, AnswerColumn);
    scr.showCursor(true);
    normalColors(ctx);
    console::Key key = ctx.keyboard.wait();
    // Extended keys end here, before the answer field is written to; only the two arrows have an
    // effect.
    if (key.isExtended()) {
      if (key.scan == keys::Down) moveSelection(ctx, 1);
      if (key.scan == keys::Up) moveSelection(ctx, -1);
      continue;
    }
    if (key.is(keys::F1)) {
      toggleColours(ctx);
      return Next::reloadSettings;
    }
    if (key.is(keys::F6)) {
      // The menu is entered again from the top because the page setting and the marks in row 1
      // depend on the mode.
      s.pageMode =
          s.pageMode == PageMode::SeveralPages ? PageMode::OnePage : PageMode::SeveralPages;
      return Next::showMainMenu;
    }
    scr.printAt(AnswerRow, AnswerColumn, " FUNCTION LOADING ");
    int item = 0;
    if (key.is(keys::Enter)) item = s.menuSelection;
    // A digit picks its item directly, whatever is highlighted: '3' - '0' is 3. With neither Enter
    // nor a digit from 1 to 6, item stays 0 and the loading text is wiped.
    if (key.ch >= '1' && key.ch <= '6') item = key.ch - '0';
    if (key.is(keys::Esc)) return Next::exitProgram;
    if (item == 0) {
      scr.blank(AnswerRow, AnswerColumn, 30);
      continue;
    }
    if (auto next = startFunction(ctx, item)) {
      // Run here and not returned to the shell loop, which would show the menu afresh and clear
      // the message runUtilities leaves on row 20.
      if (*next != Next::runUtilities) return *next;
      runUtilities(ctx);
    }
  }
}

}  // namespace shell
