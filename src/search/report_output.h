// Report output: what the printer and the report file receive from a run,
// and the dialogue that names the report file.
//
// Printer lines go through shell::printReportLine (out of paper is resumed
// in place); the page budget printedLines counts 5 per block at level 2 and
// below (a form feed once it reaches 56), 18 per block above (a form feed
// once it passes 46), 1 per printer line (56); a search header sets it to 12,
// 21 with the second-page lines. With Single sheets each form feed is
// followed by the sheet-change prompt, whose Esc ends the run. The report
// file gets the same blocks (no page logic) or its own line format.
#pragma once

#include <optional>

#include "entries/form_state.h"
#include "search/report_file.h"
#include "search/search_run.h"
#include "shell/context.h"

namespace search {

// askReportFile: asks at row 17, column 71 for the name ("STAMPS.DOC" when
// nothing is typed, else the text and ".DOC"); a text holding a "." or a name
// longer than 12 characters (14 with a drive letter) asks again. Then opens
// the file, says it was accepted and puts the cursor on the first field.
void askReportFile(shell::Context& ctx, entries::FormState& form, ReportFile& report);

// The criteria header of a search for the run's device: the file header
// (after askReportFile) or the printer header; for the monitor only the page
// budget is set to 0. Returns the end of the run when Esc was waiting after
// the second-page lines.
std::optional<RunEnd> outputCriteriaHeader(shell::Context& ctx, entries::FormState& form,
                                           SearchRun& run);

// The header of a listing in index order: to the printer (the page budget
// then 3) or the report file; nothing for the monitor.
void outputListingHeader(shell::Context& ctx, SearchRun& run);

// printEntry or writeEntry: entry n is put on the form (`how`, after the
// found-entry frame with Frame::FoundEntry) and its texts, made from its
// records, sent to the run's printer or report file; "PRINTING... " or
// "SAVING TO DISK" at row 20, column 5. The form's drawing is put off until
// the screen can show it (ReportDisplay). For the monitor only the form.
// Returns the end of the run when the display was abandoned (Esc) or Esc
// answered the sheet-change prompt.
std::optional<RunEnd> outputEntry(shell::Context& ctx, entries::FormState& form, SearchRun& run,
                                  float n, Display how, Frame frame);

// The total at the end of a search: printer an empty line, the total line and
// a form feed; Disk the total line; LineDsk and the monitor nothing.
void outputTotal(shell::Context& ctx, SearchRun& run);

}  // namespace search
