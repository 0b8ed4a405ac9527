#include "search/index_walk.h"

#include <optional>

#include "entries/index_upkeep.h"
#include "index/key_index.h"
#include "platform/record_file.h"
#include "search/index_listing.h"
#include "search/index_search.h"
#include "search/report_output.h"
#include "search/search_steps.h"
#include "shell/conventions.h"
#include "shell/index_opening.h"

namespace search {
namespace {

using catalog::IndexKind;
using shell::Context;
using shell::Next;
namespace keys = console::keys;

struct Order {
  IndexKind index;
  std::size_t criterion;  // of the order's field
  const char* name;       // after "SORTING BY "
};

// Steps 4 and 5 of the listing: the choice of the order, nothing after Esc.
std::optional<Order> askOrder(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  while (true) {
    for (int row = 19; row <= 23; ++row) scr.blank(row, 1, 79);
    scr.printAt(19, 48, "LIST ALL ENTRIES:");
    scr.printAt(21, 48, "F1 - In Order By Cat # ");
    scr.printAt(22, 48, "F2 - Alphabetical By Country");
    scr.printAt(23, 48, "F3 - In Order By Denomination");
    const console::Key k = kit.keyboard.wait();
    if (k.is(keys::Esc)) return std::nullopt;
    if (k.is(keys::F1)) return Order{IndexKind::CatalogNumber, 0, "CAT #..."};
    if (k.is(keys::F2)) return Order{IndexKind::Country, 1, "COUNTRY... "};
    if (k.is(keys::F3)) return Order{IndexKind::Denomination, 2, "DENOMINATION... "};
  }
}

void clearOrderPrompt(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.blank(25, 1, 79);
  for (int row = 19; row <= 22; ++row) scr.blank(row, 47, 32);
  scr.blank(23, 47, 33);
}

RunEnd noIndexFile(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.printAt(20, 48, "THERE IS NO INDEX FILE FOR");
  scr.printAt(21, 48, "THE SELECTED DATA FILE.");
  scr.printAt(22, 48, shell::PushAnyKeyForMenu);
  (void)kit.keyboard.wait();
  return RunEnd::shellEntry(Next::restartCatalog);
}

// Steps 9 to 13, once the order is chosen and the criteria are read.
RunEnd runListing(Context& ctx, SearchSession& session, SearchRun& run, const Order& order) {
  IndexEntry start = seekIndex(ctx, order.index, ndx::op::First);
  if (start.code == ndx::code::NotOpen) return noIndexFile(ctx);
  if (start.code != ndx::code::Ok && start.code != ndx::code::EndOfIndex) {
    showListingFailure(ctx, start.code);
    return endSearch(ctx, run);
  }
  const Criterion& criterion = run.criteria[order.criterion];
  if (criterion.given) {
    const std::string key = catalog::searchKey(criterion.text, order.index);
    start = seekIndex(ctx, order.index, ndx::op::Find, key);
    if (start.code != ndx::code::Ok) {
      session.indexOn = false;
      ctx.screen.printAt(22, 1, "NOT FOUND IN INDEX.  Push any key... ");
      flushReport(run);
      (void)ctx.keyboard.wait();
      return RunEnd::clearScreen();
    }
  }
  ctx.state.functionMode = shell::FunctionMode::IndexListing;
  outputListingHeader(ctx, run);
  run.walk = std::make_unique<IndexListing>(order.index, start);
  // Every entry is read, in index order: the records lie about the file, and
  // a listing to the printer or a file comes back near each of them again
  // and again while it runs. On the monitor a person steps through the
  // entries and each record is read as it stands then.
  std::optional<platform::CachedBlocks> cached;
  if (run.device != OutputDevice::Monitor) cached.emplace(ctx.catalog.main());
  return runWalk(ctx, session.form, run);
}

}  // namespace

RunEnd listInIndexOrder(Context& ctx, SearchSession& session) {
  auto& s = ctx.state;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  shell::normalColors(ctx);
  if (!session.indexOn) {
    entries::indexRequiredNotice(ctx);
    return RunEnd::shellEntry(Next::restartCatalog);
  }
  shell::openIndexes(ctx);  // closes them first
  const std::optional<Order> order = askOrder(ctx);
  if (!order) return RunEnd::shellEntry(Next::restartCatalog);
  s.functionMode = shell::FunctionMode::ListingSetup;
  SearchRun run(RunKind::Listing, session.device,
                readCriteria(session.form.cells, s.levelCode, CriteriaScope::UpToDenomination),
                s.entryCount, session);
  clearOrderPrompt(ctx);
  ctx.screen.showCursor(true);
  ctx.screen.printAt(22, 48, std::string("SORTING BY ") + order->name);
  return guardedRun(ctx, run, [&] { return runListing(ctx, session, run, *order); });
}

}  // namespace search
