/*
 * Takes a file from its name to new entries by way of a dry run that can be repeated. The path is
 * asked once; each round then reads the file under the current choices and shows the report, and
 * changing a choice starts another round. Saying yes leaves the loop and runs the real import with
 * the very choices the last report was made with. A dry run that failed still reaches the question
 * page, so another separator or character set can be tried.
 */
#include "utility_screens/import_screen.h"

#include <system_error>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "base/dos_error.h"
#include "console/line_input.h"
#include "shell/conventions.h"
#include "utility/exchange/import_work.h"
#include "utility/parts/csv_dialect.h"
#include "utility/parts/work_error.h"
#include "utility_screens/progress_screen.h"
#include "utility_screens/report_screen.h"
#include "utility_screens/typed_path.h"
#include "utility_screens/work_screens.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;
using utility::ImportChoices;
using utility::TextEncoding;

constexpr std::string_view ImportTitle = " IMPORT FROM CSV ";
constexpr int PromptRow = 13;
constexpr int PathRow = 14;
constexpr std::size_t LongestPath = 70;
constexpr int ChoicesRow = 23;
constexpr int ImportAnswerRow = 24;
constexpr int LinesColumn = 60;

// ReadAgain means that a choice has changed, so the report on the screen no longer describes what
// an import would do.
enum class Answer { Import, Menu, ReadAgain };

// The file the user names; nothing after Esc (or, with the outcome screen
// shown, for a name that is no good).
std::optional<std::filesystem::path> askPath(UtilityContext& u) {
  auto& scr = u.screen;
  const std::string fallback = reportName(u, ".CSV");
  scr.printAt(PromptRow, WorkColumn, "FILE TO IMPORT (ENTER FOR " + fallback + "):");
  scr.locate(PathRow, WorkColumn);
  scr.showCursor(true);
  const std::string typed = console::readLine(scr, u.keyboard, LongestPath);
  if (typed.find(static_cast<char>(keys::Esc)) != std::string::npos) return std::nullopt;
  const std::string name = base::trimBlanks(typed);
  try {
    // Enter alone skips the host path rules: the default is a DOS name and is resolved as one.
    if (name.empty()) return u.fs.resolve(fallback);
    const std::string utf8 = base::cp437ToUtf8(name);
    std::optional<std::filesystem::path> path =
        typedPath(utf8, u.fs.currentDirectory(), u.env("HOME"));
    // An empty result here means that the path needs a home folder and none is known; it is told
    // apart from a bad DOS name, which arrives as an exception below.
    if (!path) {
      outcomeScreen(u, ImportTitle, name + ": THERE IS NO HOME FOLDER (HOME IS NOT SET).");
      return std::nullopt;
    }
    std::error_code ec;
    // A host path that exists wins over a DOS name. With the error code given, a path that cannot
    // be examined counts as missing instead of throwing. A path with a slash is returned even when
    // nothing is there, since it cannot be a plain name beside the catalogue.
    if (!std::filesystem::exists(*path, ec) && utf8.find('/') == std::string::npos)
      return u.fs.resolve(name);  // a DOS name beside the catalogue, in any case
    return path;
  } catch (const base::DosError& e) {
    outcomeScreen(u, ImportTitle, name + ": " + utility::fileErrorText(e.number));
    return std::nullopt;
  }
}

// The four encodings form a ring, so pressing F3 four times comes back to the first.
TextEncoding nextEncoding(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8:
      return TextEncoding::Cp1252;
    case TextEncoding::Cp1252:
      return TextEncoding::Latin1;
    case TextEncoding::Latin1:
      return TextEncoding::Cp437;
    case TextEncoding::Cp437:
      return TextEncoding::Utf8;
  }
  // Reached only by a value that is none of the enumerators; the switch returns for each of them.
  return TextEncoding::Utf8;
}

// No value stands for taking the separator from the header row, and is one stop of the ring. With
// separators a, b and c the order is none, a, b, c, none. The loop ends one short of the last so
// that the next element exists; the last one, or a character not in the list, falls through to
// none.
std::optional<char> nextSeparator(std::optional<char> s) {
  if (!s) return utility::Separators.front();
  for (std::size_t i = 0; i + 1 < utility::Separators.size(); ++i)
    if (*s == utility::Separators[i]) return utility::Separators[i + 1];
  return std::nullopt;
}

std::string choicesText(const ImportChoices& c) {
  return "SEPARATOR: " +
         (c.separator ? utility::separatorName(*c.separator) : std::string("FROM THE HEADER ROW")) +
         ". CHARACTER SET: " + std::string(utility::encodingName(c.encoding)) +
         ". F3, F4 CHANGE THEM.";
}

