/*
 * Shows report lines as pages of wrapped rows and turns keys into scrolling or file writing.
 * showReport wraps the lines once, then loops: it draws the page from `top`, fills row 24, waits
 * for a key and acts on it. `top` counts wrapped rows from 0 and belongs to the caller;
 * scrollReport alone changes it and keeps it in range. How a file was written comes back as a text
 * for row 24, so the report stays open.
 */
#include "utility_screens/report_screen.h"

#include <algorithm>

#include "base/dos_error.h"
#include "shell/conventions.h"
#include "utility/exchange/report_files.h"
#include "utility/parts/work_error.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;

// Writes the lines; the message says how it went.
std::string writeReport(UtilityContext& u, const std::vector<std::string>& lines,
                        const std::string& fileName) {
  const utility::WorkResult r = utility::writeReportFile(u.fs, lines, fileName);
  if (r.outcome == utility::Outcome::Done) return r.message;
  return "CANNOT WRITE " + fileName + ": " + r.message;
}

// A failure comes either as an outcome or as a thrown DosError; both become a text here, so that
// the error does not end the report screen.
std::string writeCsv(UtilityContext& u, const ReportCsv& csv) {
  try {
    const utility::WorkResult r = csv.write(u.fs.resolve(csv.fileName));
    if (r.outcome == utility::Outcome::Done) return "CSV FILE WRITTEN TO " + csv.fileName + ".";
    return "CANNOT WRITE " + csv.fileName + ": " + r.message;
  } catch (const base::DosError& e) {
    return "CANNOT WRITE " + csv.fileName + ": " + utility::fileErrorText(e.number);
  }
}

}  // namespace

void drawReportPage(const shell::ScreenKit& kit, const std::vector<std::string>& shown,
                    std::size_t top) {
  auto& scr = kit.screen;
  for (int row = 0; row < ReportRows; ++row) {
    const std::size_t at = top + static_cast<std::size_t>(row);
    // Rows past the end get an empty text, which with the tops of scrollReport happens just for
    // reports shorter than a page.
    scr.printAt(ReportTop + row, 1,
                shell::fitted(at < shown.size() ? shown[at] : "", ReportWidth + 1));
  }
}

std::string reportLinesText(std::size_t top, std::size_t count) {
  if (count == 0) return "";
  const std::size_t last = std::min(count, top + ReportRows);
  return "LINES " + std::to_string(top + 1) + "-" + std::to_string(last) + " OF " +
         std::to_string(count);
}

bool scrollReport(const console::Key& key, std::size_t count, std::size_t& top) {
  if (!key.isExtended()) return false;
  // The last top still fills the page: 45 rows give 25, so PgDn from 20 stops at 25 and shows rows
  // 26-45. Up to 20 rows give 0, and nothing scrolls.
  const std::size_t lastTop = count > ReportRows ? count - ReportRows : 0;
  switch (key.scan) {
    case keys::Down:
      if (top < lastTop) ++top;
      return true;
    case keys::Up:
      if (top > 0) --top;
      return true;
    case keys::PgDn:
      top = std::min(lastTop, top + ReportRows);
      return true;
    case keys::PgUp:
      // Comparing before subtracting matters because `top` is unsigned: from 5 a page up must give
      // 0, not wrap round.
      top = top > ReportRows ? top - ReportRows : 0;
      return true;
    case keys::Home:
      top = 0;
      return true;
    case keys::End:
      top = lastTop;
      return true;
    default:
      return false;
  }
}

// The do loop runs once even for an empty line, so blank lines of the report keep their row.
std::vector<std::string> wrapReport(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string rest = line;
    bool first = true;
    do {
      const std::size_t width = first ? ReportWidth : ReportWidth - 2;
      // The search starts at index `width`, one past the last column, so a word that ends exactly
      // at the edge still fits. Later rows are two narrower to make room for their indent.
      std::size_t cut = rest.size() <= width ? rest.size() : rest.rfind(' ', width);
      // Without a usable blank the text is cut hard: 100 characters without one give a row of 78
      // and an indented row of 22.
      if (cut == std::string::npos || cut == 0) cut = std::min(width, rest.size());
      out.push_back((first ? "" : "  ") + rest.substr(0, cut));
      rest = rest.substr(cut);
      while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
      first = false;
    } while (!rest.empty());
  }
  return out;
}

void showReport(UtilityContext& u, std::string_view title, const std::vector<std::string>& lines,
                const std::string& fileName, const ReportCsv* csv) {
  auto& scr = u.screen;
  const std::vector<std::string> shown = wrapReport(lines);
  shell::normalColors(u);
  scr.cls();
  shell::workScreenTitle(u, title);
  shell::legend(u, 25, 1, " Up Down PgUp PgDn - SCROLL ");
  shell::legend(u, 25, 33, " F2 - WRITE TO FILE ");
  if (csv) shell::legend(u, 25, 55, " F3 - CSV ");
  shell::legend(u, 25, 67, " Esc - MENU ");
  std::size_t top = 0;
  std::string status;
  while (true) {
    drawReportPage(u, shown, top);
    scr.printAt(24, 1,
                shell::fitted(status.empty() ? reportLinesText(top, shown.size()) : status, 79));
    scr.locate(24, 1);
    console::Key key = u.keyboard.wait();
    // A message about a written file lasts until the next key; then the line numbers return.
    status.clear();
    if (key.is(keys::Esc)) return;
    // The file gets the unwrapped `lines`, not the rows cut for the screen.
    if (key.is(keys::F2)) status = writeReport(u, lines, fileName);
    if (key.is(keys::F3) && csv) status = writeCsv(u, *csv);
    scrollReport(key, shown.size(), top);
  }
}

}  // namespace utility_screens
