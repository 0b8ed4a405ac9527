#include "entries/save_entry.h"

#include "entries/record_access.h"
#include "index/index_maintenance.h"

namespace entries {

bool saveEntry(shell::Context& ctx, FormState& form) {
  auto& s = ctx.state;
  const int mode = s.functionMode;
  const float n = s.nextEntryNumber;
  s.currentPage = 1;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  ctx.screen.printAt(25, 1, "   SAVING ENTRY " + std::string(30, ' '));

  if (mode == 0) form.current = linkNewEntry(ctx, n);
  MainRecord& r = form.current;
  for (const auto& f : firstPageFields) r.set(f.record, form.cells.text(f));
  r.setStatus(static_cast<std::int16_t>(Status::Saved));
  writeMainRecord(ctx, n, r);
  form.cells.clearPage(firstPageFields);

  if (s.levelCode > 2) {
    SecondPageRecord second = readSecondPageRecord(ctx, n);
    for (const auto& f : secondPageFields) second.set(f.record, form.cells.text(f));
    second.setSecondPageStatus(static_cast<std::int16_t>(Status::Saved));
    writeSecondPageRecord(ctx, n, second);
    form.cells.clearPage(secondPageFields);
    s.secondPageDrawn = false;
  }
  if (mode < 6) s.nextEntryNumber = n + 1;

  if (mode == 7) return true;
  if (mode == 1 || (mode >= 6 && mode <= 9)) {
    indexing::removeOldKeys(ctx, {form.oldKeys.catalogNumber, form.oldKeys.country,
                                  form.oldKeys.denomination},
                            n);
  }
  return indexing::addKeys(ctx,
                           {r.get(mainfield::catalogNumber), r.get(mainfield::country),
                            r.get(mainfield::denomination)},
                           n);
}

}  // namespace entries
