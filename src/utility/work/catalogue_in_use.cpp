/*
 * Finds which catalogue is in use and opens its files. findCatalogueInUse reads the settings and
 * derives every file name from the catalogue's name; the other functions take its result. It
 * accepts a missing settings file, so work that needs a real catalogue calls requireCatalogue
 * after it. CatalogueFiles then opens the files, the header first, because its values decide
 * whether the second page is opened.
 */
#include "utility/work/catalogue_in_use.h"

#include <system_error>

#include "base/cp437.h"
#include "base/dos_error.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "index/ndx_names.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

// Reading work opens only what exists, for reading only; `create` says
// whether writing work makes a missing file.
void openFile(platform::RecordFile& file, platform::FileSystem& fs, const std::string& name,
              std::size_t length, Access access, bool create = true) {
  const bool reading = access == Access::Read;
  // A file passed over here stays closed and raises no error; users of it have to ask isOpen.
  if ((reading || !create) && !fileExists(fs, name)) return;
  file.open(fs, name, length,
            reading ? platform::RecordFile::OpenMode::ReadOnly
                    : platform::RecordFile::OpenMode::ReadWrite);
}

// The length of an open file, 0 when it is not open.
std::uint64_t bytesOf(const platform::FileSystem& fs, const platform::RecordFile& file,
                      const std::string& name) {
  if (!file.isOpen()) return 0;
  std::error_code ec;
  const std::uint64_t bytes = std::filesystem::file_size(fs.resolve(name), ec);
  return ec ? 0 : bytes;
}

}  // namespace

// A folder of that name, or a file that cannot be looked at, counts as not there. A name that
// cannot be resolved throws instead, with the name in the error.
bool fileExists(const platform::FileSystem& fs, std::string_view dosName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      base::aboutFile(dosName, [&] { return fs.resolve(dosName); }), ec);
}

// Tests the settings file before the main file, so with both missing the message names the
// settings.
void requireCatalogue(const platform::FileSystem& fs, const CatalogueInUse& c) {
  for (std::string_view name :
       {std::string_view(catalog::settings::FileName), std::string_view(c.files.mainFile)}) {
    if (fileExists(fs, name)) continue;
    throw WorkError(base::utf8ToCp437(fs.resolve(name).string()) + ": " +
                    fileErrorText(base::err::FileNotFound) +
                    ". NO CATALOG HERE, AND THE UTILITIES NEVER MAKE ONE.");
  }
}

CatalogueInUse findCatalogueInUse(platform::FileSystem& fs) {
  CatalogueInUse c;
  c.settings.catalogFileName = std::string(catalog::DefaultCatalogFileName);
  if (fileExists(fs, catalog::settings::FileName)) {
    platform::RecordFile settings;
    settings.open(fs, catalog::settings::FileName, catalog::settings::RecordLength,
                  platform::RecordFile::OpenMode::ReadOnly);
    c.settings = catalog::readSettings(settings);
  }
  catalog::DerivedNames names = catalog::deriveFileSet(c.settings.catalogFileName);
  // The derived form of the name replaces the one read, so that the settings, the file set and a
  // backup's manifest speak of the same name.
  c.settings.catalogFileName = names.catalogFileName;
  c.displayName = names.catalogDisplayName;
  c.files = names.fileSet;
  // Not every name yields index names. indexPath relies on them, so callers test hasIndexNames
  // first, as existingFiles does.
  if (auto indexNames = catalog::buildIndexNames(names.catalogFileName)) {
    c.files.indexFiles = *indexNames;
    c.hasIndexNames = true;
  }
  return c;
}

std::filesystem::path indexPath(const platform::FileSystem& fs, const CatalogueInUse& c,
                                catalog::IndexKind k, std::string_view extension) {
  std::string name = c.files.indexFiles[catalog::indexSlot(k)] + std::string(extension);
  std::string normalized;
  // When the name has no normalized form it is used as built. The extension is added before this
  // step, so it is normalized along with the name.
  if (ndx::normalizeIndexName(name, normalized) != 0) normalized = name;
  return fs.resolve(normalized);
}

std::vector<std::filesystem::path> existingFiles(const platform::FileSystem& fs,
                                                 const CatalogueInUse& c) {
  std::vector<std::filesystem::path> out;
  for (const std::string* name :
       {&c.files.mainFile, &c.files.secondPageFile, &c.files.headerFile, &c.files.memoFile}) {
    if (fileExists(fs, *name)) out.push_back(fs.resolve(*name));
  }
  if (c.hasIndexNames) {
    for (catalog::IndexKind k : catalog::allIndexes) {
      std::error_code ec;
      std::filesystem::path path = indexPath(fs, c, k);
      if (std::filesystem::is_regular_file(path, ec)) out.push_back(path);
    }
  }
  return out;
}

void CatalogueFiles::open(platform::FileSystem& fs, const CatalogueInUse& c, Access access) {
  // Without this, a file passed over below could stay open from the catalogue opened before.
  close();
  openFile(header, fs, c.files.headerFile, catalog::header::RecordLength, access);
  // A catalogue without a header file gets the default values, its level included.
  values = header.isOpen() ? catalog::readHeaderValues(header) : catalog::HeaderValues{};
  openFile(main, fs, c.files.mainFile, catalog::MainRecordLength, access);
  // Measured after opening, since opening for writing may just have made the file. The count is
  // not kept up to date by later writes.
  mainBytes = bytesOf(fs, main, c.files.mainFile);
  if (catalog::hasSecondPage(values.levelCode))
    openFile(secondPage, fs, c.files.secondPageFile, catalog::SecondPageRecordLength, access);
  // At a level without a second page the file was not opened, and this gives 0.
  secondPageBytes = bytesOf(fs, secondPage, c.files.secondPageFile);
  // Without a memo file no memo block can lie in one, so none is made.
  openFile(memo, fs, c.files.memoFile, catalog::memo::RecordLength, access, false);
  memoBytes = bytesOf(fs, memo, c.files.memoFile);
}

// Closes the files but leaves `values` and the byte counts as they were; the next open sets them
// anew.
void CatalogueFiles::close() noexcept {
  main.close();
  secondPage.close();
  header.close();
  memo.close();
}

}  // namespace utility
