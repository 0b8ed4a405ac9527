/*
 * Draws the form's two pages, fills its cells from a stored entry and prints them. The cells in
 * FormState hold the field contents; the page functions draw captions, brackets and fillers, and
 * separate functions print the cells over them. With several screen pages, formDrawn and
 * secondPageDrawn tell whether a page can simply be switched to instead of drawn again. To show an
 * entry, the record and its number go into the form and the context first, then the display steps
 * run in a fixed order, with one look for Esc before the remaining cells are filled.
 */
#include "entries/entry_form.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/amounts.h"
#include "base/numbers.h"
#include "catalog/levels.h"
#include "catalog/record_access.h"
#include "shell/conventions.h"

namespace entries {
namespace {

using shell::Context;
using shell::FunctionMode;
using shell::PageMode;
namespace glyph = shell::glyph;

struct LegendItem {
  int column;
  const char* text;
};

// The tests run in order and a later match replaces an earlier one; a mode that matches none keeps
// the new-entry legend. Search results also blank columns 1-65 of row 25 first, so that nothing of
// a longer legend shows between their items.
void drawLegend(Context& ctx) {
  FunctionMode mode = ctx.state.functionMode;
  static const LegendItem newEntries[] = {
      {1, " F3 - COPY LAST ENTRY "}, {41, " F5 - SAVE "}, {67, " F10 - MENU "}};
  static const LegendItem editing[] = {{1, " F1/2 - BWD/FWD "},
                                       {18, " F4 - DELETE "},
                                       {32, " F5 - SAVE "},
                                       {58, " F9 - NEW "},
                                       {69, " F10 - MENU "}};
  static const LegendItem criteria[] = {{1, " F1 - HELP "},
                                        {15, " F2 - MONITOR    "},
                                        {35, " F3/4 ALL "},
                                        {48, " F6/7/8 - START "},
                                        {68, " F10 - EXIT "}};
  static const LegendItem results[] = {{1, " F1 - SEARCH AGAIN "},
                                       {27, " F5 - SAVE CHANGES "},
                                       {49, " F9 - END SEARCH "},
                                       {69, " F10 - EXIT "}};
  std::span<const LegendItem> items = newEntries;
  if (mode == FunctionMode::Edit) items = editing;
  if (mode == FunctionMode::SearchDrawing || mode == FunctionMode::Criteria) items = criteria;
  if (shell::showsSearchResult(mode)) {
    shell::normalColors(ctx);
    ctx.screen.blank(25, 1, 65);
    items = results;
  }
  for (const auto& item : items) shell::legend(ctx, 25, item.column, item.text);
}

// The caption is printed from column 1 and the bracket follows directly, so a caption must be
// exactly f.open - 1 characters long. "CATALOG # " has 10, which puts the bracket in column 11,
// the fillers in 12-19 and the closing bracket in 20.
void drawField(const shell::ScreenKit& kit, int row, const std::string& caption,
               const FieldSpec& f) {
  auto& scr = kit.screen;
  scr.locate(row, 1);
  shell::normalColors(kit);
  scr.print(caption);
  shell::accentColors(kit);
  scr.printChar(glyph::LeftMark);
  shell::normalColors(kit);
  scr.print(std::string(static_cast<std::size_t>(f.width()), glyph::Filler));
  shell::accentColors(kit);
  scr.printChar(glyph::RightMark);
  shell::normalColors(kit);
}

std::string firstPageCaption(const Context& ctx, int i) {
  static const char* fixed[] = {"CATALOG # ", "COUNTRY ", "DENOMINATION ",
                                "YEAR ",      nullptr,    "VALUE "};
  if (fixed[i]) return fixed[i];
  // Only the description (i = 4) gets here. Cutting or padding to 11 characters and adding a blank
  // makes 12, so the bracket lands in column 13 whatever the label's length.
  std::string caption = ctx.state.labels.descriptionCaption().substr(0, 11);
  caption.resize(11, ' ');
  return caption + " ";
}

void printCells(const shell::ScreenKit& kit, const FormState& form, const FieldSpec& f) {
  kit.screen.locate(f.row, f.first);
  kit.screen.print(form.cells.text(f));
}

// Puts a field's shown text (its full width, see form_fields.h) into its cells.
void fillCells(FormState& form, const FieldSpec& f, const std::string& shown) {
  // Column c takes character c - first: for VALUE, column 8 gets character 0 and column 15
  // character 7. The text must therefore be at least as long as the field is wide.
  for (int c = f.first; c <= f.last; ++c)
    form.cells.set(f.cellRow, c,
                   static_cast<std::uint8_t>(shown[static_cast<std::size_t>(c - f.first)]));
}

// The deletion mark's 15 cells as the form has them without it: blanks in
// normal colours. The colours selected before are selected again.
void clearDeletionMark(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  // showEntryStart calls this with reverse colours selected and may print its next message in
  // them, so the selection has to survive the blanking.
  const int foreground = scr.foreground(), background = scr.background();
  shell::normalColors(kit);
  scr.blank(4, 60, 15);
  scr.color(foreground, background);
}

// A cleared page with the title bar and, except for search criteria, the entry number.
void clearForPage(Context& ctx, const FormState& form) {
  shell::normalColors(ctx);
  ctx.screen.cls();
  shell::workScreenTitle(ctx, form.formTitle);
  if (ctx.state.functionMode != FunctionMode::Criteria)
    writeEntryNumberLine(ctx, ctx.state.nextEntryNumber);
}

}  // namespace

void writeEntryNumberLine(const shell::ScreenKit& kit, float n) {
  // One write of the whole line where the number has its 10 columns (every
  // entry's does); reports write it for every entry they output.
  static constexpr std::string_view Label = " ENTRY: ";
  const std::string number = base::formatEntryNumber(n);
  std::array<char, Label.size() + 10> line{};
  // The array has room for exactly 8 + 10 characters, so a number of any other length goes through
  // a string instead. In the usual case the inner copy returns the position after the label, where
  // the outer one puts the number.
  if (number.size() != 10) {
    kit.screen.printAt(1, 60, std::string(Label) + number);
    return;
  }
  std::copy(number.begin(), number.end(), std::copy(Label.begin(), Label.end(), line.begin()));
  kit.screen.printAt(1, 60, std::string_view(line.data(), line.size()));
}

void drawFirstPage(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  form.cursorRow = 4;
  form.cursorColumn = 12;
  // With several pages the switch comes before the test, so the first page is in use even when
  // nothing is drawn. With one page formDrawn is not consulted, because the second page uses the
  // same screen.
  if (s.pageMode == PageMode::SeveralPages) {
    scr.setPages(1, 1);
    if (s.formDrawn) return;
  }
  clearForPage(ctx, form);
  drawLegend(ctx);
  shell::normalColors(ctx);
  s.formDrawn = true;
  for (int i = 0; i < 6; ++i) {
    const FieldSpec& f = firstPageFields[static_cast<std::size_t>(i)];
    drawField(ctx, f.row, firstPageCaption(ctx, i), f);
    // Relies on drawField leaving the cursor behind the closing bracket in column 13; the blanks
    // cover columns 14-38.
    if (f.row == 10) scr.print(std::string(25, ' '));
  }
  if (catalog::hasSecondPage(s.levelCode)) {
    scr.blank(20, 48, 30);
    scr.blank(22, 30, 30);
    shell::legend(ctx, 21, 50, " PgDn - NEXT PAGE     ");
  }
}

void printFirstPageCells(const shell::ScreenKit& kit, const FormState& form) {
  shell::reverseColors(kit);
  for (const auto& f : firstPageFields) printCells(kit, form, f);
  shell::normalColors(kit);
}

void drawSecondPage(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  form.cursorRow = 8;
  form.cursorColumn = 7;
  writeEntryNumberLine(ctx, s.nextEntryNumber);
  if (s.pageMode == PageMode::SeveralPages) {
    scr.setPages(2, 2);
    if (s.secondPageDrawn) return;
  }
  clearForPage(ctx, form);
  for (int i = 0; i < 9; ++i) {
    const FieldSpec& f = secondPageFields[static_cast<std::size_t>(i)];
    drawField(ctx, f.row, s.labels[secondPageCaption(i)] + " ", f);
  }
  s.secondPageDrawn = true;
  shell::legend(ctx, 17, 50, " PgUp - PREVIOUS PAGE ");
  if (catalog::showsMemoLegend(s.levelCode)) shell::legend(ctx, 18, 50, " PgDn - NEXT PAGE     ");
  shell::normalColors(ctx);
}

// Catalogue number and country stand in the same rows and columns as on the first page, so the
// first-page field specs place them between these brackets. They are printed in normal colours and
// are not in secondPageFields, so the editor does not reach them on this page.
void printSecondPageCells(const shell::ScreenKit& kit, const FormState& form) {
  auto& scr = kit.screen;
  shell::normalColors(kit);
  scr.printAt(4, 1,
              std::string("CATALOG # ") + glyph::LeftMark + std::string(8, glyph::Filler) +
                  glyph::RightMark);
  printCells(kit, form, firstPageFields[0]);
  scr.printAt(6, 1,
              std::string("COUNTRY ") + glyph::LeftMark + std::string(15, glyph::Filler) +
                  glyph::RightMark);
  printCells(kit, form, firstPageFields[1]);
  shell::reverseColors(kit);
  for (const auto& f : secondPageFields) printCells(kit, form, f);
  shell::normalColors(kit);
}

bool showEntry(Context& ctx, FormState& form, float n) {
  return showEntryRecord(ctx, form, n, catalog::readMainRecord(ctx.catalog.main(), n));
}

bool showEntryRecord(Context& ctx, FormState& form, float n, const catalog::MainRecord& record) {
  form.current = record;
  // Has to be set before showCurrentRecord, which reads the second-page record by this number.
  ctx.state.nextEntryNumber = n;
  writeEntryNumberLine(ctx, n);
  return showCurrentRecord(ctx, form);
}

void showEntryStart(const shell::ScreenKit& kit, FormState& form) {
  auto& scr = kit.screen;
  const catalog::MainRecord& r = form.current;
  scr.blank(22, 12, 35);
  scr.printAt(20, 5, "LOADING...    ");
  // The second record has not been read yet, so only the main record's texts are asked for;
  // fillSecondPageFields asks again with both.
  catalog::shownTexts(r.bytes, {}, form.shown);
  shell::reverseColors(kit);
  fillCells(form, firstPageFields[0], form.shown.fields[0]);

  std::int16_t status = r.status();
  // The mark of a deleted entry shown before would otherwise stay on screen.
  if (!catalog::isDeleted(status)) clearDeletionMark(kit);
  if (catalog::formShowsNoInformation(status)) {
    scr.printAt(22, 12, " NO INFORMATION HAS BEEN ENTERED ");
  } else if (catalog::isDeleted(status)) {
    scr.printAt(4, 60, " ENTRY DELETED ");
    scr.printLine();
  } else {
    shell::normalColors(kit);
  }
  scr.blank(2, 50, 29);
  shell::reverseColors(kit);
  form.oldKeys.catalogNumber = r.get(catalog::mainfield::catalogNumber);
}

// Starts at 1 because showEntryStart has already filled the catalogue number, and takes its texts
// from the form.shown that step prepared.
void fillFirstPageFields(FormState& form) {
  namespace mainfield = catalog::mainfield;
  for (std::size_t i = 1; i < firstPageFields.size(); ++i)
    fillCells(form, firstPageFields[i], form.shown.fields[i]);
  form.oldKeys.country = form.current.get(mainfield::country);
  form.oldKeys.denomination = form.current.get(mainfield::denomination);
}

void fillSecondPageFields(FormState& form) {
  catalog::shownTexts(form.current.bytes, form.currentSecondPage.bytes, form.shown);
  fillSecondPageCells(form, form.shown);
}

void fillSecondPageCells(FormState& form, const catalog::ShownTexts& texts) {
  for (std::size_t i = 0; i < secondPageFields.size(); ++i)
    fillCells(form, secondPageFields[i], texts.fields[catalog::FirstSecondPageText + i]);
}

void showEntryCells(const shell::ScreenKit& kit, const FormState& form) {
  shell::normalColors(kit);
  printFirstPageCells(kit, form);
  kit.screen.blank(20, 3, 20);
}

bool showCurrentRecord(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  showEntryStart(ctx, form);
  auto waiting = ctx.keyboard.poll();
  // Leaving here keeps the new record, its number and its catalogue number in the form, while the
  // other cells, the old country and denomination and totalValue are still those from before.
  if (waiting && waiting->is(console::keys::Esc)) return false;
  fillFirstPageFields(form);
  // Adds to the running total instead of setting it, so showing the same entry again counts its
  // value again.
  s.totalValue += base::readAmount(form.shown.fields[catalog::ValueText]);
  if (catalog::hasSecondPage(s.levelCode)) {
    form.currentSecondPage =
        catalog::readSecondPageRecord(ctx.catalog.secondPage(), s.nextEntryNumber);
    fillSecondPageFields(form);
  }
  showEntryCells(ctx, form);
  // A second page drawn earlier still carries the previous entry's number; clearing the flag makes
  // the next drawSecondPage draw it anew.
  s.secondPageDrawn = false;
  return true;
}

}  // namespace entries
