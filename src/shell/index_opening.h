// Opening and closing the catalogue's indexes with the catalogue, and what
// the user sees when they cannot be opened.
//
// The indexes are those of Context::indexes (indexes/catalogue_indexes.h);
// a context without them (the utilities program's screens) has none to open
// or close.
#pragma once

#include "shell/context.h"

namespace shell {

// Closes every open index of the catalogue; never fails.
void closeIndexes(Context& ctx) noexcept;

// Closes the indexes, then, when the index switch is on, opens the three
// under the file set's index names. A missing file: " THE INDEX IS OFF... "
// at row 25, the switch off and no index open. Any other failure: the
// "CAN'T USE and/or FIND THE INDEXES" screen and a key; the indexes opened
// before the failing one stay open.
void openIndexes(Context& ctx);

}  // namespace shell
