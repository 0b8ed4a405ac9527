// CatalogueProgram: TestProgram with the entry and search functions, the
// memo command and the catalogue's indexes installed, as the real program
// has them, and a hook on index block writes. `more` adds hooks to the
// context after them, as TestProgram's installer does.
#pragma once

#include <memory>

#include "entries/entry_functions.h"
#include "entries/form_state.h"
#include "indexes/catalogue_indexes.h"
#include "memo/memo_command.h"
#include "search/search_functions.h"
#include "support/test_program.h"

namespace testing_support {

class CatalogueProgram : public TestProgram {
 public:
  explicit CatalogueProgram(Installer more = {})
      : TestProgram([this, more = std::move(more)](shell::Context& ctx) {
          // A new program run: a new form, search session and indexes, as
          // at a real start.
          search_.reset();
          form_ = std::make_unique<entries::FormState>();
          ndx::KeyIndexOptions options;
          options.failWrite = [this](std::uint32_t block) -> std::int16_t {
            return indexWriteFault ? indexWriteFault(block) : 0;
          };
          search_ = std::make_unique<search::SearchSession>(*form_);
          indexes_ = std::make_unique<indexes::CatalogueIndexes>(ctx.catalog.fs(), options);
          ctx.indexes = indexes_.get();
          entries::installEntryFunctions(ctx, *form_);
          memo::installMemoCommand(*form_);
          search::installSearchFunctions(ctx, *search_);
          if (more) more(ctx);
        }) {}

  ~CatalogueProgram() {
    // Indexes left open by a script that ended mid-session are closed, as the
    // program's end would, so their headers are current for the test's checks.
    closeOpenIndexes();
  }

  void closeOpenIndexes() {
    if (indexes_) indexes_->close();
  }

  entries::FormState& form() { return *form_; }
  search::SearchSession& search() { return *search_; }

  // Runs before each index block write; a code other than 0 fails the write
  // with it (see KeyIndexOptions::failWrite).
  ndx::WriteFault indexWriteFault;

 private:
  std::unique_ptr<entries::FormState> form_;
  std::unique_ptr<search::SearchSession> search_;
  std::unique_ptr<indexes::CatalogueIndexes> indexes_;
};

}  // namespace testing_support
