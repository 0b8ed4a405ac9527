/*
 * Sends a run's header, entries and total to the printer or the report file, and counts printed
 * lines to decide on form feeds. For these devices outputEntry first has displayForReport put the
 * entry on the deferred form and add its value to the total; the report text is then made from the
 * records the display holds. SearchRun carries the state from call to call: the page count, the
 * report file, the display and the reused texts. A returned RunEnd stops the run, nullopt lets it
 * go on.
 */
#include "search/report_output.h"

#include "base/amounts.h"
#include "catalog/levels.h"
#include "catalog/record_access.h"
#include "console/line_input.h"
#include "entries/entry_form.h"
#include "platform/text_charset.h"
#include "search/report_lines.h"
#include "search/search_steps.h"
#include "shell/conventions.h"
#include "shell/report_printer.h"

namespace search {
namespace {

using shell::Context;
namespace keys = console::keys;

// The typed report-file name is at most this long: longer names are refused
// anyway, and the echo stays off the lower rows.
constexpr std::size_t NameLength = 22;

// Tested after an entry is printed, so it is a mark to reach and not a limit kept: from a header
// count of 12, blocks of 5 give 52 after the eighth and 57 after the ninth, which breaks the page.
constexpr int PageLines = 56;          // printer lines and level-2 blocks
// Blocks of 18 counted from 0 give 18, 36 and 54, so the third breaks the page; from a header
// count of 21 the second does (39, 57).
constexpr int SecondPagePageEnd = 46;  // blocks with the second-page lines

void printLines(Context& ctx, const std::vector<std::string>& lines) {
  for (const auto& line : lines) shell::printReportLine(ctx, line);
}

void writeLines(ReportFile& report, const std::vector<std::string>& lines) {
  for (const auto& line : lines) report.writeLine(line);
}

// The name the dialogue makes of the typed text, or nothing when refused.
std::optional<std::string> reportName(const std::string& typed) {
  if (typed.empty()) return std::string("STAMPS.DOC");
  if (typed.find('.') != std::string::npos) return std::nullopt;
  std::string name = typed + ".DOC";
  // Eight characters and ".DOC" make 12, and a drive adds 2. "STAMPS1990" becomes 14 characters
  // and is refused; "A:STAMPS90" also becomes 14 and passes.
  const bool drive = name.size() >= 2 && name[1] == ':';
  if (name.size() > (drive ? 14u : 12u)) return std::nullopt;
  return name;
}

// Esc waiting after the header's second-page lines ends everything.
bool escWaiting(Context& ctx) {
  auto k = ctx.keyboard.poll();
  return k && k->is(keys::Esc);
}

// Only Single waits for the user. Esc there returns with the prompt still on the screen and the
// count not reset.
std::optional<RunEnd> pageBreak(Context& ctx, SearchRun& run) {
  auto& scr = ctx.screen;
  shell::printReportLine(ctx, FormFeed);
  if (run.device != OutputDevice::Single) {
    run.printedLines = 0;
    return std::nullopt;
  }
  finishOutput(ctx, run);  // the sheet is printed before the user changes it
  static constexpr std::string_view NewSheet = "Put a new sheet of page in the printer.";
  scr.printAt(21, 1, NewSheet);
  scr.printAt(22, 1, shell::PushAnyKeyToContinue);
  if (ctx.keyboard.wait().is(keys::Esc)) return RunEnd::openScreen();
  scr.blank(21, 1, static_cast<int>(NewSheet.size()));
  scr.blank(22, 1, static_cast<int>(shell::PushAnyKeyToContinue.size()));
  run.printedLines = 0;
  return std::nullopt;
}

// Entry n on the form as the display routine puts it there, the drawing put
// off (ReportDisplay). False when Esc was waiting, which abandons the display.
bool displayForReport(Context& ctx, entries::FormState& form, SearchRun& run, float n, Display how,
                      Frame frame) {
  auto& s = ctx.state;
  // Made at the first reported entry and kept for the later ones, so the label and the way second
  // pages are read follow the device set at that moment.
  if (!run.display) {
    // The line formats hold no second-page text.
    const bool lines = run.device == OutputDevice::LineCp || run.device == OutputDevice::LineDsk;
    run.display = std::make_unique<ReportDisplay>(
        ctx, form, isPrinter(run.device) ? "PRINTING... " : "SAVING TO DISK", !lines);
  }
  ReportDisplay& display = *run.display;
  const bool framed = frame == Frame::FoundEntry;
  base::ByteView record = run.candidate;
  if (how == Display::ReadEntry) {
    try {
      record = catalog::viewMainRecord(ctx.catalog.main(), n);
    } catch (...) {
      if (framed) drawFoundEntryFrame(ctx);  // as it stood when the read failed
      throw;
    }
  }
  // ShownRecord leaves the entry line and nextEntryNumber as they are.
  if (how != Display::ShownRecord) {
    if (framed) shell::normalColors(ctx);  // as the frame leaves them
    s.nextEntryNumber = n;
    display.writeEntryLine(n);
  }
  display.begin(n, record, framed);
  // The keyboard is looked at before the value is added, so an abandoned entry leaves the total
  // unchanged and sends no report text.
  auto waiting = ctx.keyboard.poll();
  if (waiting && waiting->is(keys::Esc)) return false;
  // Kept because settle takes the total from before and after the addition. The value is added
  // before firstPageFilled, so if that read throws, the total already includes it.
  const double before = s.totalValue;
  std::string& value = run.texts.fields[catalog::ValueText];
  catalog::shownText(display.mainRecord(), catalog::mainfield::value, value);
  const double added = base::readAmount(value);
  s.totalValue += added;
  display.firstPageFilled();  // and the second-page record read
  s.secondPageDrawn = false;
  display.finish();
  run.entryShown = true;
  s.totalValue = run.tally.settle(catalog::recordNumberOf(n), before, s.totalValue, added);
  return true;
}

std::optional<RunEnd> printEntry(Context& ctx, const EntryTexts& t, SearchRun& run, float n) {
  // A reference to the run's own count, so the reset in pageBreak acts on it too.
  int& lines = run.printedLines;
  if (run.device == OutputDevice::LineCp) {
    shell::printReportLine(ctx, printerLine(t));
    lines += 1;
    if (lines >= PageLines) return pageBreak(ctx, run);
    return std::nullopt;
  }
  printLines(ctx, blockFirstPage(n, t));
  lines += 5;
  if (!catalog::hasSecondPage(ctx.state.levelCode)) {
    shell::printReportLine(ctx, separatorLine());
    if (lines >= PageLines) return pageBreak(ctx, run);
    return std::nullopt;
  }
  // 5 + 8 + 5 makes the 18 a block counts here. The test comes after the separator, so a form feed
  // falls between blocks and does not split one.
  lines += 8;
  printLines(ctx, blockSecondPage(t, ctx.state.labels));
  lines += 5;
  shell::printReportLine(ctx, separatorLine());
  if (lines > SecondPagePageEnd) return pageBreak(ctx, run);
  return std::nullopt;
}

void writeBlock(Context& ctx, const EntryTexts& t, SearchRun& run, float n) {
  writeLines(run.report, blockFirstPage(n, t));
  if (catalog::hasSecondPage(ctx.state.levelCode))
    writeLines(run.report, blockSecondPage(t, ctx.state.labels));
  run.report.writeLine(separatorLine());
}

}  // namespace

void askReportFile(Context& ctx, entries::FormState& form, ReportFile& report) {
  auto& scr = ctx.screen;
  std::optional<std::string> name;
  while (!name) {
    scr.blank(16, 48, 30);
    scr.blank(17, 48, 30);
    scr.printAt(16, 50, "Enter drive and file name to");
    scr.printAt(17, 50, "use for this report: ");
    name = reportName(console::readLine(scr, ctx.keyboard, NameLength));
  }
  // The file is touched only once a name has passed. An error from open leaves before the accepted
  // message is shown.
  report.open(ctx.catalog.fs(), *name, platform::charsetNamed(ctx.env, "STAMPS_REPORT_CHARSET"));
  scr.blank(17, 48, 30);
  scr.printAt(16, 50, "Filename: " + *name + " accepted.");
  entries::drawFirstPage(ctx, form);
}

std::optional<RunEnd> outputCriteriaHeader(Context& ctx, entries::FormState& form, SearchRun& run) {
  const bool secondPage = catalog::hasSecondPage(ctx.state.levelCode);
  const auto& labels = ctx.state.labels;
  const std::vector<std::string> spacing(4, "");
  if (isReportFile(run.device)) {
    askReportFile(ctx, form, run.report);
    writeLines(run.report, criteriaHeader(run.criteria, labels));
    if (!secondPage) return std::nullopt;
    writeLines(run.report, criteriaSecondPage(run.criteria, labels));
    // Esc ends the run with the criteria already written, but without the four empty lines.
    if (escWaiting(ctx)) return RunEnd::shellEntry(shell::Next::restartProgram);
    writeLines(run.report, spacing);
    return std::nullopt;
  }
  run.printedLines = 0;
  if (!isPrinter(run.device)) return std::nullopt;
  // The 8 criteria lines and the 4 empty ones printed last; the second-page lines bring it to 21.
  run.printedLines = 12;
  printLines(ctx, criteriaHeader(run.criteria, labels));
  if (secondPage) {
    printLines(ctx, criteriaSecondPage(run.criteria, labels));
    run.printedLines += 9;
    if (escWaiting(ctx)) return RunEnd::shellEntry(shell::Next::restartProgram);
  }
  printLines(ctx, spacing);
  return std::nullopt;
}

void outputListingHeader(Context& ctx, SearchRun& run) {
  if (isReportFile(run.device)) {
    writeLines(run.report, listingHeader(false));
  } else if (isPrinter(run.device)) {
    printLines(ctx, listingHeader(true));
    run.printedLines = 3;
  }
}

std::optional<RunEnd> outputEntry(Context& ctx, entries::FormState& form, SearchRun& run, float n,
                                  Display how, Frame frame) {
  const auto abandoned = RunEnd::shellEntry(shell::Next::restartProgram);
  if (!isPrinter(run.device) && !isReportFile(run.device)) {
    if (frame == Frame::FoundEntry) drawFoundEntryFrame(ctx);
    if (!displayEntry(ctx, form, run, n, how)) return abandoned;
    return std::nullopt;
  }
  if (!displayForReport(ctx, form, run, n, how, frame)) return abandoned;
  const ReportDisplay& shown = *run.display;
  // This format needs the main record only, so making all fifteen texts is skipped.
  if (run.device == OutputDevice::LineDsk) {
    fileLine(shown.mainRecord(), run.line);
    run.report.writeLine(run.line);
    return std::nullopt;
  }
  const bool secondPage = catalog::hasSecondPage(ctx.state.levelCode);
  // For LineCp the display does not read the second-page record at each entry, so the second-page
  // texts made here may not be this entry's; printerLine uses none of them.
  catalog::shownTexts(shown.mainRecord(), secondPage ? shown.secondPage() : base::ByteView(),
                      run.texts);
  if (isPrinter(run.device)) return printEntry(ctx, run.texts, run, n);
  writeBlock(ctx, run.texts, run, n);
  return std::nullopt;
}

// The last form feed does not go through pageBreak, so Single shows no sheet-change prompt here.
void outputTotal(Context& ctx, SearchRun& run) {
  const std::string total = totalLine(ctx.state.totalValue);
  if (isPrinter(run.device)) {
    shell::printReportLine(ctx, "");
    shell::printReportLine(ctx, total);
    shell::printReportLine(ctx, FormFeed);
  } else if (run.device == OutputDevice::Disk) {
    run.report.writeLine(total);
  }
}

}  // namespace search
