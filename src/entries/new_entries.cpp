#include "entries/new_entries.h"

#include <cmath>

#include "base/numbers.h"
#include "catalog/header_file.h"
#include "catalog/record_access.h"
#include "console/line_input.h"
#include "entries/entry_form.h"
#include "entries/field_editor.h"
#include "entries/form_pages.h"
#include "entries/save_entry.h"
#include "shell/conventions.h"

namespace entries {
namespace {

using shell::Context;
using shell::Next;
using shell::PageMode;
namespace keys = console::keys;

// Steps 3-5 of the screen: the form, the first free number, its number line.
void prepareEntry(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  shell::normalColors(ctx);
  drawFirstPage(ctx, form);
  // Entries saved beyond a stale stored count are passed over and counted.
  auto& main = ctx.catalog.main();
  catalog::MainRecord r = catalog::readMainRecord(main, s.nextEntryNumber);
  while (catalog::isTaken(r.status())) {
    s.nextEntryNumber += 1;
    scr.printAt(2, 50, "SEARCHING " + base::formatEntryNumber(s.entryCount) + " ... ");
    s.entryCount += 1;
    r = catalog::readMainRecord(main, s.nextEntryNumber);
  }
  scr.blank(2, 50, 29);
  if (s.pageMode == PageMode::SeveralPages) scr.setPages(1, 1);
  shell::normalColors(ctx);
  writeEntryNumberLine(ctx, s.nextEntryNumber);
  s.currentPage = 1;
}

Next leaveNewEntryScreen(Context& ctx) {
  ctx.keyboard.discardOne();
  catalog::storeEntryCount(ctx.catalog.openHeader(), ctx.state.nextEntryNumber - 1);
  return Next::restartProgram;
}

}  // namespace

Next openNewEntryScreen(Context& ctx, FormState& form) {
  ctx.state.functionMode = shell::FunctionMode::NewEntry;
  form.formTitle = " INFORMATION ENTRY SCREEN ";
  form.cells.clearPage(firstPageFields);
  form.cells.clearPage(secondPageFields);
  return continueNewEntries(ctx, form);
}

Next continueNewEntries(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  prepareEntry(ctx, form);
  while (true) {
    EditorExit exit = editPage(ctx, form, s.currentPage);
    if (exit.kind == EditorExit::Leave) return leaveNewEntryScreen(ctx);
    if (exit.kind == EditorExit::PageKey) {
      pageKey(ctx, form, exit.key);
      continue;
    }
    std::uint8_t f = exit.key.ch;
    if (f == keys::F5) {
      if (!saveEntry(ctx, form)) return Next::showMainMenu;
      prepareEntry(ctx, form);
    } else if (f == keys::F3) {
      if (!copyEntry(ctx, form)) return Next::restartProgram;
    } else if (f == keys::F1 && ctx.functions.searchEntries) {
      return Next::searchEntries;
    }
  }
}

bool copyEntry(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  const float newEntry = s.nextEntryNumber;
  if (form.copySource == 0) form.copySource = newEntry - 1;

  scr.blank(23, 1, 79);
  shell::reverseColors(ctx);
  scr.printAt(23, 10,
              " ENTRY TO COPY: " + base::formatUsing(form.copySource, 9, 0, true) +
                  "  TO CHANGE ENTER NEW NUMBER: ");
  std::string reply = console::readLine(scr, ctx.keyboard);
  // The reply is compared as typed; a fractional source that passes is cut
  // to its whole part when it is read.
  float v = static_cast<float>(base::readNumber(reply));

  float source;
  if (reply.empty()) {
    source = form.copySource;
  } else if (v > newEntry || v <= 0) {
    source = newEntry - 1;
    form.copySource = source;
  } else if (v > newEntry - 1) {
    source = 0;  // the new entry itself: refused below
  } else {
    source = std::trunc(v);
    form.copySource = source;
  }
  // There is nothing to copy from the new entry itself, nor before entry 1.
  source = std::trunc(source);
  if (source < 1) {
    shell::reverseColors(ctx);
    scr.printAt(23, 10, "THE NUMBER YOU ENTERED IS GREATER THAN THE TOTAL ENTRIES.      ");
    shell::normalColors(ctx);
    return true;
  }

  shell::normalColors(ctx);
  scr.blank(23, 1, 78);
  if (!showEntry(ctx, form, source)) return false;
  ctx.keyboard.discardOne();
  s.nextEntryNumber = newEntry;
  scr.printAt(1, 68, base::formatEntryNumber(newEntry) + " ");
  s.currentPage = 1;
  if (s.levelCode >= 2 && s.pageMode == PageMode::SeveralPages) scr.setPages(1, 1);
  if (form.copySource == newEntry - 1) form.copySource = 0;
  shell::normalColors(ctx);
  return true;
}

}  // namespace entries
