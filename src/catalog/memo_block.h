// The memo file (extension MEM): one block of 21 records of 66 bytes for each
// entry that has a memo. Blocks start at records 1, 22, 43, ... in the order
// they were given out and are never freed or moved.
//
//   record   contents
//   B        block header
//   B+1..20  memo lines 1 to 20, one line a record, cut or blank-filled to 66
//
// Block header record:
//   offset width  contents
//   0      64     the entry's catalogNumber as stored (8 characters), then blanks
//   64     2      the entry number as a 16-bit signed word; 0 for an entry
//                 number the word cannot hold (above 32767), which names no
//                 entry
//
// The entry's main record links to its block (memoBlockStart = B); the
// header file's record 16 holds the record where the next new block starts.
// The link in the main record is what counts: the block header is not read
// back by the catalogue program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace catalog {

namespace memo {
inline constexpr std::size_t RecordLength = 66;
inline constexpr int LineCount = 20;
inline constexpr int BlockRecords = LineCount + 1;
// The bytes of a block's line records, its header record left out.
inline constexpr std::size_t LinesLength = LineCount * RecordLength;
inline constexpr std::size_t CatalogNumberWidth = 64;
inline constexpr std::size_t EntryWordOffset = 64;
inline constexpr std::int16_t NoEntryWord = 0;  // entry numbers start at 1
}  // namespace memo

struct MemoBlockHeader {
  std::string catalogNumber;  // the 64-byte field as stored
  std::int16_t entryWord = 0;
};

// The block header's word for entry number n: n for 1 to 32767, NoEntryWord
// for any other (a fractional part is cut).
std::int16_t entryWordOf(float n);

base::Bytes encodeBlockHeader(std::string_view catalogNumber, std::int16_t entryWord);
MemoBlockHeader decodeBlockHeader(base::ByteView record);

// A memo line as stored: cut or filled with blanks to 66 bytes.
base::Bytes encodeMemoLine(std::string_view line);
// The 66 bytes of a line record, trailing blanks included.
std::string decodeMemoLine(base::ByteView record);

}  // namespace catalog
