// The catalogue header file (extension MDR): level, entry count, last entry,
// captions and the next free memo record.
//
// 17-byte records, numbered from 1. Normal view: bytes 0-1 a word, 2-9 an
// 8-byte field, 10-16 a 7-byte field; caption view: bytes 0-13 one text.
//
//   record  bytes  contents                                  encoding
//   1       0-1    level word (levelCode)                    word
//   1       2-9    entry count (entryCount)                  MBF double
//   2       0-13   description caption                       text
//   4       0-1    a word read at start-up, not used          word
//   5       2-5    last entry of the chain (lastEntryNumber) MBF single
//   5       6-9    four blanks, written with bytes 2-5        text
//   7-15    0-13   the nine captions of the second page      text
//   16      10-13  next free memo record (memoNextRecord)    MBF single
//   16      14-16  three blanks, written with bytes 10-13     text
//
// Every change reads the record first and writes it back whole.
#pragma once

#include "base/bytes.h"
#include "shell/context.h"

namespace shell {

namespace header {
inline constexpr int LevelRecord = 1;
inline constexpr std::size_t LevelOffset = 0;
inline constexpr std::size_t CountOffset = 2;
inline constexpr int LastEntryRecord = 5;
inline constexpr std::size_t LastEntryOffset = 2;
inline constexpr int MemoRecord = 16;
inline constexpr std::size_t MemoOffset = 10;
}  // namespace header

// Whole-record access to the open header file.
base::Bytes readHeaderRecord(Context& ctx, int k);
void writeHeaderRecord(Context& ctx, int k, base::ByteView record);

// Reopens the header file (closing the settings file) and reads record 1.
base::Bytes reopenHeaderRecord1(Context& ctx);

// Record 1 bytes 2-9 := count as an MBF double; the level word keeps its value.
void storeEntryCount(Context& ctx, double count);
// Record 5 bytes 2-9 := n as an MBF single and four blanks.
void storeLastEntry(Context& ctx, float n);
// Record 16 bytes 10-16 := n as an MBF single and three blanks.
void storeMemoNextRecord(Context& ctx, float n);

// Opens the header file and loads entry count, level, last entry, captions
// and memo pointer into the run state, with the reading rules for each.
void loadHeaderValues(Context& ctx);

}  // namespace shell
