#include "entries/save_entry.h"

#include "catalog/entry_chain.h"
#include "catalog/levels.h"
#include "catalog/record_access.h"
#include "entries/index_upkeep.h"

namespace entries {

bool saveEntry(shell::Context& ctx, FormState& form) {
  using shell::FunctionMode;
  auto& s = ctx.state;
  const FunctionMode mode = s.functionMode;
  const float n = s.nextEntryNumber;
  s.currentPage = 1;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  ctx.screen.printAt(25, 1, "   SAVING ENTRY " + std::string(30, ' '));
  // One save, as readers of the catalogue see it: from its first write to
  // its last key (an index failure's message is shown within).
  const auto saving = ctx.catalog.saving();

  // A new entry's own record is written before any link to it (see
  // catalog/entry_chain.h): every cut leaves a chain the next save mends.
  float tail = 0;
  if (mode == FunctionMode::NewEntry) {
    tail = catalog::tailForNewEntry(ctx.catalog.main(), s.lastEntryNumber, n);
    form.current = catalog::readMainRecord(ctx.catalog.main(), n);
    form.current.setPreviousEntry(tail);
    form.current.setNextEntry(n);
  }
  catalog::MainRecord& r = form.current;
  for (const auto& f : firstPageFields) r.set(f.record, form.cells.text(f));
  r.setStatus(static_cast<std::int16_t>(catalog::Status::Saved));
  catalog::writeMainRecord(ctx.catalog.main(), n, r);
  form.cells.clearPage(firstPageFields);

  if (catalog::hasSecondPage(s.levelCode)) {
    auto& file = ctx.catalog.secondPage();
    catalog::SecondPageRecord second = catalog::readSecondPageRecord(file, n);
    for (const auto& f : secondPageFields) second.set(f.record, form.cells.text(f));
    second.setSecondPageStatus(static_cast<std::int16_t>(catalog::Status::Saved));
    catalog::writeSecondPageRecord(file, n, second);
    form.cells.clearPage(secondPageFields);
    s.secondPageDrawn = false;
  }
  if (mode == FunctionMode::NewEntry)
    catalog::linkAfterTail(ctx.catalog, tail, n, s.lastEntryNumber);
  if (mode < FunctionMode::SearchRunning) s.nextEntryNumber = n + 1;

  if (mode == FunctionMode::IndexListing) return true;
  if (mode == FunctionMode::Edit || shell::showsSearchResult(mode))
    removeOldKeys(ctx, form.oldKeys, n);
  return addKeys(ctx, catalog::entryKeysOf(r), n);
}

}  // namespace entries
