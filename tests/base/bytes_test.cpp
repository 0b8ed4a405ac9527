// 16-bit words and fixed-width text fields in a record buffer.
#include "base/bytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "fill_byte.h"

namespace base {
namespace {

// A record with a recognisable filler, so writes that stray outside their
// field show up.
Bytes filled(std::size_t n) { return Bytes(n, Fill); }

// low is the byte expected at the field's offset and high the one after it: 0x1234 gives 0x34,
// 0x12, and -2, which is 0xFFFE in two's complement, gives 0xFE, 0xFF.
struct WordCase {
  std::int16_t value;
  std::uint8_t low, high;
};

class WordTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordTest, StoresLowByteFirstAndReadsItBack) {
  const WordCase c = GetParam();
  // The word at offset 3 of 6 leaves three filler bytes before it and one after, so a write that
  // starts early or runs long breaks the comparison of the whole record.
  Bytes record = filled(6);
  putWord(record, 3, c.value);
  EXPECT_EQ(record, (Bytes{Fill, Fill, Fill, c.low, c.high, Fill}));
  EXPECT_EQ(getWord(record, 3), c.value);
}

// 1 and 256 tell the two bytes apart, 32767 and -32768 are the ends of the range, and -1 must come
// back as -1 rather than 65535.
INSTANTIATE_TEST_SUITE_P(Values, WordTest,
                         testing::Values(WordCase{0, 0x00, 0x00}, WordCase{1, 0x01, 0x00},
                                         WordCase{256, 0x00, 0x01}, WordCase{0x1234, 0x34, 0x12},
                                         WordCase{32767, 0xFF, 0x7F}, WordCase{-1, 0xFF, 0xFF},
                                         WordCase{-2, 0xFE, 0xFF}, WordCase{-32768, 0x00, 0x80}));

TEST(WordTest, FieldPastTheEndThrows) {
  Bytes record(4);
  // Bytes 2 and 3 are the last two of the four, so this is the highest offset that fits; offset 3
  // would need byte 4.
  EXPECT_NO_THROW(getWord(record, 2));
  EXPECT_THROW(getWord(record, 3), std::out_of_range);
  EXPECT_THROW(putWord(record, 3, 1), std::out_of_range);
  EXPECT_THROW(getWord(record, 5), std::out_of_range);
  // Here offset + 2 wraps round to 1, so a bounds check written as a plain sum would let this
  // offset through.
  EXPECT_THROW(getWord(record, static_cast<std::size_t>(-1)), std::out_of_range);
  EXPECT_EQ(record, Bytes(4)) << "a failed write must not touch the record";
}

TEST(TextTest, GetKeepsEveryByteAsStored) {
  const Bytes record{'A', ' ', 0x00, 0xB0, 0x81, ' ', 'Z'};
  // The length is passed because the literal holds a zero byte, at which the string would
  // otherwise end after two characters.
  EXPECT_EQ(getText(record, 0, 7), std::string("A \0\xB0\x81 Z", 7));
  EXPECT_EQ(getText(record, 1, 2), std::string(" \0", 2));
  // An empty field may stand right at the end, offset 7 of 7, and reads as empty text instead of
  // throwing.
  EXPECT_EQ(getText(record, 7, 0), "");
}

struct PutTextCase {
  // Ends the generated test name, so it must be unique in the list and hold only letters, digits
  // and underscores.
  const char* name;
  std::string text;
  std::string stored;  // the 5-byte field afterwards
};

class PutTextTest : public testing::TestWithParam<PutTextCase> {};

TEST_P(PutTextTest, FillsWithBlanksOrCutsAtTheWidth) {
  const PutTextCase& c = GetParam();
  Bytes record = filled(9);
  // The field covers bytes 2 to 6 of 9, with two filler bytes on each side for the checks below.
  putText(record, 2, 5, c.text);
  EXPECT_EQ(getText(record, 2, 5), c.stored);
  EXPECT_EQ(record[0], Fill);
  EXPECT_EQ(record[1], Fill);
  EXPECT_EQ(record[7], Fill);
  EXPECT_EQ(record[8], Fill);
}

INSTANTIATE_TEST_SUITE_P(Texts, PutTextTest,
                         testing::Values(PutTextCase{"Empty", "", "     "},
                                         PutTextCase{"Short", "ab", "ab   "},
                                         PutTextCase{"Exact", "abcde", "abcde"},
                                         PutTextCase{"Long", "abcdefgh", "abcde"},
                                         PutTextCase{"LeadingBlanksKept", "  x", "  x  "},
                                         PutTextCase{"CodePage437AndZeroBytes",
                                                     std::string("\xB1\0\xDB", 3),
                                                     std::string("\xB1\0\xDB  ", 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, FieldPastTheEndThrows) {
  Bytes record = filled(4);
  EXPECT_THROW(getText(record, 1, 4), std::out_of_range);
  // The one-byte text would fit; it is the field's width that counts, and 2 + 3 passes the end of
  // 4.
  EXPECT_THROW(putText(record, 2, 3, "x"), std::out_of_range);
  EXPECT_EQ(record, filled(4)) << "a failed write must not touch the record";
}

TEST(UnsignedTest, LowByteFirstAtARawPointer) {
  std::uint8_t b[6] = {0xAA, 0, 0, 0, 0, 0xAA};
  // A raw pointer carries no size, so the caller has to provide the four bytes; the 0xAA at each
  // end shows a write outside them.
  putU32(b + 1, 0x01020304u);
  EXPECT_EQ((std::vector<std::uint8_t>(b, b + 6)),
            (std::vector<std::uint8_t>{0xAA, 4, 3, 2, 1, 0xAA}));
  EXPECT_EQ(getU32(b + 1), 0x01020304u);
  // The top bit is set, so a signed reading would give -257. This write replaces the guard byte at
  // b[0], which has been checked by now.
  putU16(b, 0xFEFF);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(getU16(b), 0xFEFF);
}

// Trailing blanks and zero bytes are not text; blanks and zeros inside are,
// and so is every other byte, however long the run of blanks after it.
TEST(StoredTextLengthTest, DropsOnlyTrailingBlanksAndZeroBytes) {
  // The byte 0xFF counts as text although it is negative as a signed char, and the long runs place
  // the last text byte at different distances from the end: 16 blanks, 0xFF and 15 blanks make 32
  // bytes with length 17.
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {std::string(17, '\0'), 0},
      {"AB      ", 2},
      {std::string("A\0 B\0\0 ", 7), 4},
      {" X", 2},
      {"X" + std::string(59, ' '), 1},
      {std::string(16, ' ') + "\xFF" + std::string(15, ' '), 17},
      {"12345678" + std::string(8, ' ') + "!" + std::string(8, '\0'), 17},
      {std::string(64, 'W'), 64},
  };
  for (const auto& c : cases) EXPECT_EQ(storedTextLength(c.text), c.length) << '"' << c.text << '"';
}

}  // namespace
}  // namespace base
