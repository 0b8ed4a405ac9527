// CatalogueProgram: TestProgram with the program's own wiring
// (program::CatalogueParts: entry and search functions, memo command, the
// catalogue's indexes), as the real program has it, and a hook on index
// block writes. `more` adds hooks to the context after the wiring, as
// TestProgram's installer does.
#pragma once

#include <memory>

#include "program/catalogue_parts.h"
#include "support/test_program.h"

namespace testing_support {

class CatalogueProgram : public TestProgram {
 public:
  explicit CatalogueProgram(Installer more = {})
      : TestProgram([this, more = std::move(more)](shell::Context& ctx) {
          // A new program run: new parts, as at a real start.
          parts_.reset();
          program::PartsOptions options;
          options.index.failWrite = [this](std::uint32_t block) -> std::int16_t {
            return indexWriteFault ? indexWriteFault(block) : 0;
          };
          parts_ = std::make_unique<program::CatalogueParts>(ctx, std::move(options));
          if (more) more(ctx);
        }) {}

  ~CatalogueProgram() {
    // Indexes left open by a script that ended mid-session are closed, as the
    // program's end would, so their headers are current for the test's checks.
    closeOpenIndexes();
  }

  void closeOpenIndexes() {
    if (parts_) parts_->indexes().close();
  }

  entries::FormState& form() { return parts_->form(); }
  search::SearchSession& search() { return parts_->search(); }

  // Runs before each index block write; a code other than 0 fails the write
  // with it (see KeyIndexOptions::failWrite).
  ndx::WriteFault indexWriteFault;

 private:
  std::unique_ptr<program::CatalogueParts> parts_;
};

}  // namespace testing_support
