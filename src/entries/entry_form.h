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

}  // namespace entries
