// The spill space of work that keeps more than memory holds: its files
// never have a name in the folder (so a kill at any moment leaves none),
// ones that older runs left are removed by the next writing work, and a
// full disk there is reported as the spill space's, not the CSV file's.
#include <fcntl.h>
#include <unistd.h>

#include "support/file_size_cap.h"
#include "utility/parts/spill_file.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;
using utility::Outcome;

// The files the process has open whose names hold `part` (an unlinked one
// keeps the name it had, with " (deleted)").
int openFilesNamed(const std::string& part) {
  int found = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(e.path(), ec);
    if (!ec && target.string().find(part) != std::string::npos) ++found;
  }
  return found;
}

bool unnamedFilesWork(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string rowsOf(int count) {
  std::string csv = "CATALOG #,COUNTRY,DESCRIPTION\r\n";
  for (int i = 0; i < count; ++i)
    csv += "N" + std::to_string(i) + ",FRANCE,A DESCRIPTION LONG ENOUGH TO FILL THE SPILL\r\n";
  return csv;
}

TEST(SpillSpace, ItsFilesNeverHaveANameInTheFolder) {
  UtilityCatalogue u;
  if (!unnamedFilesWork(u.dir())) GTEST_SKIP() << "the file system has no unnamed files";
  testing_support::storeEntries(u.program, testing_support::numberedEntries(3));
  writeFile(u.dir() / "IN.CSV", rowsOf(50));
  u.options.sortBudget = 0;  // the index keys spill too
  int looks = 0, named = 0;
  auto look = [&](const utility::ProgressStep&) {
    ++looks;
    named += openFilesNamed(std::string(utility::SpillPrefix));
    return true;
  };
  ASSERT_TRUE(utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options, look).allWell());
  ASSERT_TRUE(utility::checkCatalogue(u.fs, u.options, look).allWell());
  EXPECT_GE(looks, 5);
  EXPECT_EQ(named, 0);
}

TEST(SpillSpace, WhatKilledRunsLeftIsRemovedByTheNextWritingWork) {
  testing_support::TempDir outside;
  writeFile(outside / "VICTIM", "keep me");
  using Work = std::function<utility::WorkResult(UtilityCatalogue&)>;
  const std::vector<std::pair<std::string, Work>> works = {
      {"repair", [](auto& u) { return u.repair(); }},
      {"rebuild", [](auto& u) { return u.rebuild(); }},
      {"index on", [](auto& u) { return u.indexes(true); }},
      {"index off", [](auto& u) { return u.indexes(false); }},
      {"captions",
       [](auto& u) { return utility::storeCaptions(u.fs, catalog::FieldLabels::defaults()); }},
      {"import",
       [](auto& u) { return utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options); }},
  };
  for (const auto& [name, work] : works) {
    SCOPED_TRACE(name);
    UtilityCatalogue u;
    testing_support::storeEntries(u.program, testing_support::numberedEntries(3));
    writeFile(u.dir() / "IN.CSV", rowsOf(2));
    writeFile(u.dir() / "STAMPS-SPILL-a1B2c3", "runs of a killed sort");
    fs::create_symlink(outside / "VICTIM", u.dir() / "STAMPS-SPILL-Zz9Yy8");
    writeFile(u.dir() / "STAMPS-SPILL-NOTOURS", "not a name the spill space gives");
    ASSERT_EQ(work(u).outcome, Outcome::Done);
    EXPECT_FALSE(fs::exists(fs::symlink_status(u.dir() / "STAMPS-SPILL-a1B2c3")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(u.dir() / "STAMPS-SPILL-Zz9Yy8")));
    EXPECT_TRUE(fs::exists(u.dir() / "STAMPS-SPILL-NOTOURS"));
    EXPECT_EQ(testing_support::readFile(outside / "VICTIM"), "keep me");
  }
  UtilityCatalogue reading;
  writeFile(reading.dir() / "STAMPS-SPILL-a1B2c3", "a check only reads");
  ASSERT_EQ(reading.check().outcome, Outcome::Done);
  EXPECT_TRUE(fs::exists(reading.dir() / "STAMPS-SPILL-a1B2c3"));
}

TEST(SpillSpace, AFullDiskThereIsReportedAsTheSpillSpaces) {
  UtilityCatalogue u;
  writeFile(u.dir() / "IN.CSV", rowsOf(1500));  // about 200,000 bytes of checked entries
  utility::WorkResult r;
  {
    testing_support::FileSizeCap cap(100000);
    r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  }
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.message, "NOTHING WAS IMPORTED: THE WORK'S SPILL SPACE IN " + u.dir().string() +
                           ": FILE ERROR 61: THE DISK IS FULL");
  EXPECT_EQ(u.size("STAMPS.DAT"), 0u);
}

}  // namespace
}  // namespace utility_test
