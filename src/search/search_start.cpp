/*
 * Starts the normal search and the search for deleted entries. Both set up the screen, build a
 * run, give it a walk and hand it to runWalk inside guardedRun, so output is finished on early
 * returns and failures too. The walk must be set before runWalk, which calls it at once.
 */
#include "search/search_start.h"

#include "search/index_search.h"
#include "search/report_output.h"
#include "search/search_steps.h"
#include "search/sequential_scan.h"

namespace search {

using shell::Context;

RunEnd startSearch(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  scr.printAt(16, 48, "SEARCH IN PROGRESS     ");
  scr.blank(17, 48, 30);
  s.functionMode = shell::FunctionMode::SearchRunning;
  auto waiting = ctx.keyboard.poll();
  if (waiting && waiting->is(console::keys::Esc))
    return RunEnd::shellEntry(shell::Next::showMainMenu);
  for (int row = 20; row <= 23; ++row) scr.blank(row, 1, 79);

  session.typedCells = session.form.cells;
  SearchRun run(RunKind::Normal, session.device,
                readCriteria(session.form.cells, s.levelCode, CriteriaScope::AllFields),
                s.entryCount, session);
  return guardedRun(ctx, run, [&] {
    if (auto end = outputCriteriaHeader(ctx, session.form, run)) return *end;
    // With only a year given, the scan is sequential even with the switch on, as only criteria 1-3
    // count here.
    if (session.indexOn && run.criteria.indexedFieldGiven())
      run.walk = std::make_unique<IndexSearch>(session, run.criteria);
    else
      run.walk = std::make_unique<SequentialScan>();
    return runWalk(ctx, session.form, run);
  });
}

RunEnd findDeleted(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  session.indexOn = false;
  s.functionMode = shell::FunctionMode::DeletedSearch;
  scr.printAt(16, 48, "FINDING DELETED ENTRIES ");
  scr.blank(17, 48, 30);
  // Empty criteria are enough: checkCandidate decides a Deleted run on status alone and never
  // reaches the matcher.
  SearchRun run(RunKind::Deleted, session.device, SearchCriteria{}, s.entryCount, session);
  return guardedRun(ctx, run, [&] {
    if (isReportFile(run.device)) askReportFile(ctx, session.form, run.report);
    run.walk = std::make_unique<SequentialScan>();
    return runWalk(ctx, session.form, run);
  });
}

}  // namespace search
