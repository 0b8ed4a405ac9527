/*
 * Collects the few answers a work needs, runs it under the progress screen and ends on a screen
 * that tells the result. The export goes on only when a file name has been resolved, and finishes
 * with a single message. The summary keeps its figures in a local structure, so that the report
 * screen can have them written as CSV later without computing them again.
 */
#include "utility_screens/data_screens.h"

#include "base/ascii_text.h"
#include "base/dos_error.h"
#include "console/line_input.h"
#include "shell/conventions.h"
#include "utility/exchange/export_work.h"
#include "utility/exchange/import_work.h"
#include "utility/exchange/report_files.h"
#include "utility/exchange/summary_work.h"
#include "utility/parts/work_error.h"
#include "utility_screens/progress_screen.h"
#include "utility_screens/report_screen.h"
#include "utility_screens/work_screens.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;
constexpr int NameRow = 13;
constexpr int QuestionRow = 15;
constexpr std::size_t LongestName = 40;

// The file named at row 13 as a host path; nothing after Esc, or (with the
// outcome screen shown) for a name that is no good.
std::optional<std::filesystem::path> askFile(UtilityContext& u, std::string_view title,
                                             std::string& name) {
  auto& scr = u.screen;
  const std::string fallback = reportName(u, ".CSV");
  scr.printAt(NameRow, WorkColumn, "FILE NAME (ENTER FOR " + fallback + "): ");
  scr.showCursor(true);
  name = console::readLine(scr, u.keyboard, LongestName);
  // The line can come back with an Esc in it. This is tested before the name is trimmed or
  // replaced, so an Esc anywhere in the line gives up the entry and Enter's default is not taken
  // by mistake.
  if (name.find(static_cast<char>(keys::Esc)) != std::string::npos) return std::nullopt;
  name = base::trimBlanks(name);
  // The caller's name is filled in before it is resolved, so an error message shows the default
  // name too when the user only pressed Enter.
  if (name.empty()) name = fallback;
  try {
    return u.fs.resolve(name);
  } catch (const base::DosError& e) {
    outcomeScreen(u, title, name + ": " + utility::fileErrorText(e.number));
    return std::nullopt;
  }
}

// Every key other than Y or y counts as no. At the export's question that includes Esc, which lets
// the export run without the deleted entries.
bool answeredYes(const shell::ScreenKit& kit, std::string_view question) {
  kit.screen.printAt(QuestionRow, WorkColumn, std::string(question));
  console::Key key = kit.keyboard.wait();
  return key.is('Y') || key.is('y');
}

}  // namespace

void exportScreen(UtilityContext& u) {
  constexpr std::string_view title = " EXPORT TO CSV ";
  explainWork(
      u, title,
      "EVERY SAVED ENTRY OF THE CATALOG " + u.catalogue.displayName +
          " GOES INTO A CSV FILE: UTF-8, A HEADER ROW OF THE CATALOG'S CAPTIONS, ONE ROW AN "
          "ENTRY, ITS MEMO IN ONE FIELD. SPREADSHEETS AND OTHER PROGRAMS OPEN IT.");
  std::string name;
  const std::optional<std::filesystem::path> file = askFile(u, title, name);
  if (!file) return;
  const bool withDeleted = answeredYes(u, "DELETED ENTRIES TOO? (Y/N) ");
  utility::WorkResult r =
      utility::exportEntries(u.fs, *file, withDeleted, u.options, progressScreen(u, title));
  outcomeScreen(u, title, r.message);
}

void summaryScreen(UtilityContext& u) {
  constexpr std::string_view title = " VALUE SUMMARY ";
  utility::ValueSummary summary;
  utility::WorkResult r =
      utility::summariseValues(u.fs, u.options, progressScreen(u, title), &summary);
  // A summary that was stopped, refused or failed has no figures to page through or write to a
  // file, so only its message is shown.
  if (r.outcome != utility::Outcome::Done) return outcomeScreen(u, title, r.message);
  // The writer holds the summary by reference and is itself handed on by address, so both may be
  // used only until this function returns.
  const ReportCsv csv{reportName(u, "-SUM.CSV"), [&](const std::filesystem::path& file) {
                        return utility::writeSummaryFile(u.fs, summary, file,
                                                         utility::SummaryFile::Csv,
                                                         platform::TargetLinks::Replace);
                      }};
  showReport(u, title, r.report, reportName(u, ".SUM"), &csv);
}

}  // namespace utility_screens
