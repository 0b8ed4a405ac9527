// The menu of the utilities program, in the catalogue program's look.
//
//   row 1    18 characters of code 178, "    C A T A L O G   U T I L I T I E S    ",
//            18 more (columns 1-77)
//   row 3    " CATALOG [ " name (9 columns) " ]  LEVEL [ " level (12) " ] " from column 18
//   rows 5-15, every other row: the items, six in column 28, then column
//            52; the selected one in reverse colours
//   row 18   "Select a function: " at column 30; the answer area is columns 48-77
//   row 25   " INDEX [ ON  ] " (or OFF) at column 33 and " F10 - BACK TO CATALOG "
//            at column 57, in reverse
//
// Keys as at the catalogue's main menu: a digit starts its item, the cursor
// keys move the highlight (round from the last to the first), Enter starts
// the highlighted item, Esc and F10 leave; other keys flash
// " FUNCTION LOADING " and are ignored. After each item the menu is drawn
// again from the settings and header as they now stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utility_screens/utility_context.h"

namespace utility_screens {

struct MenuItem {
  std::string_view text;  // as drawn, framed by blanks
  void (*run)(UtilityContext&);
};

// The items in menu order; item n is started by the digit n.
const std::vector<MenuItem>& menuItems();

// Runs the menu until the user leaves it.
void runUtilityMenu(UtilityContext& u);

}  // namespace utility_screens
