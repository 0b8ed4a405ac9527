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
// Every change reads the record first and writes it back whole. The
// functions take the open header file; failures are the file layer's
// DosErrors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/field_labels.h"
#include "platform/record_file.h"

namespace catalog {

namespace header {
inline constexpr std::size_t RecordLength = 17;
inline constexpr int LevelRecord = 1;
inline constexpr std::size_t LevelOffset = 0;
inline constexpr std::size_t CountOffset = 2;
inline constexpr int LastEntryRecord = 5;
inline constexpr std::size_t LastEntryOffset = 2;
inline constexpr int MemoRecord = 16;
inline constexpr std::size_t MemoOffset = 10;
}  // namespace header

// The values a catalogue is opened with, after the reading rules: a last
// entry below 0.7 reads as 1, a memo pointer below 1 as 1. An empty header
// file therefore gives 0 entries, level 0, last entry 1, memo record 1 and
// the default captions.
struct HeaderValues {
  float entryCount = 0;
  std::int16_t levelCode = 0;
  float lastEntryNumber = 1;
  FieldLabels labels = FieldLabels::defaults();
  float memoNextRecord = 1;
};

// Reads records 1, 5, the caption records (2, 7-15) and 16, in that order.
HeaderValues readHeaderValues(platform::RecordFile& header);
// The memo pointer alone (record 16), with its reading rule.
float readMemoNextRecord(platform::RecordFile& header);

// Record 1 bytes 2-9 := count as an MBF double; the level word keeps its value.
void storeEntryCount(platform::RecordFile& header, double count);
// Record 1 bytes 0-1 := the level word; the entry count keeps its value.
void storeLevel(platform::RecordFile& header, std::int16_t levelCode);
// Record 5 bytes 2-9 := n as an MBF single and four blanks.
void storeLastEntry(platform::RecordFile& header, float n);
// Record 16 bytes 10-16 := n as an MBF single and three blanks.
void storeMemoNextRecord(platform::RecordFile& header, float n);
// The caption record of `which` := `text` (cut to its maximum length).
void storeCaption(platform::RecordFile& header, Caption which, std::string_view text);

}  // namespace catalog
