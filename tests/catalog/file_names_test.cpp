#include "catalog/file_names.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

struct DeriveCase {
  std::string stored;
  std::string used, display, second, header, memo;
};

TEST(DeriveFileSet, CompanionNamesReplaceTheExtension) {
  const DeriveCase cases[] = {
      {"STAMPS.DAT", "STAMPS.DAT", "STAMPS", "STAMPS.DA2", "STAMPS.MDR", "STAMPS.MEM"},
      {"COINS.DAT", "COINS.DAT", "COINS", "COINS.DA2", "COINS.MDR", "COINS.MEM"},
      {"A:MYSTAMPS.DAT", "A:MYSTAMPS.DAT", "A:MYSTAMPS", "A:MYSTAMPS.DA2", "A:MYSTAMPS.MDR",
       "A:MYSTAMPS.MEM"},
      // The extension is replaced in place, never lengthened.
      {"AB.D", "AB.D", "AB", "AB.D", "AB.M", "AB.M"},
      {"AB.", "AB.", "AB", "AB.", "AB.", "AB."},
      // A character above 128 before the dot makes the name unusable.
      {"ST\x81MPS.DAT", "STAMPS.DAT", "STAMPS", "STAMPS.DA2", "STAMPS.MDR", "STAMPS.MEM"},
      // 128 itself passes, and characters after the dot are not looked at.
      {"ST\x80MPS.DAT", "ST\x80MPS.DAT", "ST\x80MPS", "ST\x80MPS.DA2", "ST\x80MPS.MDR",
       "ST\x80MPS.MEM"},
      {"STAMPS.\xC4\xC4", "STAMPS.\xC4\xC4", "STAMPS", "STAMPS.DA", "STAMPS.MD", "STAMPS.ME"},
      // No dot at all: taken as if it ended in ".DAT".
      {"STAMPS", "STAMPS.DAT", "STAMPS", "STAMPS.DA2", "STAMPS.MDR", "STAMPS.MEM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    DerivedNames d = deriveFileSet(c.stored);
    EXPECT_EQ(d.catalogFileName, c.used);
    EXPECT_EQ(d.catalogDisplayName, c.display);
    EXPECT_EQ(d.fileSet.mainFile, c.used);
    EXPECT_EQ(d.fileSet.secondPageFile, c.second);
    EXPECT_EQ(d.fileSet.headerFile, c.header);
    EXPECT_EQ(d.fileSet.memoFile, c.memo);
  }
}

TEST(BuildIndexNames, PadsWithXAndEndsInTheIndexNumber) {
  const std::pair<std::string, std::string> cases[] = {
      {"STAMPS.DAT", "STAMPS0"},     {"AB.DAT", "ABXXXX0"},       {"MYSTAMPS.DAT", "MYSTAM0"},
      {"A:STAMPS.DAT", "A:STAMPS0"}, {"A:MYSTAMPS.DAT", "A:MYSTAM0"},
      {"STAMPS0.DAT", "STAMPS0"},  // "0" is accepted
      {"AB:CD.DAT", "AB:CDXXX0"},  // a ":" anywhere selects the drive rule
  };
  for (const auto& [name, stem] : cases) {
    SCOPED_TRACE(name);
    auto names = buildIndexNames(name);
    ASSERT_TRUE(names);
    EXPECT_EQ((*names)[0], stem + "1");
    EXPECT_EQ((*names)[1], stem + "2");
    EXPECT_EQ((*names)[2], stem + "3");
  }
}

TEST(BuildIndexNames, SixLetterPrefixesShareTheirIndexes) {
  EXPECT_EQ(buildIndexNames("STAMPSAB.DAT"), buildIndexNames("STAMPSCD.DAT"));
}

TEST(BuildIndexNames, RefusesDigitsOneToNineBeforeTheDot) {
  for (std::string name : {"STAMPS2.DAT", "1STAMPS.DAT", "A:ST9.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(buildIndexNames(name));
  }
  EXPECT_TRUE(buildIndexNames("STAMPS.D2T"));  // digits after the dot do not count
}

}  // namespace
}  // namespace catalog
