// The stored formats byte by byte: each field of the main, second-page,
// header, settings and memo records lands at its offset and width and
// touches nothing else, as the utilities program reads them.
#include "catalog/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/entry_keys.h"
#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "catalog/settings_file.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "support/temp_dir.h"

namespace catalog {
namespace {

// The offsets of the byte layout, written down again here as the other
// program sees them, so a changed constant in the code shows as a failure.
struct FieldCase {
  const char* name;
  TextField field;
  std::size_t offset, width;
};

// The bytes set to 0xFF before `set` writes `text` into a field: which
// changed, as a list of offsets.
template <typename Record>
std::vector<std::size_t> changedBy(TextField f, const std::string& text) {
  Record r;
  // Neither 'A' nor the blank that fills the field equals 0xFF, so a byte the store writes shows
  // as changed even when it is only padding.
  std::fill(r.bytes.begin(), r.bytes.end(), 0xFF);
  const base::Bytes before = r.bytes;
  r.set(f, text);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (r.bytes[i] != before[i]) changed.push_back(i);
  return changed;
}

std::vector<std::size_t> span(std::size_t from, std::size_t width) {
  std::vector<std::size_t> out;
  for (std::size_t i = from; i < from + width; ++i) out.push_back(i);
  return out;
}

TEST(RecordFormats, MainRecordTextFieldsLieAtTheirOffsets) {
  const FieldCase cases[] = {
      {"country", mainfield::country, 0, 15}, {"denomination", mainfield::denomination, 15, 15},
      {"year", mainfield::year, 30, 6},       {"description", mainfield::description, 36, 60},
      {"value", mainfield::value, 118, 8},    {"catalogNumber", mainfield::catalogNumber, 126, 8},
  };
  // The last text field ends at 126 + 8 = 134; the status word in bytes 134 and 135 makes up the
  // 136.
  EXPECT_EQ(MainRecordLength, 136u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.field.offset, c.offset);
    EXPECT_EQ(c.field.width, c.width);
    // A text filled with blanks to the width: every byte of the field, no other.
    EXPECT_EQ(changedBy<MainRecord>(c.field, "A"), span(c.offset, c.width));
    // Cut at the width, never spilling into the next field.
    MainRecord r;
    // Five characters too many: for country 20 are offered and 15 may land. Reading the field back
    // would not show a spill, so the Z bytes of the whole record are counted as well.
    r.set(c.field, std::string(c.width + 5, 'Z'));
    EXPECT_EQ(r.get(c.field), std::string(c.width, 'Z'));
    EXPECT_EQ(std::count(r.bytes.begin(), r.bytes.end(), 'Z'), static_cast<long>(c.width));
  }
}

TEST(RecordFormats, SecondPageFieldsLieAtTheirOffsets) {
  const FieldCase cases[] = {
      {"type", secondfield::type, 0, 10},
      {"condition", secondfield::condition, 30, 10},
      {"gumCondition", secondfield::gumCondition, 40, 10},
      {"comment", secondfield::comment, 50, 60},
      {"stored", secondfield::stored, 110, 20},
      {"quantity", secondfield::quantity, 130, 8},
      {"cost", secondfield::cost, 138, 8},
      {"sold", secondfield::sold, 146, 20},
      {"yearPurchased", secondfield::yearPurchased, 168, 6},
  };
  // yearPurchased runs to the end of the record: 168 + 6 = 174.
  EXPECT_EQ(SecondPageRecordLength, 174u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(changedBy<SecondPageRecord>(c.field, "A"), span(c.offset, c.width));
  }
  SecondPageRecord r;
  r.setSecondPageStatus(2);
  // Low byte first: 2 is stored as 02 00.
  EXPECT_EQ(r.bytes[166], 2);
  EXPECT_EQ(r.bytes[167], 0);
  EXPECT_EQ(r.secondPageStatus(), 2);
}

TEST(RecordFormats, ChainMemoAndStatusWords) {
  MainRecord r;
  r.setNextEntry(2);        // MBF 2 = 00 00 00 82
  // In Microsoft Binary Format 22 is 0.6875 times 2 to the 5th, so the last byte is 128 + 5 =
  // 0x85; the mantissa, 0.1011 in binary, drops its leading 1, which leaves 0x30 in the byte
  // before.
  r.setMemoBlockStart(22);  // MBF 22 = 00 00 30 85
  r.setPreviousEntry(1);    // MBF 1 = 00 00 00 81
  r.setStatus(9);
  // Comparing the 12 bytes in one piece also fixes the order: next entry at 106, memo start at
  // 110, previous entry at 114, four bytes each.
  const base::Bytes want = {0, 0, 0, 0x82, 0, 0, 0x30, 0x85, 0, 0, 0, 0x81};
  EXPECT_EQ(base::Bytes(r.bytes.begin() + 106, r.bytes.begin() + 118), want);
  EXPECT_EQ(r.bytes[134], 9);
  EXPECT_EQ(r.bytes[135], 0);
  // The reserved bytes 96-105 are never set.
  for (std::size_t i = 96; i < 106; ++i) EXPECT_EQ(r.bytes[i], 0) << i;
  EXPECT_EQ(r.nextEntry(), 2);
  EXPECT_EQ(r.memoBlockStart(), 22);
  EXPECT_EQ(r.previousEntry(), 1);
}

TEST(RecordFormats, StatusRanges) {
  struct Case {
    std::int16_t status;
    bool noInformation, deleted, taken;
  };
  // The answers overlap: 9 is deleted and still taken, 11 and 12 are taken though the form shows
  // no information. The pairs 0 and 1, 10 and 11, 12 and 13 sit on the two sides of a limit.
  const Case cases[] = {
      {0, true, false, false}, {1, false, false, true},  {2, false, false, true},
      {9, false, true, true},  {10, false, false, true}, {11, true, false, true},
      {12, true, false, true}, {13, true, false, false}, {-1, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(formShowsNoInformation(c.status), c.noInformation);
    EXPECT_EQ(isDeleted(c.status), c.deleted);
    EXPECT_EQ(isTaken(c.status), c.taken);
  }
}

TEST(RecordFormats, MemoBlockHeaderAndLines) {
  base::Bytes h = encodeBlockHeader("C1      ", 1234);
  ASSERT_EQ(h.size(), 66u);
  EXPECT_EQ(base::getText(h, 0, 64), "C1" + std::string(62, ' '));
  // 1234 is 0x04D2, so byte 64 holds 0xD2 and byte 65 holds 4; the key text fills the 64 bytes
  // before.
  EXPECT_EQ(h[64], 1234 & 0xFF);
  EXPECT_EQ(h[65], 1234 >> 8);
  EXPECT_EQ(decodeBlockHeader(h).entryWord, 1234);
  EXPECT_EQ(decodeMemoLine(encodeMemoLine("LINE")), "LINE" + std::string(62, ' '));
  EXPECT_EQ(decodeMemoLine(encodeMemoLine(std::string(70, 'X'))), std::string(66, 'X'));
  // The header's word for an entry number: a number it cannot hold names no entry.
  const std::pair<float, std::int16_t> words[] = {
      {1, 1}, {7.9f, 7}, {32767, 32767}, {32768, 0}, {40000, 0}, {65537, 0}, {0.5f, 0}, {-3, 0}};
  // The fraction is dropped, so 7.9 gives 7. Past 32767 the answer is 0 and not the low 16 bits:
  // 65537 would otherwise wrap to 1 and name a different entry.
  for (auto [n, word] : words) EXPECT_EQ(entryWordOf(n), word) << n;
}

TEST(EntryKeys, StoredFieldsCutOrFilledToTheKeyLength) {
  MainRecord r;
  r.set(mainfield::catalogNumber, "AB");
  r.set(mainfield::country, "FRENCH GUIANA");
  r.set(mainfield::denomination, " 5C");
  EntryKeys k = entryKeysOf(r);
  EXPECT_EQ(indexKey(k, IndexKind::CatalogNumber), "AB      ");
  EXPECT_EQ(indexKey(k, IndexKind::Country), "FRENCH GUI");
  EXPECT_EQ(indexKey(k, IndexKind::Denomination), " 5C       ");  // leading blank kept
  EXPECT_EQ(indexedField(r, IndexKind::Country), "FRENCH GUIANA  ");
  EXPECT_EQ(searchKey("GERMANY DDR 1949", IndexKind::Country), "GERMANY DD");
  // A search text is cut but not filled: with blanks added, "FR" would no longer be a prefix of
  // the stored key "FRENCH GUI".
  EXPECT_EQ(searchKey("FR", IndexKind::Country), "FR");
  EXPECT_FALSE(isIndexedKey("        "));
  EXPECT_TRUE(isIndexedKey("       A"));
}

class StoredFiles : public ::testing::Test {
 protected:
  StoredFiles() : fs_(dir_.path(), [](std::string_view) { return std::nullopt; }) {}

  platform::RecordFile open(const char* name, std::size_t length) {
    platform::RecordFile f;
    f.open(fs_, name, length);
    return f;
  }
  // A record filled with 0xEE, so that bytes a store must keep show up.
  static base::Bytes filled(std::size_t length) { return base::Bytes(length, 0xEE); }

  // The order matters: members are built as declared, and fs_ takes its path from dir_.
  // Destruction runs the other way, so fs_ goes before dir_.
  testing_support::TempDir dir_;
  platform::FileSystem fs_;
};

TEST_F(StoredFiles, HeaderStoresTouchOnlyTheirFields) {
  platform::RecordFile h = open("STAMPS.MDR", header::RecordLength);
  // The number stores below change records 1, 5 and 16. The fill has to come first, or a kept byte
  // could not be told from one never written.
  for (std::uint32_t k : {1u, 5u, 16u}) h.write(k, filled(17));

  storeEntryCount(h, 3);
  base::Bytes r1 = h.read(1);
  // The cast turns 0xEEEE, or 61166, into -4370, the value those two bytes have as a signed word.
  EXPECT_EQ(base::getWord(r1, 0), static_cast<std::int16_t>(0xEEEE)) << "level word kept";
  EXPECT_EQ(base::getMbfDouble(r1, 2), 3);
  EXPECT_EQ(r1[10], 0xEE);

  storeLevel(h, 5);
  EXPECT_EQ(base::getWord(h.read(1), 0), 5);
  EXPECT_EQ(base::getMbfDouble(h.read(1), 2), 3) << "count kept";

  storeLastEntry(h, 12);
  base::Bytes r5 = h.read(5);
  EXPECT_EQ(r5[0], 0xEE);
  EXPECT_EQ(base::getMbfSingle(r5, 2), 12);
  // The store also blanks the four bytes behind the number, 6 to 9, so these are not expected to
  // keep 0xEE.
  EXPECT_EQ(base::getText(r5, 6, 4), "    ");
  EXPECT_EQ(r5[10], 0xEE);

  storeMemoNextRecord(h, 43);
  base::Bytes r16 = h.read(16);
  EXPECT_EQ(r16[9], 0xEE);
  EXPECT_EQ(base::getMbfSingle(r16, 10), 43);
  EXPECT_EQ(base::getText(r16, 14, 3), "   ");

  storeCaption(h, CostCaption, "PRICE PAID");
  // CostCaption lives in record 14. The text is cut to that caption's four characters, then
  // blank-filled to 14 bytes.
  EXPECT_EQ(base::getText(h.read(14), 0, 14), "PRIC          ");
}

TEST_F(StoredFiles, HeaderValuesOfAnEmptyFileAndTheReadingRules) {
  // The test needs a file without records: the values then come from the reading rules alone, 0
  // for count and level but 1 for the last entry and the next memo record.
  platform::RecordFile h = open("STAMPS.MDR", header::RecordLength);
  HeaderValues empty = readHeaderValues(h);
  EXPECT_EQ(empty.entryCount, 0);
  EXPECT_EQ(empty.levelCode, 0);
  EXPECT_EQ(empty.lastEntryNumber, 1);
  EXPECT_EQ(empty.memoNextRecord, 1);
  EXPECT_EQ(empty.labels[SoldCaption], "SOLD");

  storeLastEntry(h, 0.6f);
  storeMemoNextRecord(h, 0.5f);
  storeCaption(h, DescriptionCaption, "NOTES");
  HeaderValues v = readHeaderValues(h);
  EXPECT_EQ(v.lastEntryNumber, 1) << "below 0.7 reads as 1";
  EXPECT_EQ(v.memoNextRecord, 1) << "below 1 reads as 1";
  EXPECT_EQ(v.labels[DescriptionCaption], "NOTES      ");
  EXPECT_EQ(readMemoNextRecord(h), 1);
}

TEST_F(StoredFiles, SettingsStoresKeepTheOtherBytes) {
  platform::RecordFile s = open(settings::FileName, settings::RecordLength);
  s.write(1, filled(22));
  s.write(2, filled(22));

  storeColours(s, 15, 1);
  storeCatalogName(s, "COINS.DAT");
  storeIndexFlag(s, true);
  base::Bytes r1 = s.read(1);
  EXPECT_EQ(base::getWord(r1, 0), 15);
  EXPECT_EQ(base::getWord(r1, 2), 1);
  // Record 1 holds the two colour words in bytes 0 to 3 and the name in 4 to 17; the stores leave
  // bytes 18 to 21 alone.
  EXPECT_EQ(base::getText(r1, 4, 14), "COINS.DAT     ");
  EXPECT_EQ(r1[18], 0xEE);
  EXPECT_EQ(r1[21], 0xEE);
  base::Bytes r2 = s.read(2);
  EXPECT_EQ(base::getWord(r2, 0), 1);
  EXPECT_EQ(r2[2], 0xEE);

  Settings read = readSettings(s);
  EXPECT_TRUE(read.indexOn);
  EXPECT_EQ(read.catalogFileName, "COINS.DAT");
  EXPECT_EQ(read.colours.foreground, 15);
  // The accent is not stored: reading derives it from the colour pair, and 15 on 1 gives 14.
  EXPECT_EQ(read.colours.accent, 14);

  storeIndexFlag(s, false);
  EXPECT_FALSE(readSettings(s).indexOn);
}

}  // namespace
}  // namespace catalog
