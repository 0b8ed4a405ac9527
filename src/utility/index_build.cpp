/*
 * Turns sorted keys into finished index files: build() opens a fresh file through the index kit,
 * feeds it from a KeySorter, closes it, and then syncs and checks it by path. The array built_
 * links the methods: build() enters a path there before the file exists, putInPlace() clears the
 * slot after the rename, and the destructor deletes whatever is still entered. putInPlace()
 * therefore belongs after the last build(), since it takes every filled slot without asking
 * whether its build succeeded.
 */
#include "utility/index_build.h"

#include <system_error>

#include "base/dos_error.h"
#include "catalog/entry_keys.h"
#include "platform/durable_files.h"
#include "utility/index_check.h"
#include "utility/work_error.h"

namespace utility {
namespace {

using catalog::IndexKind;
constexpr std::string_view NewExtension = ".NEW";
constexpr std::size_t CachePages = 1024;

std::string failureText(IndexKind k, const std::string& what) {
  return "THE NEW " + indexTitle(k) + " INDEX " + what;
}

}  // namespace

// The resolver holds a reference to fs, so fs must outlive the returned kit. A name that cannot be
// resolved reaches the kit as an empty optional, not as a DosError thrown through its code.
ndx::KeyIndex makeKeyIndex(platform::FileSystem& fs, const BuildHooks& hooks) {
  ndx::KeyIndexOptions options;
  options.cachePages = CachePages;
  options.beforeWrite = hooks.beforeBlockWrite;
  options.failWrite = hooks.failBlockWrite;
  return ndx::KeyIndex(
      [&fs](const std::string& name) -> std::optional<std::filesystem::path> {
        try {
          return fs.resolve(name);
        } catch (const base::DosError&) {
          return std::nullopt;
        }
      },
      options);
}

NewIndexFiles::NewIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c,
                             const BuildHooks& hooks)
    : fs_(fs), catalogue_(c), hooks_(hooks), kit_(makeKeyIndex(fs, hooks)) {}

// An empty slot was either never built or already renamed. Removal errors are dropped, because
// this may run while another exception is on its way.
NewIndexFiles::~NewIndexFiles() {
  for (const auto& path : built_) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
  }
}

void NewIndexFiles::build(IndexKind k, KeySorter& sorted, const Progress& progress) {
  const std::size_t slot = catalog::indexSlot(k);
  const std::string name = catalogue_.files.indexFiles[slot] + std::string(NewExtension);
  const std::filesystem::path path = indexPath(fs_, catalogue_, k, NewExtension);
  built_[slot] = path;  // removed again unless put in place
  ndx::CreateOptions create;
  create.keyExpression = std::string(catalog::indexKeyExpression(k));
  create.keyLength = static_cast<int>(catalog::indexKeyLength(k));
  create.keyType = 'C';
  int handle = 0;
  std::int16_t rc = kit_.open(name, 2, handle, nullptr, &create);
  if (rc != ndx::code::Ok)
    throw WorkError(failureText(k, "CANNOT BE CREATED: CODE " + std::to_string(rc) + " (" +
                                       std::string(ndx::codeMeaning(rc)) + ")"));

  ProgressStep step{Phase::BuildingIndex, 0, sorted.size(), 0, static_cast<int>(slot)};
  tell(progress, step);
  const std::size_t length = catalog::indexKeyLength(k);
  // Declared outside the callback because `out` is only a view: the key's bytes must still be
  // there after the callback returns.
  std::string key;
  KeyItem item;
  rc = kit_.buildSorted(handle, [&](std::string_view& out, std::uint32_t& record) {
    if (!sorted.next(item)) return false;
    key = itemKey(item, length);
    out = key;
    record = itemRecord(item);
    if (++step.done % ReportEvery == 0) tell(progress, step);
    return true;
  });
  // Closed before rc is looked at, so a failed build gives up its handle too, and before the sync
  // and check below, which open the file by its path.
  kit_.close(handle);
  if (rc != ndx::code::Ok)
    throw WorkError(failureText(k, "CANNOT BE WRITTEN: CODE " + std::to_string(rc) + " (" +
                                       std::string(ndx::codeMeaning(rc)) + ")"));
  platform::syncFile(path);
  ndx::CheckReport report = ndx::checkIndexFile(path);
  if (!report.ok) throw WorkError(failureText(k, "FAILS ITS CHECK: " + report.fault));
  // A sound tree can still lack keys, so the count is compared as well: 4,999 entries from 5,000
  // sorted keys is a failure.
  if (report.entries != sorted.size())
    throw WorkError(failureText(k, "HOLDS " + std::to_string(report.entries) + " KEYS OF " +
                                       std::to_string(sorted.size())));
  step.done = sorted.size();
  tell(progress, step);
}

// If the second of three renames throws, the first index is already new, the other two keep their
// old files, and the destructor removes the two new files left over.
void NewIndexFiles::putInPlace() {
  for (IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    if (built_[slot].empty()) continue;
    if (hooks_.beforeStep) hooks_.beforeStep("rename " + catalogue_.files.indexFiles[slot]);
    platform::replaceFile(built_[slot], indexPath(fs_, catalogue_, k));
    built_[slot].clear();
  }
}

}  // namespace utility
