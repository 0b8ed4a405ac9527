// UtilityProgram: the menu of the utilities program in a temporary
// directory, driven by a keyboard script, for scenario tests; and, beside it
// in the same folder, the catalogue program (a CatalogueProgram), so a test
// can go from one to the other as a user does.
//
// run() shows the menu from the beginning and returns true when the user
// left it (the hand-over back to the catalogue program would follow), false
// when the script ran out first.
#pragma once

#include <memory>
#include <string_view>

#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "utility_screens/utility_menu.h"

namespace testing_support {

class UtilityProgram {
 public:
  // In a folder the catalogue program has started in once.
  UtilityProgram() { storeFreshCatalogue(catalogue); }

  // The catalogue program of the same folder.
  CatalogueProgram catalogue;
  utility::WorkOptions options;
  // The environment the menu sees (HOME for paths typed with "~").
  platform::EnvLookup env = platform::systemEnvironment();

  bool run(std::string_view keys) {
    screen_ = std::make_unique<console::Screen>();
    script_ = std::make_unique<console::ScriptedKeyboard>(keys);
    script_->onSnapshot([this] { snapshots.push_back(screen_->dump()); });
    keyboard_ = std::make_unique<console::Keyboard>(*script_);
    fs_ = std::make_unique<platform::FileSystem>(
        catalogue.dir(), [](std::string_view) -> std::optional<std::string> { return {}; });
    ctx_ = std::make_unique<utility_screens::UtilityContext>(
        utility_screens::UtilityContext{{*screen_, *keyboard_, {}}, *fs_, options, {}, env});
    try {
      utility_screens::runUtilityMenu(*ctx_);
      return true;
    } catch (const console::ScriptEnded&) {
      return false;
    }
  }

  const std::filesystem::path& dir() const { return catalogue.dir(); }
  console::Screen& screen() { return *screen_; }
  // The context of the last run, for screens driven directly.
  utility_screens::UtilityContext& context() { return *ctx_; }
  std::vector<std::string> snapshots;

  std::string row(int r) const { return screen_->rowText(r); }
  // `width` characters (code page 437 bytes) of the visible row from `column`.
  std::string text(int r, int column, int width) const {
    return screen_->cellBytes(r, column, width);
  }
  std::uint8_t attribute(int r, int column) const { return screen_->visibleCell(r, column).attr; }

 private:
  std::unique_ptr<console::Screen> screen_;
  std::unique_ptr<console::ScriptedKeyboard> script_;
  std::unique_ptr<console::Keyboard> keyboard_;
  std::unique_ptr<platform::FileSystem> fs_;
  std::unique_ptr<utility_screens::UtilityContext> ctx_;
};

}  // namespace testing_support
