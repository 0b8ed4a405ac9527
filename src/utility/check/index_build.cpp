/*
 * Writes each index into a new file of its own, checks it, and later renames the new files over
 * the old ones. built_ ties the steps together: createFresh enters a path, putInPlace clears it
 * after the rename, and the destructor tries to remove what is left. A build that throws therefore
 * leaves the old index files untouched. putInPlace skips slots that were not built, so the caller
 * must complete the builds it needs before calling it.
 */
#include "utility/check/index_build.h"

#include <system_error>

#include "catalog/entry_keys.h"
#include "indexes/catalogue_indexes.h"
#include "platform/durable_files.h"
#include "platform/replacement_file.h"
#include "utility/check/index_check.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

using catalog::IndexKind;
constexpr std::string_view NewExtension = ".NEW";
constexpr int FreshTries = 100;
constexpr std::size_t CachePages = 1024;

std::string failureText(IndexKind k, const std::string& what) {
  return "THE NEW " + indexTitle(k) + " INDEX " + what;
}

}  // namespace

ndx::KeyIndexOptions keyIndexOptions(const BuildHooks& hooks) {
  ndx::KeyIndexOptions options;
  options.cachePages = CachePages;
  options.beforeWrite = hooks.beforeBlockWrite;
  options.failWrite = hooks.failBlockWrite;
  return options;
}

ndx::KeyIndex makeKeyIndex(platform::FileSystem& fs, const BuildHooks& hooks) {
  return ndx::KeyIndex(indexes::dosNameResolver(fs), keyIndexOptions(hooks));
}

// Keeps references to fs and c, so both must outlive this object; the hooks are copied.
NewIndexFiles::NewIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c,
                             const BuildHooks& hooks)
    : fs_(fs), catalogue_(c), hooks_(hooks), kit_(makeKeyIndex(fs, hooks)) {}

NewIndexFiles::~NewIndexFiles() {
  for (const auto& path : built_) {
    // The overload with an error code does not throw when a removal fails, which matters when the
    // destructor runs while a WorkError is unwinding.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
  }
}

// The new file of index k at a fresh name ("STAMPS01-7QX3KD.NEW"), made
// exclusively by the index kit (mode 1): a name that is taken, by a planted
// link too, is passed over, so nothing is written where it was not made.
int NewIndexFiles::createFresh(IndexKind k) {
  const std::size_t slot = catalog::indexSlot(k);
  ndx::CreateOptions create;
  create.keyExpression = std::string(catalog::indexKeyExpression(k));
  create.keyLength = static_cast<int>(catalog::indexKeyLength(k));
  create.keyType = 'C';
  // Set to FileExists so that the loop is entered. Only a taken name leads to another try; any
  // other code ends the loop, and the last code goes into the error text.
  std::int16_t rc = ndx::code::FileExists;
  for (int attempt = 0; attempt < FreshTries && rc == ndx::code::FileExists; ++attempt) {
    const std::string tag = "-" + platform::freshTag() + std::string(NewExtension);
    int handle = 0;
    rc = kit_.open(catalogue_.files.indexFiles[slot] + tag, 1, handle, nullptr, &create);
    if (rc == ndx::code::Ok) {
      built_[slot] = indexPath(fs_, catalogue_, k, tag);  // removed again unless put in place
      return handle;
    }
  }
  throw WorkError(failureText(k, "CANNOT BE CREATED: CODE " + std::to_string(rc) + " (" +
                                     std::string(ndx::codeMeaning(rc)) + ")"));
}

void NewIndexFiles::build(IndexKind k, KeySorter& sorted, const Progress& progress) {
  const std::size_t slot = catalog::indexSlot(k);
  int handle = createFresh(k);
  const std::filesystem::path path = built_[slot];
  ProgressStep step{Phase::BuildingIndex, 0, sorted.size(), 0, static_cast<int>(slot)};
  tell(progress, step);
  const std::size_t length = catalog::indexKeyLength(k);
  // Lives outside the callback because `out` is a view into it; a string local to the callback
  // would be gone before the kit read the key.
  std::string key;
  KeyItem item;
  std::int16_t rc = ndx::code::Ok;
  rc = kit_.buildSorted(handle, [&](std::string_view& out, std::uint32_t& record) {
    if (!sorted.next(item)) return false;
    key = itemKey(item, length);
    out = key;
    record = itemRecord(item);
    if (++step.done % ReportEvery == 0) tell(progress, step);
    return true;
  });
  // Closed before the code is looked at, so that the handle is released after a failed build too,
  // and before the file is flushed and checked by its path.
  kit_.close(handle);
  if (rc != ndx::code::Ok)
    throw WorkError(failureText(k, "CANNOT BE WRITTEN: CODE " + std::to_string(rc) + " (" +
                                       std::string(ndx::codeMeaning(rc)) + ")"));
  platform::syncFile(path);
  ndx::CheckReport report = ndx::checkIndexFile(path);
  if (!report.ok) throw WorkError(failureText(k, "FAILS ITS CHECK: " + report.fault));
  // A sound tree may still lack keys, so the count is compared as well. This relies on size()
  // still giving the full number after next() has emptied the sorter.
  if (report.entries != sorted.size())
    throw WorkError(failureText(k, "HOLDS " + std::to_string(report.entries) + " KEYS OF " +
                                       std::to_string(sorted.size())));
  step.done = sorted.size();
  tell(progress, step);
}

void NewIndexFiles::putInPlace() {
  for (IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    if (built_[slot].empty()) continue;
    // Runs before the rename, so if the hook throws, this index and the later ones keep their old
    // files, while those already renamed stay new.
    if (hooks_.beforeStep) hooks_.beforeStep("rename " + catalogue_.files.indexFiles[slot]);
    platform::replaceFile(built_[slot], indexPath(fs_, catalogue_, k));
    // Cleared only once the rename has succeeded; if replaceFile throws, the path stays listed for
    // the destructor to remove.
    built_[slot].clear();
  }
}

}  // namespace utility
