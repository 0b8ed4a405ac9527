// Screen conventions shared by every screen: the three colour combinations,
// title bars, key legends, numbers in messages and the wait-for-a-key prompts.
// They draw with a screen kit alone, so the utilities program's screens use
// them as the catalogue program's do.
#pragma once

#include <string>
#include <string_view>

#include "shell/screen_kit.h"

namespace shell {

// Characters of code page 437 the screens draw with.
namespace glyph {
inline constexpr char RightMark = 16;                     // after an input field, in titles
inline constexpr char LeftMark = 17;                      // before an input field, in titles
inline constexpr char PageMark = static_cast<char>(176);  // one-page mode mark of the menu
inline constexpr char Filler = static_cast<char>(177);    // free positions of an input field
inline constexpr char Bar = static_cast<char>(178);       // title bars
inline constexpr char Block = static_cast<char>(219);     // memo screen background
inline constexpr char Bell = 7;
}  // namespace glyph

// The foreground colour on the background.
void normalColors(const ScreenKit& kit);
// The background colour on the foreground: legends, highlights, status rows.
void reverseColors(const ScreenKit& kit);
// The accent colour on the background: the marks at the ends of input fields.
void accentColors(const ScreenKit& kit);

// 18 characters of code 178, without a line end.
void titleBar(const ScreenKit& kit);
// Row 1: 75 characters of code 178, the title framed by blanks from column 18.
void workScreenTitle(const ScreenKit& kit, std::string_view title);
// A legend in reverse colours at (row, column), then normal colours again.
void legend(const ScreenKit& kit, int row, int column, std::string_view text);

// `text` cut or filled with blanks to `width` characters.
std::string fitted(std::string_view text, std::size_t width);

// A number as a message shows it: sign blank or "-", digits, one trailing blank.
std::string printedNumber(double value);

// Writes `prompt` at the cursor without a line end and waits for one key,
// which is dropped.
void waitPrompt(const ScreenKit& kit, std::string_view prompt);

inline constexpr std::string_view PushAnyKey = "Push any key... ";
inline constexpr std::string_view PushAnyKeyToContinue = "Push any key to continue... ";
inline constexpr std::string_view PushAnyKeyForMenu = "Push any key for menu... ";
inline constexpr std::string_view PushAnyKeyToStartOver = "Push any key to start over... ";
inline constexpr std::string_view PushAnyKeyToChangeFilename =
    "Push any key to change filename... ";

}  // namespace shell
