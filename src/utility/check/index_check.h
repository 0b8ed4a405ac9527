// The check of the catalogue's three index files against its entries.
//
// Each file must exist and open, have the key length of its index (8, 10
// and 10), character keys and no unique flag (equal keys are normal), and
// pass the index kit's check of its tree. Its entries are then read in key
// order and compared with the keys the entries call for: a Saved entry's
// key that is missing, a key that its entry does not hold (or whose entry
// does not exist) and a key held more than once for one entry are findings,
// each naming the entry. A sound index is known by its tally (key_tally.h)
// without sorting anything; an index that differs from its tally is
// compared entry by entry as its check reads it (key_comparison.h), never
// all stored, so memory stays within the budget here too. The findings of
// an index whose tree is damaged are only that it is damaged.
#pragma once

#include "index/key_index.h"
#include "utility/check/entry_pass.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/findings.h"

namespace utility {

// The index's name in messages: "CATALOG NUMBER", "COUNTRY", "DENOMINATION".
std::string indexTitle(catalog::IndexKind k);

// `tallies` hold the keys of KeyRule::Expected. An index that is not as its
// tally expects has every expected key sorted after all, with a second pass
// over the entries, and compared entry by entry (the sorters take three
// quarters of the space's budget, the comparison the fourth).
void checkIndexes(ndx::KeyIndex& kit, const CatalogueInUse& c, CatalogueFiles& files,
                  KeyTallies& tallies, const SortSpace& space, Findings& findings,
                  const Progress& progress);

}  // namespace utility
