// The check of the catalogue's three index files against its entries.
//
// Each file must exist and open, have the key length of its index (8, 10
// and 10), character keys and no unique flag (equal keys are normal), and
// pass the index kit's check of its tree. Its entries are then read in key
// order and compared with the keys the entries call for: a Saved entry's key
// that is missing, a key that its entry does not hold (or whose entry does
// not exist) and a key held more than once for one entry are findings, each
// naming the entry. The index's entries are compared as its check reads
// them (key_comparison.h), never all stored, so memory stays within the
// budget here too; the findings of an index whose tree is damaged are only
// that it is damaged.
#pragma once

#include "index/key_index.h"
#include "utility/check/entry_pass.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/findings.h"

namespace utility {

// The index's name in messages: "CATALOG NUMBER", "COUNTRY", "DENOMINATION".
std::string indexTitle(catalog::IndexKind k);

// `expected` holds the keys of KeyRule::Expected; the comparison takes a
// quarter of the space's budget besides.
void checkIndexes(ndx::KeyIndex& kit, const CatalogueInUse& c, CatalogueFiles& files,
                  KeySorters& expected, const SortSpace& space, Findings& findings,
                  const Progress& progress);

}  // namespace utility
