// UtilityContext: what the screens of the utilities program work with.
//
// The screens share the catalogue program's look and conventions (colours
// from the settings file, legends, prompts, keys), so they run on the same
// shell context: its screen, keyboard and run state (colours, catalogue
// name, level, index switch, as loaded for the menu) and its catalogue
// object, whose file system the work goes through. The work itself is the
// utility library's.
#pragma once

#include "shell/context.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility_screens {

struct UtilityContext {
  shell::Context& shell;
  utility::WorkOptions options;

  platform::FileSystem& fs() { return shell.catalog.fs(); }
  console::Screen& screen() { return shell.screen; }
  console::Keyboard& keyboard() { return shell.keyboard; }
};

// Reads the settings and header values of the catalogue in use into the run
// state (colours, name, index switch, level, captions, count); creates no
// file. Returns the catalogue's names.
utility::CatalogueInUse loadCatalogueState(UtilityContext& u);

}  // namespace utility_screens
