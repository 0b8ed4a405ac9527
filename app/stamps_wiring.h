// CatalogueParts: installs the menu functions and the index upkeep of the
// folders above the shell into a context, and owns what they share.
#pragma once

#include "shell/context.h"

namespace stamps {

class CatalogueParts {
 public:
  explicit CatalogueParts(shell::Context& ctx);
};

}  // namespace stamps
