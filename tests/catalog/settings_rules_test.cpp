/*
 * Checks how stored settings words and text fields turn into usable values, with tables of literal
 * input and expected results. The rules are called directly, without opening a file, and the tests
 * share no state, so their order does not matter. Colours out of range, names with an unusable
 * first character and unset captions fall back to defaults, while a level code above the known
 * ranges gives an error text.
 */
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "catalog/field_labels.h"
#include "catalog/levels.h"
#include "catalog/settings_file.h"

namespace catalog {
namespace {

TEST(CheckColours, CorrectsForTheRunWithTheStoredBackground) {
  struct Case {
    int f, b;
    int wantF, wantB, wantAccent;
  };
  // A background out of range becomes 0, and a foreground that is out of range or equals the
  // background becomes 7. In these rows the accent is the corrected foreground, except that 15 on
  // 1 gives 14.
  const Case cases[] = {
      {7, 0, 7, 0, 7},     {15, 1, 15, 1, 14},  // the two toggle schemes
      {0, 0, 7, 0, 7},                          // a new settings file
      {31, 31, 7, 0, 7},                        // 31 is out of range for both
      {31, 1, 7, 1, 7},    {4, 4, 7, 4, 7},     // equal words: foreground 7
      {7, 7, 7, 7, 7},                          // 7 on 7 passes the check
      {30, -1, 30, 0, 30}, {1, 30, 1, 30, 1},   {15, 15, 7, 15, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.f) + " on " + std::to_string(c.b));
    Colours got = checkColours(c.f, c.b);
    EXPECT_EQ(got.foreground, c.wantF);
    EXPECT_EQ(got.background, c.wantB);
    EXPECT_EQ(got.accent, c.wantAccent);
  }
}

TEST(CatalogNameFromField, FirstCharacterBelowZeroSelectsTheDefault) {
  // The limit is the character '0', code 48: a blank (32) and "-" (45) fall below it, "0" itself
  // passes. Blanks or zero bytes after the name are dropped.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(14, '\0'), "STAMPS.DAT"},  {" COINS.DAT    ", "STAMPS.DAT"},
      {"-COINS.DAT    ", "STAMPS.DAT"},       {"COINS.DAT     ", "COINS.DAT"},
      {"0ABC.DAT      ", "0ABC.DAT"},         {"A:MYSTAMPS.DAT", "A:MYSTAMPS.DAT"},
      {std::string("COINS.DAT\0\0\0\0\0", 14), "COINS.DAT"},
  };
  for (const auto& [field, want] : cases) EXPECT_EQ(catalogNameFromField(field), want);
}

TEST(Captions, DefaultBelow32ElseExactlyTheMaximumLength) {
  auto record = [](std::string text) {
    base::Bytes r(17, 0);
    for (std::size_t i = 0; i < text.size() && i < 17; ++i) r[i] = static_cast<std::uint8_t>(text[i]);
    return r;
  };
  // The empty text leaves a first byte of 0; the next case uses 31, the last value below the
  // limit.
  EXPECT_EQ(captionFromRecord(TypeCaption, record("")), "TYPE");
  EXPECT_EQ(captionFromRecord(TypeCaption, record("\x1fXYZ")), "TYPE");
  // A first byte of 32 is a valid caption: shown as blanks.
  EXPECT_EQ(captionFromRecord(ConditionCaption, record("              ")), "         ");
  // An 11-character caption in record 9 pads to 13; a 10-character one in record 7 cuts to 4.
  EXPECT_EQ(captionFromRecord(GumConditionCaption, record("GUM QUALITY   ")), "GUM QUALITY  ");
  EXPECT_EQ(captionFromRecord(TypeCaption, record("PERFORATED    ")), "PERF");
  EXPECT_EQ(captionFromRecord(ConditionCaption, record("COND          ")), "COND     ");
  for (int i = 0; i < CaptionCount; ++i)
    EXPECT_EQ(static_cast<int>(captionDefault[i].size()), captionMaxLength[i]);
}

TEST(Levels, NamesFollowRangesOfTheStoredWord) {
  // The ranges end at 1, 3 and 5; negative words fall into the first.
  const std::tuple<int, std::string, std::string> cases[] = {
      {-5, "COLLECTOR", " COLLECTOR"},
      {0, "COLLECTOR", " COLLECTOR"},
      {1, "COLLECTOR", " COLLECTOR"},
      {2, "ADVANCED", " ADVANCED"},
      {3, "ADVANCED", " ADVANCED"},
      {4, "DESCRIPTION", " DESCRIPTION"},
      {5, "DESCRIPTION", " DESCRIPTION"},
      {6, "NOT SET", " THERE IS AN ERROR - SELECT AN OPERATING LEVEL"},
      {32767, "NOT SET", " THERE IS AN ERROR - SELECT AN OPERATING LEVEL"},
  };
  for (const auto& [code, name, text] : cases) {
    EXPECT_EQ(levelName(static_cast<std::int16_t>(code)), name) << code;
    EXPECT_EQ(levelText(static_cast<std::int16_t>(code)), text) << code;
  }
}

}  // namespace
}  // namespace catalog
