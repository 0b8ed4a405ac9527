#include "utility_screens/utility_context.h"

#include "base/dos_error.h"
#include "catalog/levels.h"
#include "utility/work/catalogue_in_use.h"

namespace utility_screens {

void loadCatalogueState(UtilityContext& u) {
  utility::CatalogueInUse c;
  try {
    c = utility::findCatalogueInUse(u.fs);
  } catch (const base::DosError&) {
    // An unreadable settings file: the menu shows the defaults, and the work
    // names the error.
    c.settings.catalogFileName = std::string(catalog::DefaultCatalogFileName);
    c.displayName = "STAMPS";
    c.files = catalog::deriveFileSet(c.settings.catalogFileName).fileSet;
  }
  ShownCatalogue& shown = u.catalogue;
  shown.displayName = c.displayName;
  shown.indexOn = c.settings.indexOn;
  u.colours = c.settings.colours;
  utility::CatalogueFiles files;
  try {
    files.open(u.fs, c, utility::Access::Read);
  } catch (const base::DosError&) {
    // The menu still shows; the work will name the error.
  }
  shown.levelName = catalog::levelName(files.values.levelCode);
  shown.labels = files.values.labels;
}

}  // namespace utility_screens
