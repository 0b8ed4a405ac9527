// The menu's work: each runs its work from the utility library with the
// progress screen, then shows how it went and returns to the menu.
//
// The outcome screen (index on, off, rebuild, and every refusal or failure)
// writes the work's message from row 10, column 10, wrapped at 60 columns,
// then "Push any key for menu... " two rows below it. A check and a repair
// end on the report screen instead; a repair first asks whether to go on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utility_screens/utility_context.h"

namespace utility_screens {

// Where the work screens write their texts, prompts and progress: from this
// column, at most this many columns wide.
inline constexpr int WorkColumn = 10;
inline constexpr std::size_t WorkWidth = 60;

void indexesOnScreen(UtilityContext& u);
void indexesOffScreen(UtilityContext& u);
void rebuildScreen(UtilityContext& u);
void checkScreen(UtilityContext& u);
void repairScreen(UtilityContext& u);

// A work's screen before it asks anything: the title, and `text` from row
// 4, column 10, wrapped at 60 columns.
void explainWork(const shell::ScreenKit& kit, std::string_view title, const std::string& text);

// The outcome screen for `message` under `title`.
void outcomeScreen(const shell::ScreenKit& kit, std::string_view title, const std::string& message);

// Words of `text` in lines of at most `width` columns.
std::vector<std::string> wrapped(const std::string& text, std::size_t width);
// A file beside the catalogue named after it: "STAMPS" + extension.
std::string reportName(const UtilityContext& u, std::string_view extension);

}  // namespace utility_screens
