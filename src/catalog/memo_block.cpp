/*
 * Converts memo block headers and memo lines to and from 66-byte records; it does no file access,
 * so callers place the records.
 */
#include "catalog/memo_block.h"

namespace catalog {

std::int16_t entryWordOf(float n) {
  // Written as a negated range so that NaN fails too, and tested before the cast because the word
  // cannot hold larger values. 32767.5 passes and is cut to 32767.
  if (!(n >= 1.0f && n < 32768.0f)) return memo::NoEntryWord;
  return static_cast<std::int16_t>(n);
}

base::Bytes encodeBlockHeader(std::string_view catalogNumber, std::int16_t entryWord) {
  base::Bytes r(memo::RecordLength, 0);
  base::putText(r, 0, memo::CatalogNumberWidth, catalogNumber);
  base::putWord(r, memo::EntryWordOffset, entryWord);
  return r;
}

MemoBlockHeader decodeBlockHeader(base::ByteView record) {
  return MemoBlockHeader{base::getText(record, 0, memo::CatalogNumberWidth),
                         base::getWord(record, memo::EntryWordOffset)};
}

base::Bytes encodeMemoLine(std::string_view line) {
  base::Bytes r(memo::RecordLength, 0);
  base::putText(r, 0, memo::RecordLength, line);
  return r;
}

std::string decodeMemoLine(base::ByteView record) {
  return base::getText(record, 0, memo::RecordLength);
}

}  // namespace catalog
