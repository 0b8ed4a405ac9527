// The menu's CSV export and the value summary (the import has a screen of
// its own: import_screen.h).
//
// The export first says what it does (from row 4, column 10, wrapped at 60
// columns) and asks for the file at row 13, column 10:
//   "FILE NAME (ENTER FOR STAMPS.CSV): " and a line typed after it
// a DOS name beside the catalogue (or on a mapped drive); Enter alone takes
// the catalogue's name with ".CSV", Esc returns to the menu. It then asks
// "DELETED ENTRIES TOO? (Y/N) " at row 15, runs with the progress screen
// and ends on the outcome screen.
//
// The summary runs with the progress screen and shows its lines on the
// report screen: F2 writes them to NAME.SUM, F3 the CSV form to
// NAME-SUM.CSV, beside the catalogue.
#pragma once

#include "utility_screens/utility_context.h"

namespace utility_screens {

void exportScreen(UtilityContext& u);
void summaryScreen(UtilityContext& u);

}  // namespace utility_screens
