// The search screen's access to the catalogue's key indexes: seeks on the
// catalogue's indexes (indexes/catalogue_indexes.h), and the tests an index
// entry must pass before its record is used.
//
// Every seek goes to its index (104 when that index is not open, or when the
// context has no indexes) and leaves its result code in the run state's
// indexStatus. Indexes that are stale or damaged may hand out any record
// number and keys that no longer match their records, so a record number is
// used only when it names an entry from 1 to the run's entry count that the
// main file holds (the file does not grow during a run, so its size is taken
// once).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "catalog/entry_keys.h"
#include "indexes/catalogue_indexes.h"
#include "search/search_run.h"
#include "shell/context.h"

namespace search {

using indexes::IndexEntry;

// find (op Find, with `key`) or step (the other ndx::op) on index `k`.
IndexEntry seekIndex(shell::Context& ctx, catalog::IndexKind k, std::int16_t op,
                     std::string_view key = {});

// Whether `record` names an entry: a whole number from 1 to `last`.
bool namesEntry(double record, double last);

}  // namespace search
