// CatalogueProgram: TestProgram with the entry and search functions, the
// memo command and the index kit installed, as the real program has them,
// and a hook on index block writes.
#pragma once

#include <memory>

#include "base/dos_error.h"
#include "entries/entry_functions.h"
#include "entries/form_state.h"
#include "index/key_index.h"
#include "memo/memo_command.h"
#include "search/search_functions.h"
#include "support/test_program.h"

namespace testing_support {

class CatalogueProgram : public TestProgram {
 public:
  CatalogueProgram()
      : TestProgram([this](shell::Context& ctx) {
          // A new program run: a new form, search session and index kit, as
          // at a real start.
          search_.reset();
          form_ = std::make_unique<entries::FormState>();
          ndx::KeyIndexOptions options;
          options.failWrite = [this](std::uint32_t block) -> std::int16_t {
            return indexWriteFault ? indexWriteFault(block) : 0;
          };
          search_ = std::make_unique<search::SearchSession>(*form_);
          keys_ = std::make_unique<ndx::KeyIndex>(
              [&ctx](const std::string& name) -> std::optional<std::filesystem::path> {
                try {
                  return ctx.catalog.fs().resolve(name);
                } catch (const base::DosError&) {
                  return std::nullopt;
                }
              },
              options);
          ctx.keyIndex = keys_.get();
          entries::installEntryFunctions(ctx, *form_);
          memo::installMemoCommand(*form_);
          search::installSearchFunctions(ctx, *search_);
        }) {}

  ~CatalogueProgram() {
    // Indexes left open by a script that ended mid-session are closed, as the
    // program's end would, so their headers are current for the test's checks.
    if (keys_) closeOpenIndexes();
  }

  void closeOpenIndexes() {
    for (int& h : state().indexHandles)
      if (h) keys_->close(h);
  }

  entries::FormState& form() { return *form_; }
  search::SearchSession& search() { return *search_; }

  // Runs before each index block write; a code other than 0 fails the write
  // with it (see KeyIndexOptions::failWrite).
  ndx::WriteFault indexWriteFault;

 private:
  std::unique_ptr<entries::FormState> form_;
  std::unique_ptr<search::SearchSession> search_;
  std::unique_ptr<ndx::KeyIndex> keys_;
};

}  // namespace testing_support
