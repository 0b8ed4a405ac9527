/*
 * Loads the opening values of a catalogue from its header file and stores them back one at a time.
 * Each store function reads its record, changes its own bytes and writes the record back, because
 * records hold neighbouring values that must survive. Nothing is cached here, so every call goes
 * to the file object it is given.
 */
#include "catalog/header_file.h"

#include "base/bytes.h"

namespace catalog {
namespace {

std::uint32_t recordOf(int k) { return static_cast<std::uint32_t>(k); }

float memoPointer(base::ByteView record16) {
  float memo = base::getMbfSingle(record16, header::MemoOffset);
  return memo < 1.0f ? 1.0f : memo;
}

}  // namespace

HeaderValues readHeaderValues(platform::RecordFile& file) {
  HeaderValues v;
  // One read of record 1 serves both the entry count and the level word.
  base::Bytes r1 = file.read(recordOf(header::LevelRecord));
  v.entryCount = static_cast<float>(base::getMbfDouble(r1, header::CountOffset));
  v.levelCode = base::getWord(r1, header::LevelOffset);

  float last =
      base::getMbfSingle(file.read(recordOf(header::LastEntryRecord)), header::LastEntryOffset);
  v.lastEntryNumber = last < 0.7f ? 1.0f : last;

  for (int i = 0; i < CaptionCount; ++i) {
    // The loop index serves as Caption value, as index into captionHeaderRecord and as slot in
    // labels.text, so all three must keep the same order.
    auto which = static_cast<Caption>(i);
    v.labels.text[i] = captionFromRecord(which, file.read(recordOf(captionHeaderRecord[i])));
  }
  v.memoNextRecord = memoPointer(file.read(recordOf(header::MemoRecord)));
  return v;
}

float readMemoNextRecord(platform::RecordFile& file) {
  // Uses the same memoPointer rule as readHeaderValues, so a stored 0 reads as 1 in both.
  return memoPointer(file.read(recordOf(header::MemoRecord)));
}

void storeEntryCount(platform::RecordFile& file, double count) {
  base::Bytes r = file.read(recordOf(header::LevelRecord));
  // Touches bytes 2-9 only; the level word in bytes 0-1 goes back as it was read.
  base::putMbfDouble(r, header::CountOffset, count);
  file.write(recordOf(header::LevelRecord), r);
}

void storeLevel(platform::RecordFile& file, std::int16_t levelCode) {
  base::Bytes r = file.read(recordOf(header::LevelRecord));
  base::putWord(r, header::LevelOffset, levelCode);
  file.write(recordOf(header::LevelRecord), r);
}

void storeLastEntry(platform::RecordFile& file, float n) {
  base::Bytes r = file.read(recordOf(header::LastEntryRecord));
  base::putMbfSingle(r, header::LastEntryOffset, n);
  // The single ends at byte 5, so the blanks fill bytes 6-9, the rest of the 8-byte field.
  base::putText(r, header::LastEntryOffset + 4, 4, "    ");
  file.write(recordOf(header::LastEntryRecord), r);
}

void storeMemoNextRecord(platform::RecordFile& file, float n) {
  base::Bytes r = file.read(recordOf(header::MemoRecord));
  base::putMbfSingle(r, header::MemoOffset, n);
  // The single takes bytes 10-13; three blanks reach byte 16, the last of the 17-byte record.
  base::putText(r, header::MemoOffset + 4, 3, "   ");
  file.write(recordOf(header::MemoRecord), r);
}

void storeCaption(platform::RecordFile& file, Caption which, std::string_view text) {
  const auto k = recordOf(captionHeaderRecord[which]);
  base::Bytes r = file.read(k);
  putCaption(r, which, text);
  file.write(k, r);
}

}  // namespace catalog
