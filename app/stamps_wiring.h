// CatalogueParts: installs the menu functions, the memo command and the
// index upkeep of the folders above the shell into a context, and owns what
// they share: the entry form, the index kit and the search screen's session.
#pragma once

#include "entries/form_state.h"
#include "index/key_index.h"
#include "search/search_session.h"
#include "shell/context.h"

namespace stamps {

class CatalogueParts {
 public:
  explicit CatalogueParts(shell::Context& ctx);

 private:
  entries::FormState form_;
  ndx::KeyIndex keyIndex_;
  search::SearchSession search_{form_};
};

}  // namespace stamps
