// OperatingLevel: Collector, Advanced or Description, stored per catalogue as
// the level word of header record 1 (this program writes 1, 3 or 5).
//
// The program compares levelCode with numbers, never with names, so a stored
// 6 or more behaves like Description and only its texts differ:
//
//   levelCode    menu name      level screen text
//   below 2      COLLECTOR      " COLLECTOR"
//   2 or 3       ADVANCED       " ADVANCED"
//   4 or 5       DESCRIPTION    " DESCRIPTION"
//   6 and above  NOT SET        " THERE IS AN ERROR - SELECT AN OPERATING LEVEL"
//
// The rules below are the only tests of the level the program makes.
#pragma once

#include <cstdint>
#include <string>

namespace catalog {

enum class OperatingLevel : std::int16_t { Collector = 1, Advanced = 3, Description = 5 };

std::string levelName(std::int16_t levelCode);
std::string levelText(std::int16_t levelCode);

// Above 2: the second-page file is opened, read and written, the second form
// page opens, its criteria are collected and its fields are reported.
inline bool hasSecondPage(int levelCode) { return levelCode > 2; }
// Above 3: the memo opens from the second form page.
inline bool memoFromSecondPage(int levelCode) { return levelCode > 3; }
// Above 4: the second form page shows the legend of the way on to the memo.
inline bool showsMemoLegend(int levelCode) { return levelCode > 4; }

}  // namespace catalog
