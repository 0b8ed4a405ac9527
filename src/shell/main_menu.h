// The main menu: six items, the colour toggle (F1), the page-mode toggle (F6)
// and the way out (Esc, F10). Returns the function chosen, as a shell entry.
#pragma once

#include <string>

#include "shell/context.h"

namespace shell {

// The text of menu item 1-6 as drawn (with the catalogue name and level).
std::string menuItemText(const RunState& s, int item);

Next showMainMenu(Context& ctx);

// Main menu item 4: closes the indexes, gives up the catalogue's lock and
// replaces this program by the utilities program. When it cannot be found or
// started, takes the lock again, writes a one-line message on the menu and
// returns false; the menu stays.
bool runUtilities(Context& ctx);

inline constexpr const char* UtilityProgram = "stamps-utility";

}  // namespace shell
