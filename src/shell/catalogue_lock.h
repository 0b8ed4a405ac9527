// The catalogue program's shared lock on the catalogue, taken before the
// first read of any of the catalogue's files.
//
// While the utilities program holds the lock exclusive (it is rebuilding
// indexes, importing, repairing), the catalogue program must not read the
// header or open an index file that is about to be replaced, or its saves
// would go into stale files. It shows at row 25, column 1
//   " THE UTILITIES PROGRAM IS WORKING ON THE CATALOG. PLEASE WAIT... (Esc LEAVES) "
// and tries again every few clock ticks; Esc leaves the program. Once held,
// the lock marks the catalogue as open for a user (catalog.h).
#pragma once

#include <string_view>

#include "shell/context.h"

namespace shell {

inline constexpr std::string_view UtilitiesWorkingLine =
    " THE UTILITIES PROGRAM IS WORKING ON THE CATALOG. PLEASE WAIT... (Esc LEAVES) ";

enum class CatalogueLock {
  Taken,        // at once
  TakenAtLast,  // after a wait: what the settings say may have changed meanwhile
  Left,         // Esc while waiting; no lock is held
};

// Takes the lock on the file set's main file (the catalogue object's).
CatalogueLock takeCatalogueLock(Context& ctx);

}  // namespace shell
