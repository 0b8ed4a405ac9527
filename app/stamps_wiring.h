// CatalogueParts: installs the menu functions, the memo command and the
// index upkeep of the folders above the shell into a context, and owns what
// they share: the entry form and the index kit.
#pragma once

#include "entries/form_state.h"
#include "index/key_index.h"
#include "shell/context.h"

namespace stamps {

class CatalogueParts {
 public:
  explicit CatalogueParts(shell::Context& ctx);

 private:
  entries::FormState form_;
  ndx::KeyIndex keyIndex_;
};

}  // namespace stamps
