#include "entries/index_upkeep.h"

#include "index/key_index.h"
#include "shell/conventions.h"

namespace entries {
namespace {

using catalog::IndexKind;
using shell::Context;

constexpr std::int16_t NotFound = ndx::code::NotFound;
constexpr std::int16_t FileNotFound = ndx::code::FileNotFound;

bool upkeepOn(const Context& ctx) { return ctx.state.indexOn && ctx.keyIndex; }

void cantUseIndexes(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(22, 1);
  scr.printLine("CAN'T USE and/or FIND THE INDEXES");
  scr.printLine();
  scr.printLine("GO TO THE UTILITIES AND EITHER TURN ON");
  scr.printLine();
  scr.printLine("THE INDEX FEATURE OR REBUILD YOUR INDEXES.");
  scr.printLine();
  scr.printLine();
  shell::waitPrompt(ctx, shell::PushAnyKeyToContinue);
}

}  // namespace

void closeIndexes(Context& ctx) {
  // Every open index is closed, whatever the switch says now: only closing
  // brings an index file's header up to date.
  for (int& handle : ctx.state.indexHandles) {
    if (handle != 0 && ctx.keyIndex) (void)ctx.keyIndex->close(handle);
    handle = 0;
  }
}

void openIndexes(Context& ctx) {
  closeIndexes(ctx);
  if (!ctx.state.indexOn || !ctx.keyIndex) return;
  for (IndexKind k : catalog::allIndexes) {
    int& handle = ctx.state.indexHandles[catalog::indexSlot(k)];
    std::int16_t code =
        ctx.keyIndex->open(ctx.catalog.fileSet().indexFiles[catalog::indexSlot(k)], 0, handle);
    ctx.state.indexStatus = code;
    if (code == 0) continue;
    handle = 0;
    if (code == FileNotFound) {
      ctx.screen.printAt(25, 1, " THE INDEX IS OFF... ");
      ctx.state.indexOn = false;
      closeIndexes(ctx);  // the indexes are off: none stays open to go stale
    } else {
      cantUseIndexes(ctx);
    }
    return;
  }
}

void removeOldKeys(Context& ctx, const catalog::EntryKeys& old, float recordNumber) {
  if (!upkeepOn(ctx)) return;
  auto& scr = ctx.screen;
  for (IndexKind k : catalog::allIndexes) {
    int handle = ctx.state.indexHandles[catalog::indexSlot(k)];
    if (handle == 0) continue;
    std::int16_t code = ctx.keyIndex->deleteKey(handle, catalog::indexKey(old, k), recordNumber);
    ctx.state.indexStatus = code;
    if (code == 0) continue;
    if (code == NotFound) {
      // Not in this index (say, a blank key never added): the others still lose theirs.
      for (int row = 19; row <= 22; ++row) scr.blank(row, 47, 32);
      continue;
    }
    scr.locate(19, 1);
    scr.printLine("7270 - INDEXING PROBLEM - CAN NOT DELETE EXISTING INDEX ENTRY.");
    scr.printLine("INDEXING ERROR CODE " + shell::printedNumber(code));
    scr.printLine();
    shell::waitPrompt(ctx, "Push any key to complete catalog changes... ");
    ctx.state.indexStatus = 0;
    return;
  }
}

bool addKeys(Context& ctx, const catalog::EntryKeys& saved, float recordNumber) {
  if (!upkeepOn(ctx)) return true;
  auto& scr = ctx.screen;
  for (IndexKind k : catalog::allIndexes) {
    int handle = ctx.state.indexHandles[catalog::indexSlot(k)];
    std::string key = catalog::indexKey(saved, k);
    if (handle == 0 || !catalog::isIndexedKey(key)) continue;
    std::int16_t code = ctx.keyIndex->addKey(handle, key, recordNumber);
    ctx.state.indexStatus = code;
    if (code == 0) continue;
    scr.cls();
    scr.locate(1, 1);
    scr.printLine("7470 - INDEXING PROBLEM - ENTRY WAS SAVED IN CATALOG, BUT NOT IN INDEX.");
    scr.printLine();
    scr.printLine("INDEXING ERROR CODE " + shell::printedNumber(code));
    scr.printLine();
    shell::waitPrompt(ctx, shell::PushAnyKeyForMenu);
    return false;
  }
  return true;
}

void indexRequiredNotice(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.printAt(5, 10, "INDEXING IS REQUIRED FOR THIS FUNCTION.");
  scr.printAt(7, 10, "THE INDEX IS OFF OR THERE IS NO INDEX FOR THE");
  scr.printAt(9, 10, "SELECTED CATALOG FILE.");
  scr.printAt(12, 10, shell::PushAnyKeyForMenu);
  (void)ctx.keyboard.wait();
}

}  // namespace entries