// The dry run's report and the question; F3 and F4 change `choices`.
Answer askAfterDryRun(UtilityContext& u, const utility::WorkResult& dry, ImportChoices& choices) {
  auto& scr = u.screen;
  std::vector<std::string> lines = dry.report;
  // The report may already end with the message; the test keeps it from showing twice.
  if (lines.empty() || lines.back() != dry.message) lines.push_back(dry.message);
  const std::vector<std::string> shown = wrapReport(lines);
  // Both are needed: a dry run can succeed and still find no entry to import. Otherwise Y does
  // nothing, while F3, F4 and scrolling still work.
  const bool importable = dry.outcome == utility::Outcome::Done && dry.entries > 0;
  shell::normalColors(u);
  scr.cls();
  shell::workScreenTitle(u, ImportTitle);
  shell::legend(u, 25, 1, " Up Down PgUp PgDn - SCROLL ");
  shell::legend(u, 25, 30, " F3 - CHARSET ");
  shell::legend(u, 25, 45, " F4 - SEPARATOR ");
  shell::legend(u, 25, 62, " Esc - MENU ");
  // Drawn once, outside the loop, because a changed choice leaves this function and the page is
  // built anew after the next dry run.
  scr.printAt(ChoicesRow, 1, shell::fitted(choicesText(choices), 79));
  const std::string question = importable
                                   ? "IMPORT " + std::to_string(dry.entries) +
                                         (dry.entries == 1 ? " ENTRY? (Y/N)" : " ENTRIES? (Y/N)")
                                   : "NOTHING CAN BE IMPORTED.";
  std::size_t top = 0;
  while (true) {
    drawReportPage(u, shown, top);
    // The question has columns 1 to 59 and the line count 60 to 79, so neither overwrites the
    // other.
    scr.printAt(ImportAnswerRow, 1, shell::fitted(question, LinesColumn - 1));
    scr.printAt(ImportAnswerRow, LinesColumn, shell::fitted(reportLinesText(top, shown.size()), 20));
    // Leaves one blank after the question: "IMPORT 12 ENTRIES? (Y/N)" is 24 characters long, so
    // the cursor stands at column 26.
    scr.locate(ImportAnswerRow, static_cast<int>(question.size()) + 2);
    const console::Key key = u.keyboard.wait();
    if (scrollReport(key, shown.size(), top)) continue;
    if (key.is(keys::Esc) || key.is('N') || key.is('n')) return Answer::Menu;
    if ((key.is('Y') || key.is('y')) && importable) return Answer::Import;
    if (key.is(keys::F3)) {
      choices.encoding = nextEncoding(choices.encoding);
      return Answer::ReadAgain;
    }
    if (key.is(keys::F4)) {
      choices.separator = nextSeparator(choices.separator);
      return Answer::ReadAgain;
    }
  }
}

}  // namespace

void importScreen(UtilityContext& u) {
  explainWork(u, ImportTitle,
              "THE ROWS OF A CSV FILE BECOME NEW ENTRIES AT THE END OF THE CATALOG " +
                  u.catalogue.displayName +
                  ": THIS PROGRAM'S OWN EXPORT, AN EXPORT OF TELLICO, GCSTAR OR COLNECT, OR A "
                  "SPREADSHEET WITH A HEADER ROW. A DRY RUN SHOWS FIRST HOW THE FILE IS READ; "
                  "NOTHING IS WRITTEN UNTIL YOU SAY SO. BEFORE WRITING, WHAT UNDOES THE IMPORT IS "
                  "KEPT IN A NEW FOLDER BESIDE IT: STAMPS-UTILITY RESTORE PUTS THE CATALOG BACK "
                  "FROM THERE.");
  const std::optional<std::filesystem::path> file = askPath(u);
  if (!file) return;
  // Declared outside the loop so that a change made with F3 or F4 carries over to the next dry run
  // and to the import.
  ImportChoices choices;
  while (true) {
    const utility::WorkResult dry =
        utility::dryRunImport(u.fs, *file, choices, u.options, progressScreen(u, ImportTitle));
    // Failed is not handled here on purpose of the loop: it goes on to the question page, where
    // the choices can still be changed.
    if (dry.outcome == utility::Outcome::Stopped || dry.outcome == utility::Outcome::Busy)
      return outcomeScreen(u, ImportTitle, dry.message);
    const Answer answer = askAfterDryRun(u, dry, choices);
    if (answer == Answer::Menu) return;
    if (answer == Answer::Import) break;
  }
  utility::WorkResult r =
      utility::importEntries(u.fs, *file, choices, u.options, progressScreen(u, ImportTitle));
  // Without a report the message is all there is to show; this return also ensures that there is a
  // last line to compare below.
  if (r.report.empty()) return outcomeScreen(u, ImportTitle, r.message);
  std::vector<std::string> lines = r.report;
  if (lines.back() != r.message) lines.push_back(r.message);
  showReport(u, ImportTitle, lines, reportName(u, ".IMP"));
}

}  // namespace utility_screens
