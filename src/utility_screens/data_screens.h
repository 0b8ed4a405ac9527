// The menu's CSV export and import and the value summary.
//
// Export and import first say what they do (from row 4, column 10, wrapped
// at 60 columns) and ask for the file at row 13, column 10:
//   "FILE NAME (ENTER FOR STAMPS.CSV): " and a line typed after it
// a DOS name beside the catalogue (or on a mapped drive); Enter alone takes
// the catalogue's name with ".CSV", Esc returns to the menu. The export then
// asks "DELETED ENTRIES TOO? (Y/N) " at row 15, the import
// "Push Y to import, any other key for menu... " at row 15. Both run with
// the progress screen; the export ends on the outcome screen, the import on
// the report screen (what it wrote, or every row that stopped it; F2 writes
// it to NAME.IMP), or on the outcome screen when it did not get so far.
//
// The summary runs with the progress screen and shows its lines on the
// report screen: F2 writes them to NAME.SUM, F3 the CSV form to
// NAME-SUM.CSV, beside the catalogue.
#pragma once

#include "utility_screens/utility_context.h"

namespace utility_screens {

void exportScreen(UtilityContext& u);
void importScreen(UtilityContext& u);
void summaryScreen(UtilityContext& u);

}  // namespace utility_screens
