// The entry form: drawing its two pages, writing the cells onto them, and
// showing a stored entry. One form serves every workflow; functionMode says
// which one owns it (0 new entries, 1 editing, 4-9 searching).
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// " ENTRY: " and n in 10 columns with thousands commas, at row 1, column 60.
void writeEntryNumberLine(const shell::ScreenKit& kit, float n);

// Draws the first page unless it is still on screen; always puts the cursor
// on the catalogue number (row 4, column 12).
void drawFirstPage(shell::Context& ctx, FormState& form);
// Writes the cells of the six first-page fields in reverse colours.
void printFirstPageCells(const shell::ScreenKit& kit, const FormState& form);

// Draws the second page unless it is still on screen; cursor to row 8, column 7.
void drawSecondPage(shell::Context& ctx, FormState& form);
// The reference lines (catalogue number, country) and the second-page cells.
void printSecondPageCells(const shell::ScreenKit& kit, const FormState& form);

// Reads entry n and shows it on the form (its texts, catalog/shown_texts.h,
// into form.shown and the cells); n becomes the current entry and its value
// is added to totalValue. Returns false when Esc was waiting, which
// abandons the display (the caller continues at restartProgram).
bool showEntry(shell::Context& ctx, FormState& form, float n);
// The same for a main record of entry n the caller has already read.
bool showEntryRecord(shell::Context& ctx, FormState& form, float n,
                     const catalog::MainRecord& record);
// The display steps alone, for a main record the caller has read into
// form.current and whose number it has put into nextEntryNumber.
bool showCurrentRecord(shell::Context& ctx, FormState& form);

// The display steps one by one, for a caller that runs them apart (a report
// run puts the form's part off until the screen can be seen). In the order
// showCurrentRecord runs them, on the entry in form.current:
// 1. Blanks row 22 from column 12, "LOADING...    " at row 20, column 5, the
//    status message (" NO INFORMATION HAS BEEN ENTERED " at row 22, column
//    12, or " ENTRY DELETED " at row 4, column 60, else the deletion mark's
//    columns blanked), row 2 blanked from column 50; the main record's texts
//    into form.shown, its catalogue number into its cells and the old keys.
//    Leaves the cursor at row 2, column 79 and reverse colours selected.
void showEntryStart(const shell::ScreenKit& kit, FormState& form);
// (Then showCurrentRecord looks for Esc.)
// 2. The other first-page fields into their cells, the old country and
//    denomination. (Then the value is added to the total.)
void fillFirstPageFields(FormState& form);
// 3. Above level 2, with form.currentSecondPage read: the texts of both
//    records into form.shown and the second page's fields into their cells.
void fillSecondPageFields(FormState& form);
// Step 3's cells alone, from an entry's texts (form.shown left as it is).
void fillSecondPageCells(FormState& form, const catalog::ShownTexts& texts);
// 4. The first page's cells on screen and "LOADING..." gone (row 20 blanked
//    from column 3, leaving the cursor at column 23), normal colours selected.
void showEntryCells(const shell::ScreenKit& kit, const FormState& form);

}  // namespace entries
