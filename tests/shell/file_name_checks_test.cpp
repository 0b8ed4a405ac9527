/*
 * Runs one table of typed file names through the length check and the character check separately,
 * so a name can fail one and pass the other.
 */
#include <gtest/gtest.h>

#include "shell/file_name_screen.h"

namespace shell {
namespace {

TEST(FileNameChecks, LengthAndCharacters) {
  // A colon in second place raises the limit from 8 to 10: "A:ABCDEFGH" passes, nine-character
  // "AB:CDEFGH" does not.
  const std::tuple<std::string, NameCheck, NameCheck> cases[] = {
      {"ABCDEFGH", NameCheck::Accepted, NameCheck::Accepted},
      {"ABCDEFGHI", NameCheck::TooLong, NameCheck::Accepted},
      {"A:ABCDEFGH", NameCheck::Accepted, NameCheck::Accepted},
      {"A:ABCDEFGHI", NameCheck::TooLong, NameCheck::Accepted},
      {"STAMPS2", NameCheck::Accepted, NameCheck::BadCharacter},
      {"STAMPS0", NameCheck::Accepted, NameCheck::Accepted},
      {"COINS.X", NameCheck::Accepted, NameCheck::BadCharacter},
      {"AB:CD", NameCheck::Accepted, NameCheck::Accepted},
      {"AB:CDEFGH", NameCheck::TooLong, NameCheck::Accepted},  // ":" not second: 8 at most
  };
  for (const auto& [entry, length, chars] : cases) {
    // EXPECT keeps the loop going after a mismatch; the streamed entry tells which row failed.
    EXPECT_EQ(checkLength(entry), length) << entry;
    EXPECT_EQ(checkCharacters(entry), chars) << entry;
  }
}

}  // namespace
}  // namespace shell
