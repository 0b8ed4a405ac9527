// UtilityContext: what the screens of the utilities program work with.
//
// The screens share the catalogue program's look and conventions (colours
// from the settings file, legends, prompts, keys), so the context is a
// screen kit as the catalogue program's is. Beside the kit it holds the file
// system the work goes through, the work's options and what the screens
// show of the catalogue in use; it has no run state, no catalogue files and
// no printer. The work itself is the utility library's.
#pragma once

#include <string>

#include "catalog/field_labels.h"
#include "platform/file_system.h"
#include "shell/screen_kit.h"
#include "utility/work/work.h"

namespace utility_screens {

// What the menu and the screens show of the catalogue in use.
struct ShownCatalogue {
  std::string displayName = "STAMPS";
  std::string levelName = "COLLECTOR";
  bool indexOn = false;
  catalog::FieldLabels labels = catalog::FieldLabels::defaults();
};

struct UtilityContext : shell::ScreenKit {
  platform::FileSystem& fs;
  utility::WorkOptions options;
  ShownCatalogue catalogue;
  platform::EnvLookup env = platform::systemEnvironment();  // HOME, for a path typed with "~"
};

// Reads the colours, name and index switch from the settings file and the
// level and captions from the header file into the context; creates no
// file. An unreadable settings file gives the defaults (STAMPS, indexes
// off), an unreadable header the default level and captions: the menu still
// shows, and the work names the error.
void loadCatalogueState(UtilityContext& u);

}  // namespace utility_screens
