// CatalogueParts: installs the menu functions and the memo command of the
// folders above the shell into a context, and owns what they share: the
// entry form, the catalogue's indexes and the search screen's session.
#pragma once

#include "entries/form_state.h"
#include "indexes/catalogue_indexes.h"
#include "search/search_session.h"
#include "shell/context.h"

namespace stamps {

class CatalogueParts {
 public:
  explicit CatalogueParts(shell::Context& ctx);

 private:
  entries::FormState form_;
  indexes::CatalogueIndexes indexes_;
  search::SearchSession search_{form_};
};

}  // namespace stamps
