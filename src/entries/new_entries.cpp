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

// Step 4: the first free entry number from nextEntryNumber on. Entries saved
// beyond a stale stored count are passed over and counted. False when no
// number up to the highest a new entry may get is free (or the count read
// from the header is beyond it): the number can then not grow by one.
bool findFreeNumber(Context& ctx) {
  auto& s = ctx.state;
  if (!(s.nextEntryNumber <= catalog::MaxNewEntryNumber)) return false;
  auto& main = ctx.catalog.main();
  catalog::MainRecord r = catalog::readMainRecord(main, s.nextEntryNumber);
  while (catalog::isTaken(r.status())) {
    s.nextEntryNumber += 1;  // exact: at most MaxEntryNumber
    ctx.screen.printAt(2, 50, "SEARCHING " + base::formatEntryNumber(s.entryCount) + " ... ");
    s.entryCount += 1;
    if (s.nextEntryNumber > catalog::MaxNewEntryNumber) return false;
    r = catalog::readMainRecord(main, s.nextEntryNumber);
  }
  ctx.screen.blank(2, 50, 29);
  return true;
}

// Steps 3-5 of the screen: the form, the first free number, its number line.
// False when there is no number for a new entry or the chain's last entry
// is beyond the entry numbers: nothing may be saved.
bool prepareEntry(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  shell::normalColors(ctx);
  drawFirstPage(ctx, form);
  if (!findFreeNumber(ctx) || !(s.lastEntryNumber <= catalog::MaxEntryNumber)) return false;
  if (s.pageMode == PageMode::SeveralPages) ctx.screen.setPages(1, 1);
  shell::normalColors(ctx);
  writeEntryNumberLine(ctx, s.nextEntryNumber);
  s.currentPage = 1;
  return true;
}

// The screen cannot number a new entry. The entry count is stored as leaving
// stores it, unless the header's count was itself beyond the exact numbers
// (storing it back as a float would change it); then the program restarts.
Next noEntryNumberLeft(Context& ctx) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  scr.cls();
  scr.printAt(5, 10, "THERE IS NO ENTRY NUMBER LEFT FOR A NEW ENTRY.");
  scr.printAt(7, 10, "ENTRY NUMBERS CAN NOT GO ABOVE 16,777,215.");
  scr.printAt(9, 10, "A HIGHER ENTRY COUNT OR LAST ENTRY MEANS A DAMAGED CATALOG.");
  scr.printAt(12, 10, shell::PushAnyKeyForMenu);
  (void)ctx.keyboard.wait();
  if (s.entryCount < catalog::MaxEntryNumber)
    catalog::storeEntryCount(ctx.catalog.openHeader(), s.nextEntryNumber - 1);
  return Next::restartProgram;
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
  if (!prepareEntry(ctx, form)) return noEntryNumberLeft(ctx);
  printFirstPageCells(ctx, form);  // texts the cells already hold start the entry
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
      if (!prepareEntry(ctx, form)) return noEntryNumberLeft(ctx);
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
