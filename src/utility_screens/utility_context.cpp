#include "utility_screens/utility_context.h"

#include "base/dos_error.h"
#include "catalog/levels.h"

namespace utility_screens {

utility::CatalogueInUse loadCatalogueState(UtilityContext& u) {
  shell::RunState& s = u.shell.state;
  utility::CatalogueInUse c;
  try {
    c = utility::findCatalogueInUse(u.fs());
  } catch (const base::DosError&) {
    // An unreadable settings file: the menu shows the defaults, and the work
    // names the error.
    c.settings.catalogFileName = std::string(catalog::DefaultCatalogFileName);
    c.displayName = "STAMPS";
    c.files = catalog::deriveFileSet(c.settings.catalogFileName).fileSet;
  }
  s.catalogFileName = c.settings.catalogFileName;
  s.catalogDisplayName = c.displayName;
  s.indexOn = s.indexOnAtLoad = c.settings.indexOn;
  u.shell.colours = c.settings.colours;
  utility::CatalogueFiles files;
  try {
    files.open(u.fs(), c, utility::Access::Read);
  } catch (const base::DosError&) {
    // The menu still shows; the work will name the error.
  }
  s.entryCount = files.values.entryCount;
  s.levelCode = files.values.levelCode;
  s.levelName = catalog::levelName(files.values.levelCode);
  s.labels = files.values.labels;
  s.lastEntryNumber = files.values.lastEntryNumber;
  s.memoNextRecord = files.values.memoNextRecord;
  u.shell.catalog.setFileSet(c.files);
  return c;
}

}  // namespace utility_screens
