#include "utility/work/catalogue_in_use.h"

#include <system_error>

#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "index/ndx_names.h"

namespace utility {
namespace {

void openFile(platform::RecordFile& file, platform::FileSystem& fs, const std::string& name,
              std::size_t length, Access access) {
  if (access == Access::Read && !fileExists(fs, name)) return;
  file.open(fs, name, length);
}

}  // namespace

bool fileExists(const platform::FileSystem& fs, std::string_view dosName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fs.resolve(dosName), ec);
}

CatalogueInUse findCatalogueInUse(platform::FileSystem& fs) {
  CatalogueInUse c;
  c.settings.catalogFileName = std::string(catalog::DefaultCatalogFileName);
  if (fileExists(fs, catalog::settings::FileName)) {
    platform::RecordFile settings;
    settings.open(fs, catalog::settings::FileName, catalog::settings::RecordLength);
    c.settings = catalog::readSettings(settings);
  }
  catalog::DerivedNames names = catalog::deriveFileSet(c.settings.catalogFileName);
  c.settings.catalogFileName = names.catalogFileName;
  c.displayName = names.catalogDisplayName;
  c.files = names.fileSet;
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
  close();
  openFile(header, fs, c.files.headerFile, catalog::header::RecordLength, access);
  values = header.isOpen() ? catalog::readHeaderValues(header) : catalog::HeaderValues{};
  openFile(main, fs, c.files.mainFile, catalog::MainRecordLength, access);
  std::error_code ec;
  mainBytes = main.isOpen() ? std::filesystem::file_size(fs.resolve(c.files.mainFile), ec) : 0;
  if (ec) mainBytes = 0;
  if (catalog::hasSecondPage(values.levelCode))
    openFile(secondPage, fs, c.files.secondPageFile, catalog::SecondPageRecordLength, access);
  // Without a memo file no memo block can lie in one, so none is made.
  openFile(memo, fs, c.files.memoFile, catalog::memo::RecordLength, Access::Read);
}

void CatalogueFiles::close() noexcept {
  main.close();
  secondPage.close();
  header.close();
  memo.close();
}

}  // namespace utility
