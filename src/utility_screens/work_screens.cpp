/*
 * Runs the menu's index, check and repair work and shows how each ended. An item passes the
 * callback of the progress screen to a function of the utility library, then looks at the
 * WorkResult: the index work shows its message in every case, while a check or repair shows its
 * report when it is done and the message otherwise. The text helpers place wrapped text at the
 * shared work column and width.
 */
#include "utility_screens/work_screens.h"

#include "shell/conventions.h"
#include "utility/check/check_work.h"
#include "utility/check/index_work.h"
#include "utility/check/repair_work.h"
#include "utility_screens/progress_screen.h"
#include "utility_screens/report_screen.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;

}  // namespace

// Fills each line with as many words as fit. Runs of blanks shrink to one, and an empty text gives
// no lines. `width` must be above 0, or the loop that cuts long words would never end.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  auto endLine = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // A word longer than a line starts on a line of its own and is cut into full pieces; its rest
    // is treated as a normal word. At width 10, "TO ABCDEFGHIJKLM X" gives "TO", "ABCDEFGHIJ" and
    // "KLM X".
    while (word.size() > width) {
      endLine();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    // The 1 is the blank that would join the word to the line.
    if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
  }
  endLine();
  return lines;
}

std::string reportName(const UtilityContext& u, std::string_view extension) {
  return u.catalogue.displayName + std::string(extension);
}

void explainWork(const shell::ScreenKit& kit, std::string_view title, const std::string& text) {
  shell::normalColors(kit);
  kit.screen.cls();
  shell::workScreenTitle(kit, title);
  int row = 4;
  for (const std::string& line : wrapped(text, WorkWidth))
    kit.screen.printAt(row++, WorkColumn, line);
}

void outcomeScreen(const shell::ScreenKit& kit, std::string_view title,
                   const std::string& message) {
  auto& scr = kit.screen;
  shell::normalColors(kit);
  scr.cls();
  shell::workScreenTitle(kit, title);
  int row = 10;
  for (const std::string& line : wrapped(message, WorkWidth))
    scr.printAt(row++, WorkColumn, line);
  // `row` is already one past the message, so a message of one line on row 10 puts the prompt on
  // row 12.
  scr.locate(row + 1, WorkColumn);
  shell::waitPrompt(kit, shell::PushAnyKeyForMenu);
}

void indexesOnScreen(UtilityContext& u) {
  constexpr std::string_view title = " INDEXES ON ";
  // progressScreen is called as an argument, so the screen is cleared and titled before the work
  // begins.
  utility::WorkResult r = utility::switchIndexes(u.fs, true, u.options, progressScreen(u, title));
  outcomeScreen(u, title, r.message);
}

void indexesOffScreen(UtilityContext& u) {
  constexpr std::string_view title = " INDEXES OFF ";
  // The empty callback means no progress screen is drawn, so the menu stays visible until the
  // outcome screen replaces it.
  utility::WorkResult r = utility::switchIndexes(u.fs, false, u.options, {});
  outcomeScreen(u, title, r.message);
}

void rebuildScreen(UtilityContext& u) {
  constexpr std::string_view title = " REBUILD INDEXES ";
  utility::WorkResult r = utility::rebuildIndexes(u.fs, u.options, progressScreen(u, title));
  outcomeScreen(u, title, r.message);
}

void checkScreen(UtilityContext& u) {
  constexpr std::string_view title = " CHECK CATALOG ";
  utility::WorkResult r = utility::checkCatalogue(u.fs, u.options, progressScreen(u, title));
  // Any outcome but Done goes to the outcome screen with its message, and no report is shown.
  if (r.outcome != utility::Outcome::Done) return outcomeScreen(u, title, r.message);
  showReport(u, title, r.report, reportName(u, ".CHK"));
}

void repairScreen(UtilityContext& u) {
  constexpr std::string_view title = " REPAIR CATALOG ";
  auto& scr = u.screen;
  shell::normalColors(u);
  scr.cls();
  shell::workScreenTitle(u, title);
  int row = 6;
  const std::string explanation =
      "THE REPAIR FIRST COPIES EVERY FILE OF THE CATALOG " + u.catalogue.displayName +
      " INTO A NEW FOLDER BESIDE IT. THEN IT MENDS THE ENTRY COUNT, THE LAST ENTRY, THE CHAIN "
      "OF ENTRIES, STATUS WORDS AND MEMO LINKS, REBUILDS THE INDEXES AND CHECKS THE CATALOG "
      "AGAIN. NO ENTRY AND NO MEMO TEXT IS REMOVED.";
  for (const std::string& line : wrapped(explanation, WorkWidth))
    scr.printAt(row++, WorkColumn, line);
  // The prompt's row follows from the wrapped text, whose length varies with the catalogue's name.
  scr.printAt(row + 1, WorkColumn, "Push Y to repair, any other key for menu... ");
  console::Key key = u.keyboard.wait();
  // The repair, with the copying it starts with, is called only after this test, so any other key
  // leaves the catalogue as it was.
  if (!key.is('Y') && !key.is('y')) return;
  utility::WorkResult r = utility::repairCatalogue(u.fs, u.options, progressScreen(u, title));
  if (r.outcome != utility::Outcome::Done) return outcomeScreen(u, title, r.message);
  // The extension differs from the check's ".CHK", so writing this report does not replace a saved
  // check report.
  showReport(u, title, r.report, reportName(u, ".REP"));
}

}  // namespace utility_screens
