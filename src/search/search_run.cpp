/*
 * Shows a run's entries on the form while settling the total, caps the entry numbers a run may
 * visit, and finishes its output. Each displayed entry also marks the session through the run's
 * reference to it. finishOutput can be reached twice in one run, from endSearch and then from
 * guardedRun.
 */
#include "search/search_run.h"

#include <algorithm>

#include "base/amounts.h"
#include "base/dos_error.h"
#include "catalog/record_access.h"
#include "entries/entry_form.h"

namespace search {

// The matcher is built from the member, since c has been moved from by then; criteria must stay
// declared before matcher.
SearchRun::SearchRun(RunKind k, OutputDevice d, SearchCriteria c, float count,
                     SearchSession& session)
    : kind(k),
      device(d),
      criteria(std::move(c)),
      matcher(criteria),
      entryCount(count),
      report(session.report),
      entryShown(session.entryShown),
      tally(d == OutputDevice::Monitor) {}

bool displayEntry(shell::Context& ctx, entries::FormState& form, SearchRun& run, float n,
                  Display how) {
  double& total = ctx.state.totalValue;
  const double before = total;
  bool shown = false;
  switch (how) {
    case Display::ReadEntry:
      shown = entries::showEntry(ctx, form, n);
      break;
    case Display::Candidate:
      // The same bytes a second read would give: nothing wrote in between.
      shown = entries::showEntryRecord(
          ctx, form, n,
          catalog::MainRecord{base::Bytes(run.candidate.begin(), run.candidate.end())});
      break;
    case Display::ShownRecord:
      form.current.bytes.assign(run.candidate.begin(), run.candidate.end());
      shown = entries::showCurrentRecord(ctx, form);
      break;
  }
  if (!shown) return false;
  run.entryShown = true;
  const double added = base::readAmount(form.shown.fields[catalog::ValueText]);
  total = run.tally.settle(catalog::recordNumberOf(n), before, total, added);
  return true;
}

double lastEntryOf(shell::Context& ctx, const SearchRun& run) {
  // With an entry count of 500 but 320 records in the main file, the result is 320.
  return std::min<double>(run.entryCount, ctx.catalog.main().recordCount());
}

void flushReport(SearchRun& run) {
  if (isReportFile(run.device)) run.report.flush();
}

void finishOutput(shell::Context& ctx, SearchRun& run) {
  // A run that has output no entry to a printer or file has no display to complete.
  if (run.display) run.display->complete();
  flushReport(run);
  if (isPrinter(run.device)) ctx.printer.endJob();
}

void finishOutputQuietly(shell::Context& ctx, SearchRun& run) noexcept {
  try {
    finishOutput(ctx, run);
  } catch (...) {
  }
}

}  // namespace search
