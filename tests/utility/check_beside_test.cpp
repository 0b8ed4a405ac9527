// The check needs nothing of its surroundings: it reads a catalogue that no
// one may write (its files and folder read-only, for a user who owns none of
// them), spilling its sorting elsewhere.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "utility_fixture.h"

namespace utility_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

void setModes(const fs::path& dir, mode_t files, mode_t folder) {
  for (const auto& e : fs::directory_iterator(dir)) ::chmod(e.path().c_str(), files);
  ::chmod(dir.c_str(), folder);
}

TEST(CheckBeside, AReadOnlyCatalogueIsCheckedWithoutWriteAccess) {
  UtilityCatalogue u;
  u.makeBase();  // memos, second pages, indexes on
  testing_support::storeEntries(u.program, testing_support::numberedEntries(6000), 3);
  const base::Bytes second = testing_support::secondPageRecord({"T"});
  std::string seconds;
  for (int i = 0; i < 6000; ++i) seconds.append(second.begin(), second.end());
  writeFile(u.dir() / "STAMPS.DA2", seconds);
  ASSERT_TRUE(u.rebuild().allWell());
  u.options.sortBudget = 0;  // more keys than the smallest budget holds: they spill
  setModes(u.dir(), 0444, 0555);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    // Permissions bind root only once it is someone else.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
                             ::setuid(Nobody) != 0))
      _exit(3);
    const utility::WorkResult r = u.check();
    const std::string text = r.message + "\n" + joined(r.report);
    [[maybe_unused]] const ssize_t put = ::write(out[1], text.data(), text.size());
    _exit(r.allWell() ? 0 : 1);
  }
  ::close(out[1]);
  char buffer[4096];
  std::string said;
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  setModes(u.dir(), 0644, 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_NE(said.find("NOTHING FOUND: THE CATALOG IS IN ORDER."), std::string::npos) << said;
}

}  // namespace
}  // namespace utility_test
