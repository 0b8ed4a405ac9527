// Catalogue files of random bytes (entries, header, second pages, memos and
// index files, whole or cut anywhere) never crash the check or the repair,
// and after a repair the check finds nothing, keeps every record and makes
// no file larger than the damage called for.
#include <algorithm>
#include <fstream>
#include <random>

#include "support/read_all.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

std::string randomBytes(std::mt19937& rng, std::size_t size) {
  std::string out(size, '\0');
  for (char& c : out) {
    // Mostly small values and blanks, so that words and links look plausible.
    unsigned r = rng() % 8;
    c = static_cast<char>(r < 3 ? rng() % 256 : r < 5 ? rng() % 4 : r < 7 ? ' ' : 0x81);
  }
  return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(GarbageCatalogue, NeverCrashesAndARepairLeavesNothingToFind) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    UtilityCatalogue u;
    if (seed % 3 != 0) u.makeBase();
    auto cut = [&](std::size_t record, std::size_t upTo) {
      return record * (rng() % upTo) + (rng() % 4 == 0 ? rng() % record : 0);
    };
    writeFile(u.dir() / "STAMPS.DAT", randomBytes(rng, cut(136, 30)));
    if (rng() % 2) writeFile(u.dir() / "STAMPS.MDR", randomBytes(rng, cut(17, 20)));
    if (rng() % 2) writeFile(u.dir() / "STAMPS.DA2", randomBytes(rng, cut(174, 30)));
    if (rng() % 2) writeFile(u.dir() / "STAMPS.MEM", randomBytes(rng, cut(66, 90)));
    for (const char* index : {"STAMPS01.NDX", "STAMPS02.NDX", "STAMPS03.NDX"}) {
      if (rng() % 3 != 0) continue;
      auto path = u.dir() / index;
      std::string bytes = std::filesystem::exists(path) ? std::string() : randomBytes(rng, 1024);
      if (bytes.empty()) {
        bytes = testing_support::readFile(path);
        for (int i = 0; i < 20 && !bytes.empty(); ++i)
          bytes[rng() % bytes.size()] = static_cast<char>(rng());
      }
      writeFile(path, bytes);
    }
    u.setIndexSwitch(true);

    utility::WorkResult found = u.check();
    ASSERT_EQ(found.outcome, utility::Outcome::Done) << found.message;
    const auto records = u.size("STAMPS.DAT");
    utility::WorkResult repaired = u.repair();
    ASSERT_EQ(repaired.outcome, utility::Outcome::Done) << repaired.message;
    EXPECT_TRUE(repaired.allWell()) << joined(found.report) << joined(repaired.report);
    EXPECT_TRUE(u.check().allWell());
    EXPECT_EQ(u.size("STAMPS.DAT"), (records + 135) / 136 * 136);
    if (std::filesystem::exists(u.dir() / "STAMPS.DA2")) {
      EXPECT_LE(u.size("STAMPS.DA2"),
                std::max<std::uintmax_t>((records + 135) / 136 * 174, 30 * 174));
    }
    if (std::filesystem::exists(u.dir() / "STAMPS.MEM")) {
      EXPECT_LE(u.size("STAMPS.MEM"), 66u * (90 + 21 * (records / 136 + 1) + 21));
    }
  }
}

}  // namespace
}  // namespace utility_test
