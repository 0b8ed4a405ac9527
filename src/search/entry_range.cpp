/*
 * Asks for a first and last entry number, then shows or reports the entries between them one after
 * another. listEntryRange() runs the prompts first, and Esc at either leaves before a run is made;
 * the listing itself goes through guardedRun(), where the keyboard is polled after each entry.
 */
#include "search/entry_range.h"

#include <cmath>
#include <optional>
#include <variant>

#include "base/numbers.h"
#include "catalog/record_access.h"
#include "console/line_input.h"
#include "search/report_output.h"
#include "search/search_steps.h"
#include "shell/conventions.h"

namespace search {
namespace {

using shell::Context;
namespace keys = console::keys;

struct EntryRange {
  float first;
  float last;
};

// An answer holds at most this many characters (the key and the line after
// it), so its echo never runs down to the legend row; no number needs more.
constexpr std::size_t AnswerLength = 22;

// One prompt's answer as a number, or nothing after Esc.
std::optional<double> askNumber(const shell::ScreenKit& kit, int row, std::string_view prompt) {
  auto& scr = kit.screen;
  scr.blank(row, 48, 30);
  scr.printAt(row, 48, prompt);
  // Characters above '9', letters among them, are dropped without an echo; Esc and extended keys
  // get through.
  console::Key k = kit.keyboard.wait();
  while (!k.isExtended() && k.ch > '9') k = kit.keyboard.wait();
  if (k.is(keys::Esc)) return std::nullopt;
  std::string answer;
  if (k.isExtended()) {
    // An extended key becomes two characters, a zero and its scan code, which leaves readLine() 20
    // of the 22 instead of 21.
    answer = {'\0', static_cast<char>(k.scan)};
  } else {
    answer = std::string(1, static_cast<char>(k.ch));
  }
  scr.print(answer);
  answer += console::readLine(scr, kit.keyboard, AnswerLength - answer.size());
  return base::readNumber(answer);
}

void onlyThisMany(Context& ctx) {
  ctx.screen.printAt(23, 48,
                     "THERE ARE ONLY " + shell::printedNumber(ctx.state.entryCount) + " ENTRIES.");
}

std::optional<EntryRange> askEntryRange(Context& ctx) {
  const double count = ctx.state.entryCount;
  double first = 0;
  while (true) {
    auto n = askNumber(ctx, 20, "Entry # to start with: ");
    if (!n) return std::nullopt;
    first = *n;
    if (first >= 1 && first <= count) break;
    onlyThisMany(ctx);
  }
  while (true) {
    auto n = askNumber(ctx, 22, "Entry # to end with: ");
    if (!n) return std::nullopt;
    // The answers are compared before their fractions are cut: after a start of 2.7, an end of 2
    // is refused, while 2.9 is taken and gives entry 2 alone.
    if (*n >= first && *n <= count)
      return EntryRange{std::trunc(static_cast<float>(first)), std::trunc(static_cast<float>(*n))};
    onlyThisMany(ctx);
  }
}

RunEnd listRange(Context& ctx, SearchSession& session, SearchRun& run, EntryRange range) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  entries::FormState& form = session.form;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  shell::normalColors(ctx);
  // The counter is a double because a float stops growing by ones at 16777216, where adding 1
  // rounds back to the same number and the loop would never end.
  for (double next = range.first; next <= range.last; next += 1) {
    const auto n = static_cast<float>(next);
    run.candidate = catalog::viewMainRecord(ctx.catalog.main(), n);
    s.nextEntryNumber = n;
    // A result from outputEntry() ends the listing at once, without finishOutput(); so does Esc
    // below.
    if (auto end = outputEntry(ctx, form, run, n, Display::ShownRecord, Frame::None)) return *end;
    // A printer's or file's entry is still put off: the blanks go with it.
    if (run.display)
      run.display->clearLabelRow();
    else
      scr.blank(20, 5, 20);
    scr.printAt(1, 60, "LISTING:" + base::formatEntryNumber(n));
    auto key = ctx.keyboard.poll();
    if (key && key->is(keys::Esc)) return RunEnd::openScreen();
    // F9 pauses: the report is flushed first, and whichever key comes next only resumes the
    // listing, Esc included.
    if (key && key->is(keys::F9)) {
      flushReport(run);
      (void)ctx.keyboard.wait();
    }
  }
  finishOutput(ctx, run);
  return endOfListing(ctx);
}

}  // namespace

void clearRangePrompts(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.blank(25, 1, 71);
  scr.blank(20, 48, 31);
  scr.blank(22, 48, 31);
  shell::legend(kit, 25, 69, " F10 - EXIT ");
  scr.blank(16, 48, 31);
  scr.blank(17, 48, 31);
}

RunEnd listEntryRange(Context& ctx, SearchSession& session) {
  auto range = askEntryRange(ctx);
  if (!range) return RunEnd::shellEntry(shell::Next::restartProgram);
  clearRangePrompts(ctx);
  // The criteria are left empty, since the range alone picks the entries.
  SearchRun run(RunKind::Listing, session.device, SearchCriteria{}, ctx.state.entryCount, session);
  return guardedRun(ctx, run, [&] {
    if (isReportFile(run.device)) askReportFile(ctx, session.form, run.report);
    return listRange(ctx, session, run, *range);
  });
}

}  // namespace search
