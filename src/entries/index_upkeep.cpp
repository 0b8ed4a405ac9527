/*
 * Keeps the indexes in step with an entry's save and shows the messages when that fails. When a
 * save changes an existing entry, removeOldKeys runs first with the keys as stored before, then
 * addKeys with the new ones, even if the removal failed. Both leave their result code in the
 * shared indexStatus.
 */
#include "entries/index_upkeep.h"

#include "indexes/catalogue_indexes.h"
#include "shell/conventions.h"

namespace entries {
namespace {

using shell::Context;

bool upkeepOn(const Context& ctx) { return ctx.state.indexOn && ctx.indexes; }

}  // namespace

void removeOldKeys(Context& ctx, const catalog::EntryKeys& old, float recordNumber) {
  if (!upkeepOn(ctx)) return;
  auto& scr = ctx.screen;
  const indexes::KeysRemoved removed = ctx.indexes->removeEntryKeys(old, recordNumber);
  // Set on success too, so a code left by an earlier call does not linger.
  ctx.state.indexStatus = removed.failure.code;
  // Not in an index (say, a blank key never added): the others still lost theirs.
  if (removed.keyMissing)
    for (int row = 19; row <= 22; ++row) scr.blank(row, 47, 32);
  if (removed.failure.ok()) return;
  scr.locate(19, 1);
  scr.printLine("7270 - INDEXING PROBLEM - CAN NOT DELETE EXISTING INDEX ENTRY.");
  scr.printLine("INDEXING ERROR CODE " + shell::printedNumber(removed.failure.code));
  scr.printLine();
  shell::waitPrompt(ctx, "Push any key to complete catalog changes... ");
  // The user has acknowledged the failure and the save goes on, so the code is dropped. addKeys
  // keeps its code, because its failure ends the sequence.
  ctx.state.indexStatus = 0;
}

bool addKeys(Context& ctx, const catalog::EntryKeys& saved, float recordNumber) {
  // With indexing off there is nothing to add, and false would send the caller to the main menu.
  if (!upkeepOn(ctx)) return true;
  const indexes::IndexResult added = ctx.indexes->addEntryKeys(saved, recordNumber);
  ctx.state.indexStatus = added.code;
  if (added.ok()) return true;
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(1, 1);
  scr.printLine("7470 - INDEXING PROBLEM - ENTRY WAS SAVED IN CATALOG, BUT NOT IN INDEX.");
  scr.printLine();
  scr.printLine("INDEXING ERROR CODE " + shell::printedNumber(added.code));
  scr.printLine();
  shell::waitPrompt(ctx, shell::PushAnyKeyForMenu);
  return false;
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
