// CatalogueParts: the catalogue program's wiring. It owns what the folders
// above the shell share for one run of the program (the entry form, the
// catalogue's indexes and the search screen's session), gives the context
// the indexes and installs the menu functions, the form's redraw, the
// report file's closing and the memo command.
//
// The program's main and the whole-program tests build the same parts; the
// tests pass their hooks in as options.
#pragma once

#include "entries/form_state.h"
#include "index/key_index.h"
#include "indexes/catalogue_indexes.h"
#include "search/search_session.h"
#include "shell/context.h"

namespace program {

struct PartsOptions {
  ndx::KeyIndexOptions index;  // the index kit's cache size and test hooks
};

class CatalogueParts {
 public:
  // Wires the parts into `ctx`, which must not outlive them; the indexes
  // find their files through ctx.catalog's file system.
  explicit CatalogueParts(shell::Context& ctx, PartsOptions options = {});
  CatalogueParts(const CatalogueParts&) = delete;
  CatalogueParts& operator=(const CatalogueParts&) = delete;

  entries::FormState& form() { return form_; }
  indexes::CatalogueIndexes& indexes() { return indexes_; }
  search::SearchSession& search() { return search_; }

 private:
  entries::FormState form_;
  indexes::CatalogueIndexes indexes_;
  search::SearchSession search_{form_};
};

}  // namespace program
