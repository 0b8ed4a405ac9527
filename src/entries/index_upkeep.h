// Index upkeep: the catalogue's three key indexes kept in step with the main
// file whenever an entry is saved, and the messages the entry screens show
// when they cannot be.
//
// The work is the catalogue's indexes' own (indexes/catalogue_indexes.h):
// keys of catalog/entry_keys.h, blank keys not added, only the indexes that
// are open visited (one that failed to open is passed over instead of
// failing every later save). A failing index update never undoes the saved
// record.
#pragma once

#include "catalog/entry_keys.h"
#include "shell/context.h"

namespace entries {

// Removes the old keys of a changed entry, with its record number. A key not
// in its index (122) is passed over silently, and the other indexes are still
// visited; any other failure shows the 7270 message and waits for a key.
void removeOldKeys(shell::Context& ctx, const catalog::EntryKeys& old, float recordNumber);

// Adds the keys of a saved entry; blank keys are skipped. Returns false after
// an add failure, whose 7470 message has been shown: the caller goes back to
// the main menu and the indexes after the failing one stay without the entry.
bool addKeys(shell::Context& ctx, const catalog::EntryKeys& saved, float recordNumber);

// "INDEXING IS REQUIRED FOR THIS FUNCTION." and a key.
void indexRequiredNotice(shell::Context& ctx);

}  // namespace entries
