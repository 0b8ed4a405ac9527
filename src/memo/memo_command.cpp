#include "memo/memo_command.h"

#include <string>

#include "base/numbers.h"
#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "catalog/record_access.h"
#include "console/text_lines.h"
#include "memo/edit_window.h"
#include "memo/memo_storage.h"
#include "shell/conventions.h"

namespace memo {
namespace {

using catalog::Status;
using shell::Context;

constexpr int MemoScreenCells = 25 * 80;

void showDeletedNotice(const shell::ScreenKit& kit, float n) {
  auto& scr = kit.screen;
  shell::normalColors(kit);
  scr.cls();
  scr.locate(9, 1);
  scr.printLine("ENTRY NO " + base::formatEntryNumber(n));
  scr.printLine();
  scr.printLine("THIS ENTRY HAS BEEN DELETED. ");
  scr.printLine();
  shell::waitPrompt(kit, shell::PushAnyKey);
}

// Page 0 filled with full blocks in the normal colours, the cursor where the
// editor's window goes.
void showMemoScreen(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.setPages(0, 0);
  shell::normalColors(kit);
  scr.cls();
  scr.print(std::string(MemoScreenCells, shell::glyph::Block));
  scr.locate(2, 3);
}

}  // namespace

void memoCommand(Context& ctx, entries::FormState& form) {
  auto& s = ctx.state;
  platform::RecordFile& header = ctx.catalog.openHeader();
  float next = catalog::readMemoNextRecord(header);
  s.memoNextRecord = next;
  platform::RecordFile& memoFile = ctx.catalog.openMemo();

  const float n = s.nextEntryNumber;
  catalog::MainRecord entry = catalog::readMainRecord(ctx.catalog.main(), n);
  const std::int16_t status = entry.status();
  if (catalog::isDeleted(status)) {
    showDeletedNotice(ctx, n);
    return;
  }
  const bool saved = status == static_cast<std::int16_t>(Status::Saved);
  float block = entry.memoBlockStart();
  if (!saved || !(block >= 1.0f)) block = next;
  const std::uint32_t first = blockRecord(block);

  console::TextLines lines =
      saved ? loadMemoLines(memoFile, first) : console::emptyLines(catalog::memo::LineCount);
  showMemoScreen(ctx);
  EditWindow(ctx.screen, ctx.keyboard, lines);
  ctx.screen.printAt(2, 30, " SAVING MEMO ");

  const auto saving = ctx.catalog.saving();  // one save, as readers see it
  saveMemoBlock(memoFile, first, lines, entry.get(catalog::mainfield::catalogNumber), n);
  // The free pointer moves past a new block before the entry links to it: a
  // cut between the two leaves a block no one uses, never one that the next
  // memo would be written over while an entry still names it.
  if (block == next) next += catalog::memo::BlockRecords;
  s.memoNextRecord = next;
  catalog::storeMemoNextRecord(header, next);

  entry.setStatus(static_cast<std::int16_t>(Status::Saved));
  entry.setMemoBlockStart(block);
  catalog::writeMainRecord(ctx.catalog.main(), n, entry);
  // Where the form's record is the one a later save writes, it keeps the link.
  if (s.functionMode == shell::FunctionMode::Edit || shell::showsSearchResult(s.functionMode))
    form.current.setMemoBlockStart(block);
}

void installMemoCommand(entries::FormState& form) { form.memoCommand = memoCommand; }

}  // namespace memo
