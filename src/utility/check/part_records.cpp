/*
 * Finds files whose length is not a whole number of records or blocks, and fills up a short last
 * record in the memo and second-page files. Finding and completing both work from the byte counts
 * kept in CatalogueFiles, taking the remainder by the record length. completePartRecords then sets
 * those counts anew from the record counts.
 */
#include "utility/check/part_records.h"

#include <system_error>

#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "utility/check/index_check.h"

namespace utility {
namespace {

constexpr std::uint64_t BlockBytes = 512;

struct PartFile {
  const platform::RecordFile& file;
  std::uint64_t bytes;
  FindingKind kind;
  const char* title;  // "THE MEMO FILE"
  const char* unit;   // "RECORD", "ENTRY"
};

std::vector<PartFile> partFiles(const CatalogueFiles& files) {
  return {{files.memo, files.memoBytes, FindingKind::PartMemoRecord, "THE MEMO FILE", "RECORD"},
          {files.secondPage, files.secondPageBytes, FindingKind::PartSecondPage,
           "THE SECOND-PAGE FILE", "ENTRY"}};
}

// The bytes of the last record that the file holds, when it is a part.
std::size_t partBytes(const PartFile& f) {
  if (!f.file.isOpen()) return 0;
  // With records of 100 bytes, a file of 250 bytes gives 50: two whole records and half of a
  // third. Zero means that the file ends on a record boundary.
  return static_cast<std::size_t>(f.bytes % f.file.recordLength());
}

}  // namespace

void checkPartRecords(const CatalogueFiles& files, Findings& findings) {
  for (const PartFile& f : partFiles(files)) {
    const std::size_t part = partBytes(f);
    if (part == 0) continue;
    // The count is used as the number of the part record, so it has to include that record.
    const std::uint32_t n = f.file.recordCount();
    findings.add(f.kind, n,
                 std::string(f.title) + " ENDS IN PART OF A RECORD: " + f.unit + " " +
                     std::to_string(n) + " HAS " + std::to_string(part) + " OF " +
                     std::to_string(f.file.recordLength()) + " BYTES");
  }
}

void completePartRecords(CatalogueFiles& files) {
  for (platform::RecordFile* file : {&files.memo, &files.secondPage}) {
    const std::uint64_t bytes = file == &files.memo ? files.memoBytes : files.secondPageBytes;
    if (!file->isOpen() || bytes % file->recordLength() == 0) continue;
    const std::size_t part = static_cast<std::size_t>(bytes % file->recordLength());
    const std::uint32_t n = file->recordCount();
    base::Bytes record = file->read(n);
    // Only the bytes past the part are blanked: with 50 of 100 bytes present, offsets 0 to 49 stay
    // and 50 to 99 become blanks.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(part), record.end(), ' ');
    file->write(n, record);
  }
  files.memoBytes = std::uint64_t{files.memo.recordCount()} * catalog::memo::RecordLength;
  files.secondPageBytes =
      std::uint64_t{files.secondPage.recordCount()} * catalog::SecondPageRecordLength;
}

void checkIndexTails(const platform::FileSystem& fs, const CatalogueInUse& c, Findings& findings) {
  if (!c.hasIndexNames) return;
  for (catalog::IndexKind k : catalog::allIndexes) {
    std::error_code ec;
    const std::uint64_t bytes = std::filesystem::file_size(indexPath(fs, c, k), ec);
    // A size that cannot be read, as for a missing file, gives no finding here. A file of 1030
    // bytes leaves 1030 % 512 = 6 stray bytes.
    if (ec || bytes % BlockBytes == 0) continue;
    findings.add(FindingKind::IndexTail, 0,
                 "INDEX " + c.files.indexFiles[catalog::indexSlot(k)] + " (" + indexTitle(k) +
                     "): " + std::to_string(bytes % BlockBytes) +
                     " BYTES AFTER ITS LAST WHOLE BLOCK");
  }
}

}  // namespace utility
