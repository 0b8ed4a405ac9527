// A rebuild killed at any moment (before any block write of the new index
// files, before each rename) leaves every index file either exactly as it
// was or complete and new, never a broken one; the next rebuild goes
// through. The rebuild runs in a child process that kills itself at the
// chosen step with SIGKILL, as a power cut or a kill would stop it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "index/key_index.h"
#include "support/index_contents.h"
#include "support/read_all.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using Contents = testing_support::IndexEntries;

// The entries of an index file, or nothing when it does not open or fails
// the index kit's check.
std::optional<Contents> contents(const std::filesystem::path& dir, const std::string& name) {
  return testing_support::readIndexFile(dir, name, testing_support::IndexCheck::Required);
}
const char* const Indexes[] = {"STAMPS01", "STAMPS02", "STAMPS03"};

TEST(RebuildKill, LeavesEachIndexOldOrNewNeverBroken) {
  UtilityCatalogue u;
  auto fields = testing_support::numberedEntries(600);
  testing_support::storeEntries(u.program, fields);
  u.setIndexSwitch(true);
  ASSERT_EQ(u.rebuild().outcome, utility::Outcome::Done);
  // The catalogue moves on: more entries, changed countries.
  for (int i = 0; i < 300; ++i) fields.push_back({"N" + std::to_string(i), "NEWLAND"});
  for (int i = 0; i < 600; i += 7) fields[static_cast<std::size_t>(i)].country = "CHANGED";
  testing_support::storeEntries(u.program, fields);

  std::array<Contents, 3> before, after;
  std::array<std::string, 3> oldBytes;
  for (int i = 0; i < 3; ++i) {
    before[i] = *contents(u.dir(), Indexes[i]);
    oldBytes[i] = testing_support::readFile(u.dir() / (std::string(Indexes[i]) + ".NDX"));
  }
  {  // the new indexes, as an undisturbed rebuild in another folder makes them
    UtilityCatalogue reference;
    testing_support::storeEntries(reference.program, fields);
    ASSERT_EQ(reference.rebuild().outcome, utility::Outcome::Done);
    for (int i = 0; i < 3; ++i) after[i] = *contents(reference.dir(), Indexes[i]);
  }
  ASSERT_NE(before[1], after[1]);

  int kills = 0;
  std::array<int, 3> sawNew{};
  for (int step = 1;; ++step) {
    for (int i = 0; i < 3; ++i)
      std::ofstream(u.dir() / (std::string(Indexes[i]) + ".NDX"), std::ios::binary) << oldBytes[i];
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int seen = 0;
      auto maybeDie = [&] {
        if (++seen == step) kill(getpid(), SIGKILL);
      };
      u.options.hooks.beforeBlockWrite = [&](std::uint32_t) { maybeDie(); };
      u.options.hooks.beforeStep = [&](std::string_view) { maybeDie(); };
      _exit(u.rebuild().outcome == utility::Outcome::Done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int i = 0; i < 3; ++i) {
      std::optional<Contents> now = contents(u.dir(), Indexes[i]);
      ASSERT_TRUE(now.has_value()) << Indexes[i] << " broken after step " << step;
      ASSERT_TRUE(*now == before[i] || *now == after[i])
          << Indexes[i] << " neither old nor new after step " << step;
      if (WIFSIGNALED(status) && *now == after[i] && *now != before[i]) ++sawNew[i];
    }
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;
  }
  EXPECT_GT(kills, 100) << "every block write of three indexes is a step";
  // Kills between the renames leave the first indexes new, the others old.
  EXPECT_EQ(sawNew[0], 2);
  EXPECT_EQ(sawNew[1], 1);

  // New files a killed run left at its fresh names are removed by the next
  // writing work; a file at an old fixed name is not the program's own, so
  // it stays as it is and does not stand in the way.
  std::ofstream(u.dir() / "STAMPS02.NEW") << "not the program's";
  std::ofstream(u.dir() / "STAMPS03-K7Q2ZX.NEW") << "left by a killed rebuild";
  ASSERT_EQ(u.rebuild().outcome, utility::Outcome::Done);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*contents(u.dir(), Indexes[i]), after[i]);
  EXPECT_EQ(testing_support::readFile(u.dir() / "STAMPS02.NEW"), "not the program's");
  for (const auto& e : std::filesystem::directory_iterator(u.dir())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "STAMPS02.NEW" || e.path().extension() != ".NEW") << name;
  }
}

}  // namespace
}  // namespace utility_test
