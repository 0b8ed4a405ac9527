#include "search/search_screen.h"

#include <string>

#include "entries/entry_form.h"
#include "entries/field_editor.h"
#include "entries/form_pages.h"
#include "entries/new_entries.h"
#include "search/entry_range.h"
#include "search/index_walk.h"
#include "search/report_output.h"
#include "search/search_start.h"
#include "shell/conventions.h"

namespace search {
namespace {

using shell::Context;
using shell::FunctionMode;
using shell::PageMode;
namespace keys = console::keys;

void clearSearchState(Context& ctx) {
  auto& s = ctx.state;
  s.totalValue = 0;
  s.currentPage = 1;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  if (s.pageMode == PageMode::SeveralPages) ctx.screen.setPages(1, 1);
}

void showHelp(const shell::ScreenKit& kit) {
  static constexpr const char* Lines[] = {
      " F2 - TOGGLE OUTPUT                    :  F3 - LIST ALL ENTRIES SEQUENTIALLY ",
      " F4 - LIST ALL ENTRIES ALPHABETICALLY  :  F6 - START NORMAL SEARCH           ",
      " F7 - FIND DELETED ENTRIES             :  F8 - START NON-INDEXED SEARCH      ",
      " F9 - CLEAR SCREEN                     :  F10 - RETURN TO THE MAIN MENU      "};
  shell::reverseColors(kit);
  for (int i = 0; i < 4; ++i) kit.screen.printAt(20 + i, 1, Lines[i]);
  shell::normalColors(kit);
}

void nextOutputDevice(const shell::ScreenKit& kit, SearchSession& session) {
  kit.keyboard.discardOne();
  session.device = nextDevice(session.device);
  std::string name(deviceName(session.device));
  name.resize(10, ' ');
  shell::reverseColors(kit);
  kit.screen.printAt(25, 21, name);
  shell::normalColors(kit);
}

// F1 at the choice after an indexed search: a new entry that starts with the
// texts typed as the search's criteria. Its number is found as the new-entry screen
// finds it, from the entry count on past every entry saved beyond a stale
// count, so no saved entry is written over. The new-entry screen then runs
// until it leaves for a shell entry (its own F1 comes back here through the
// shell), so screens nest no deeper than this.
shell::Next newEntryFromCriteria(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  entries::FormState& form = session.form;
  form.cells = session.typedCells;
  s.formDrawn = false;
  form.formTitle = " INFORMATION ENTRY SCREEN ";
  s.functionMode = FunctionMode::NewEntry;
  s.nextEntryNumber = s.entryCount + 1;
  return entries::continueNewEntries(ctx, form);
}

// F4: the preparation of the index-order listing, then the listing.
RunEnd indexOrderListing(Context& ctx, SearchSession& session) {
  clearRangePrompts(ctx);
  if (isReportFile(session.device)) askReportFile(ctx, session.form, session.report);
  return listInIndexOrder(ctx, session);
}

// The criteria being typed, until a run ends or a key leaves the screen.
RunEnd typeCriteria(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  while (true) {
    entries::EditorExit exit = entries::editPage(ctx, session.form, s.currentPage);
    if (exit.kind == entries::EditorExit::Leave)
      return RunEnd::shellEntry(shell::Next::reloadSettings);
    if (exit.kind == entries::EditorExit::PageKey) {
      // Criteria on the form, and no entry a run has shown: the memo key
      // would open the memo of an entry the user never chose.
      if (!session.entryShown && entries::opensMemo(ctx, exit.key)) {
        ctx.screen.printChar(shell::glyph::Bell);
        continue;
      }
      entries::pageKey(ctx, session.form, exit.key);
      continue;
    }
    switch (exit.key.ch) {
      case keys::F1:
        showHelp(ctx);
        break;
      case keys::F2:
        nextOutputDevice(ctx, session);
        break;
      case keys::F3:
        return listEntryRange(ctx, session);
      case keys::F4:
        return indexOrderListing(ctx, session);
      case keys::F6:
        return startSearch(ctx, session);
      case keys::F7:
        return findDeleted(ctx, session);
      case keys::F8:
        session.indexOn = false;
        return startSearch(ctx, session);
      case keys::F9:
        return RunEnd::clearScreen();
      default:
        break;
    }
  }
}

}  // namespace

void openSearchScreen(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  entries::FormState& form = session.form;
  s.indexOn = s.indexOnAtLoad;
  session.indexOn = s.indexOn;
  if (s.pageMode == PageMode::SeveralPages) scr.setPages(1, 1);
  ctx.keyboard.discardOne();
  form.formTitle = " PRINT / SEARCH SCREEN ";
  shell::normalColors(ctx);
  scr.cls();
  session.device = OutputDevice::Monitor;
  s.functionMode = FunctionMode::SearchDrawing;
  // Both pages are drawn afresh: the screen was cleared and the cells emptied.
  s.formDrawn = false;
  s.secondPageDrawn = false;
  s.currentPage = 1;
  entries::drawFirstPage(ctx, form);
  form.cells.clearPage(entries::firstPageFields);
  form.cells.clearPage(entries::secondPageFields);
  scr.printAt(16, 48, "ENTER THE INFORMATION");
  scr.printAt(17, 48, "TO SEARCH FOR               ");
  s.functionMode = FunctionMode::Criteria;
  scr.blank(1, 68, 11);
  scr.printAt(22, 1, s.indexOn ? "[ INDEX ON ]" : "[ INDEX OFF ]");
}

shell::Next searchScreen(Context& ctx, SearchSession& session) {
  session.entryShown = false;
  RunEnd end = RunEnd::clearScreen();
  while (end.kind == RunEnd::OpenScreen || end.kind == RunEnd::ClearScreen) {
    if (end.kind == RunEnd::ClearScreen) clearSearchState(ctx);
    openSearchScreen(ctx, session);
    end = typeCriteria(ctx, session);
  }
  if (end.kind == RunEnd::NewEntry) return newEntryFromCriteria(ctx, session);
  return end.next;
}

}  // namespace search
