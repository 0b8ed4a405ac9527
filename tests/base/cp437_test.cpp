/*
 * Checks the conversions between code page 437 bytes and UTF-8 in both directions. Codes 1 to 255
 * go to UTF-8 and must come back unchanged, and a table then pins single glyphs. In the other
 * direction, characters without a code and broken sequences become question marks. Underneath,
 * nextCodePoint reads one character at an index, moving the index past it on success and leaving
 * it alone on failure, while strictUtf8ToCp437 tells its caller what kind of failure it met.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace base {
namespace {

TEST(Cp437, EveryCodeHasAGlyphThatMapsBack) {
  // Code 0 is left out because it shows as a blank and so cannot also map back to itself. The
  // counter is an int since a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int c = 1; c < 256; ++c) {
    auto code = static_cast<std::uint8_t>(c);
    std::string utf8 = cp437ToUtf8(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(utf8ToCp437(utf8), std::string(1, static_cast<char>(code))) << c;
    EXPECT_GE(cp437ToUnicode(code), 0x20u) << "code " << c << " would reach a terminal raw";
  }
  EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");  // shown as a blank
  EXPECT_EQ(cp437ToUtf8("\x1b[2J"), "←[2J");           // an escape byte is a picture
}

TEST(Cp437, KnownGlyphs) {
  const std::pair<int, std::string> cases[] = {
      {16, "►"}, {17, "◄"}, {176, "░"}, {177, "▒"}, {178, "▓"}, {196, "─"}, {219, "█"},
      {130, "é"}, {255, "\u00a0"}, {127, "⌂"}, {7, "•"},
  };
  for (const auto& [code, glyph] : cases)
    EXPECT_EQ(cp437ToUtf8(std::string(1, static_cast<char>(code))), glyph) << code;
}

TEST(Cp437, Utf8WithoutACodeOrMalformedBecomesAQuestionMark) {
  EXPECT_EQ(utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(utf8ToCp437("a\xC3"), "a?");          // truncated
  // 0xE2 announces three bytes but "x" cannot continue it. Each of the two stray bytes gives its
  // own question mark and the "x" survives, so reading resumes one byte after a failure.
  EXPECT_EQ(utf8ToCp437("\xE2\x82x"), "??x");     // broken continuation
  EXPECT_EQ(utf8ToCp437("\xFF"), "?");
  // Index 1 is the lone lead byte. As it stays there on failure, a caller that loops must step
  // over the byte itself.
  std::size_t i = 1;
  EXPECT_FALSE(nextCodePoint("a\xC3", i));
  EXPECT_EQ(i, 1u);
}

// Only the shortest form of each character is UTF-8: longer ones (which
// would let "/" or "A" in by another spelling), surrogate halves and numbers
// past Unicode are refused as malformed.
TEST(Cp437, OnlyTheShortestFormIsUtf8) {
  // Refused and accepted forms sit on both sides of each limit: E0 9F BF would spell 0x7FF, which
  // fits two bytes, while E0 A0 80 is 0x800, the first to need three. ED A0 80 would be 0xD800,
  // the first surrogate, and F4 90 80 80 would be 0x110000.
  const std::vector<std::pair<std::string, std::optional<char32_t>>> cases = {
      {"\xC0\xAF", std::nullopt},
      {"\xC1\x81", std::nullopt},
      {"\xE0\x80\xAF", std::nullopt},
      {"\xF0\x80\x80\xAF", std::nullopt},
      {"\xE0\x9F\xBF", std::nullopt},
      {"\xED\xA0\x80", std::nullopt},
      {"\xED\xBF\xBF", std::nullopt},
      {"\xF4\x90\x80\x80", std::nullopt},
      {"\xC2\x80", 0x80},
      {"\xC2\xA0", 0xA0},
      {"\xE0\xA0\x80", 0x800},
      {"\xED\x9F\xBF", 0xD7FF},
      {"\xEE\x80\x80", 0xE000},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    std::size_t i = 0;
    EXPECT_EQ(nextCodePoint(bytes, i), expected);
    EXPECT_EQ(i, expected ? bytes.size() : 0u);
  }
  std::string out;
  const std::optional<Cp437Miss> miss = strictUtf8ToCp437("A\xC0\xAF", out);
  ASSERT_TRUE(miss);
  EXPECT_EQ(miss->kind, Cp437Miss::Kind::Malformed);
}

}  // namespace
}  // namespace base
