// OperatingLevel: Collector, Advanced or Description, stored per catalogue as
// the level word of header record 1 (this program writes 1, 3 or 5).
//
// The rest of the program compares levelCode with numbers (above 2: second
// page; above 3: memo from the second page; above 4: its legend), so a stored
// 6 or more behaves like Description and only its texts differ:
//
//   levelCode    menu name      level screen text
//   below 2      COLLECTOR      " COLLECTOR"
//   2 or 3       ADVANCED       " ADVANCED"
//   4 or 5       DESCRIPTION    " DESCRIPTION"
//   6 and above  NOT SET        " THERE IS AN ERROR - SELECT AN OPERATING LEVEL"
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace shell {

enum class OperatingLevel : std::int16_t { Collector = 1, Advanced = 3, Description = 5 };

std::string levelName(std::int16_t levelCode);
std::string levelText(std::int16_t levelCode);

// Main menu item 6. Ends in restartCatalog after F1, F3 or F5 stored a level,
// in reloadSettings after any other key.
Next levelScreen(Context& ctx);

}  // namespace shell
