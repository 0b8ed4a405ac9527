// The report of a check or a repair, on a screen that scrolls, and written
// to a text file on request.
//
//   row 1      work screen title
//   rows 3-22  twenty report lines; a line longer than 78 columns goes on
//              below, indented by two
//   row 24     "LINES 1-20 OF 45", or what F2 did
//   row 25     " Up Down PgUp PgDn - SCROLL ", " F2 - WRITE TO FILE ",
//              " Esc - MENU " in reverse
//
// F2 writes the report as lines ended by carriage return and line feed (as
// the catalogue program's report files are) into the file `fileName` (a DOS
// name, such as STAMPS.CHK) beside the catalogue, replacing an older one
// (never through a link at that name, nor over the catalogue's own files).
// A report that has a CSV form too (the value summary) writes it with F3,
// " F3 - CSV " at column 55 of row 25.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "utility_screens/utility_context.h"

namespace utility_screens {

inline constexpr int ReportTop = 3;
inline constexpr int ReportRows = 20;
inline constexpr int ReportWidth = 78;

// The report's lines as the screen shows them.
std::vector<std::string> wrapReport(const std::vector<std::string>& lines);

// Rows 3-22: the shown lines from `top`.
void drawReportPage(const shell::ScreenKit& kit, const std::vector<std::string>& shown,
                    std::size_t top);
// "LINES 1-20 OF 45"; empty for no lines.
std::string reportLinesText(std::size_t top, std::size_t count);
// Moves `top` by a scrolling key (Up, Down, PgUp, PgDn, Home, End) among
// `count` shown lines; false for another key.
bool scrollReport(const console::Key& key, std::size_t count, std::size_t& top);

// The CSV form of a report: its file (a DOS name) and how it is written.
struct ReportCsv {
  std::string fileName;
  std::function<utility::WorkResult(const std::filesystem::path&)> write;
};

// Shows the report until Esc (or F10).
void showReport(UtilityContext& u, std::string_view title, const std::vector<std::string>& lines,
                const std::string& fileName, const ReportCsv* csv = nullptr);

}  // namespace utility_screens
