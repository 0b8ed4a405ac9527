/*
 * Turns a block start into a record number and moves memo lines between memory and that block's
 * records. blockRecord checks the range first, so the additions of 1 to 20 in loading and saving
 * cannot wrap.
 */
#include "memo/memo_storage.h"

#include <cmath>
#include <limits>

#include "base/dos_error.h"
#include "catalog/memo_block.h"

namespace memo {

using catalog::memo::LineCount;

std::uint32_t blockRecord(float blockStart) {
  constexpr double LastStart = std::numeric_limits<std::uint32_t>::max() - LineCount;
  // The negated test also refuses NaN. 21.7 gives 21; 4294967296 exceeds the limit of 4294967275
  // and raises the error.
  if (!(blockStart >= 1.0f) || std::trunc(static_cast<double>(blockStart)) > LastStart)
    throw base::DosError(base::err::BadRecordNumber);
  return static_cast<std::uint32_t>(std::trunc(blockStart));
}

console::TextLines loadMemoLines(platform::RecordFile& memoFile, std::uint32_t block) {
  console::TextLines lines = console::emptyLines(LineCount);
  const std::uint32_t held = memoFile.recordCount();
  for (std::uint32_t i = 1; i <= LineCount; ++i) {
    if (block + i > held) break;
    lines[i] = catalog::decodeMemoLine(memoFile.read(block + i));
  }
  return lines;
}

void saveMemoBlock(platform::RecordFile& memoFile, std::uint32_t block,
                   const console::TextLines& lines, std::string_view catalogNumber,
                   float entryNumber) {
  for (std::uint32_t i = 1; i <= LineCount; ++i) {
    std::string_view line = i < lines.size() ? std::string_view(lines[i]) : std::string_view{};
    memoFile.write(block + i, catalog::encodeMemoLine(line));
  }
  // Reached only when all the line writes succeeded, since a failure throws.
  memoFile.write(block,
                 catalog::encodeBlockHeader(catalogNumber, catalog::entryWordOf(entryNumber)));
}

}  // namespace memo
