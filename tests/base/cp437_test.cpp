#include "base/cp437.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Cp437, EveryCodeHasAGlyphThatMapsBack) {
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
  EXPECT_EQ(utf8ToCp437("\xE2\x82x"), "??x");     // broken continuation
  EXPECT_EQ(utf8ToCp437("\xFF"), "?");
  std::size_t i = 1;
  EXPECT_FALSE(nextCodePoint("a\xC3", i));
  EXPECT_EQ(i, 1u);
}

}  // namespace
}  // namespace base
