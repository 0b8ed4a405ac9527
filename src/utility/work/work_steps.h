// Steps shared by the entry points of every work: running a work with its
// failures turned into a result, the catalogue's lock, and the
// texts that several works' reports share.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "catalog/catalog.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility {

// Runs `work`, turning Stopped, WorkError, DosError (named after its file
// when it names one) and a lack of memory into the outcome and message of
// `result`. `stopped` is the message for Stopped.
void runGuarded(WorkResult& result, const std::string& stopped, const std::function<void()>& work);

// Takes the catalogue's lock without waiting; false (with the result Busy)
// when another program holds it.
bool takeLock(catalog::Catalog& holder, const CatalogueInUse& c, platform::FileLock::Mode mode,
              WorkResult& result);
// The shared lock of a job that only reads, and the exclusive lock of one
// that writes, which then removes what killed runs left (leftover_files.h).
// Both first require the catalogue (a WorkError when there is none).
bool takeReadLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                  WorkResult& result);
bool takeWriteLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                   WorkResult& result);

// "1 ENTRY", "12 ENTRIES".
std::string entriesText(std::uint64_t n);

// The key counts of the three indexes: "12, 12 AND 10 KEYS".
std::string keysText(const WorkResult& r);

// "A DIGIT IN ITS NAME" message for catalogues that can have no indexes.
std::string noIndexNames(const CatalogueInUse& c);

}  // namespace utility
