// The menu's CSV import: the file, a dry run shown before anything is
// written, the question, then the import.
//
// It first says what it does (from row 4, column 10, wrapped at 60 columns)
// and asks for the file at row 13, column 10:
//   "FILE TO IMPORT (ENTER FOR STAMPS.CSV):"
// with the path typed on row 14 from column 10 (typed_path.h: absolute,
// relative to the catalogue's folder, or from "~"); Enter alone takes the
// catalogue's name with ".CSV" beside it, Esc returns to the menu. A name
// without a folder that does not exist as typed is looked up ignoring case.
//
// Then the dry run (utility::dryRunImport) runs with the progress screen,
// and its report shows on a screen that scrolls as the report screen does:
//   rows 3-22  the report: source, separator, character set, every column
//              and where it goes, the rows to import, passed over and
//              refused, the texts that would be cut and the amounts written
//              otherwise
//   row 23     how the file is read: "SEPARATOR: FROM THE HEADER ROW.
//              CHARACTER SET: UTF-8. F3, F4 CHANGE THEM."
//   row 24     "IMPORT 3 ENTRIES? (Y/N)", or why nothing can be imported;
//              "LINES 1-20 OF 45" from column 60
//   row 25     " Up Down PgUp PgDn - SCROLL ", " F3 - CHARSET ",
//              " F4 - SEPARATOR ", " Esc - MENU " in reverse
// F3 reads the file in the next character set (UTF-8, CP1252, LATIN1,
// CP437), F4 with the next separator (found from the header row, comma,
// semicolon, tab), each with a new dry run. Y imports with the progress
// screen and ends on the report screen (what it wrote, or every row that
// stopped it; F2 writes it to NAME.IMP), or on the outcome screen when it
// did not get so far; N or Esc returns to the menu and writes nothing.
#pragma once

#include "utility_screens/utility_context.h"

namespace utility_screens {

void importScreen(UtilityContext& u);

}  // namespace utility_screens
