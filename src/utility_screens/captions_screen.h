// The captions editor: the ten renamable captions of the catalogue in use,
// each within its maximum length, with its default beside it.
//
//   row 1       work screen title " CAPTIONS "
//   row 3       "CATALOG: " and the catalogue name, from column 5
//   row 5       column headings "CAPTION OF", "TEXT", "LONGEST"
//   rows 7-16   one caption a row: its default from column 5, its text as an
//               input field from column 21 (marks 17 and 16 in the accent
//               colour, blanks at the end shown as code 177), its maximum
//               length at column 38
//   row 19-20   how to edit, from column 5
//   row 22      what saving did
//   row 25      " F5 - SAVE ", " F2 - DEFAULT ", " F10 - MENU " in reverse
//
// Typing overwrites at the cursor; Backspace blanks the character before it,
// Del takes out the one under it; Left, Right, Home and End move within the
// caption; Enter, Tab, Up and Down go to another caption; F2 puts back the
// default of the caption under the cursor; F5 stores all ten (where the
// catalogue program reads them) and returns to the menu after a key; Esc
// and F10 return without storing.
#pragma once

#include "utility_screens/utility_context.h"

namespace utility_screens {

void captionsScreen(UtilityContext& u);

}  // namespace utility_screens
