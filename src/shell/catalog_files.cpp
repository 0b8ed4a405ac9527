/*
 * Switches between the settings and header files by closing the one before opening the other, so
 * the two are not open together even briefly.
 */
#include "shell/catalog_files.h"

namespace shell {

void CatalogFiles::openSettings(platform::FileSystem& fs) {
  header.close();
  settings.open(fs, SettingsFileName, SettingsRecordLength);
}

void CatalogFiles::openHeader(platform::FileSystem& fs, const std::string& headerFile) {
  settings.close();
  header.open(fs, headerFile, HeaderRecordLength);
}

void CatalogFiles::closeAll() noexcept {
  settings.close();
  header.close();
  main.close();
  secondPage.close();
  memo.close();
}

}  // namespace shell
