#include "utility_screens/utility_context.h"

#include "base/dos_error.h"
#include "catalog/levels.h"

namespace utility_screens {

utility::CatalogueInUse loadCatalogueState(UtilityContext& u) {
  shell::RunState& s = u.shell.state;
  utility::CatalogueInUse c = utility::findCatalogueInUse(u.fs());
  s.catalogFileName = c.settings.catalogFileName;
  s.catalogDisplayName = c.displayName;
  s.indexOn = s.indexOnAtLoad = c.settings.indexOn;
  s.foregroundColor = c.settings.colours.foreground;
  s.backgroundColor = c.settings.colours.background;
  s.accentColor = c.settings.colours.accent;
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
