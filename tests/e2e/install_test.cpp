// The programs as installed by `cmake --install` into a staged folder: each
// file in its place under the prefix, the installed programs run, their
// manual pages render without warnings, and the installed catalogue program
// hands over to the installed utilities program and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/shell_command.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Build = STAMPS_BINARY_DIR;
const char* const Programs[] = {"stamps", "stamps-utility", "stamps-ndx"};

// An unusual prefix, so that a destination written as an absolute path
// would land outside it.
constexpr const char* Prefix = "/opt/stamps-test";

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : Programs)
      if (!fs::exists(Build + "/" + program)) GTEST_SKIP() << program << " is not built yet";
    const ShellResult install =
        runShell("DESTDIR=" + quoted(stage_.path().string()) + " " + quoted(STAMPS_CMAKE_COMMAND) +
                 " --install " + quoted(Build) + " --prefix " + Prefix);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
  }
  fs::path root() const { return stage_.path() / fs::path(Prefix).relative_path(); }
  std::string bin(const std::string& program) const { return (root() / "bin" / program).string(); }

  testing_support::TempDir stage_;
};

TEST_F(Installed, EachFileLandsInItsPlaceUnderThePrefix) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(stage_.path()))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), root()).string());
  const std::set<std::string> expected = {
      "bin/stamps",
      "bin/stamps-utility",
      "bin/stamps-ndx",
      "share/man/man1/stamps.1",
      "share/man/man1/stamps-utility.1",
      "share/man/man1/stamps-ndx.1",
      "share/doc/stamps/README.md",
  };
  EXPECT_EQ(files, expected);
  for (const char* program : Programs) {
    const auto perms = fs::status(bin(program)).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
  }
}

TEST_F(Installed, TheInstalledProgramsRun) {
  const std::string version = runShell(quoted(Build + "/stamps") + " --version").out;
  ASSERT_EQ(version.rfind("stamps ", 0), 0u) << version;
  const ShellResult stamps = runShell(quoted(bin("stamps")) + " --version");
  EXPECT_EQ(stamps.status, 0);
  EXPECT_EQ(stamps.out, version);
  const ShellResult help = runShell(quoted(bin("stamps-utility")) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: stamps-utility", 0), 0u) << help.out;
  const ShellResult ndx = runShell(quoted(bin("stamps-ndx")) + " --version");
  EXPECT_EQ(ndx.status, 0);
  EXPECT_EQ(ndx.out, "stamps-ndx " + version.substr(7));
}

// Each page renders through man and through groff with every warning on,
// without one, and has the sections a reader looks for.
TEST_F(Installed, TheManualPagesRenderWithoutWarnings) {
  if (runShell("command -v man && command -v groff").status != 0)
    GTEST_SKIP() << "man-db and groff-base are not installed (scripts/deps.sh installs them)";
  for (const char* program : Programs) {
    SCOPED_TRACE(program);
    const std::string page = (root() / "share/man/man1" / (std::string(program) + ".1")).string();
    const ShellResult man = runShell("MANWIDTH=80 man --warnings -l " + quoted(page));
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    std::vector<std::string> sections = {"NAME",        "SYNOPSIS", "DESCRIPTION", "FILES",
                                         "EXIT STATUS", "EXAMPLES", "SEE ALSO"};
    if (std::string(program) != "stamps-ndx") sections.push_back("ENVIRONMENT");
    for (const std::string& section : sections)
      EXPECT_NE(man.out.find("\n" + section + "\n"), std::string::npos) << section;
    const ShellResult groff = runShell("groff -man -ww -z " + quoted(page));
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
  }
}

// Every environment variable the programs read is in their manual pages.
TEST_F(Installed, TheManualNamesEveryVariableTheProgramsRead) {
  const std::string source = STAMPS_SOURCE_DIR;
  const ShellResult named =
      runShell("grep -rhoE '\"(STAMPS_[A-Z_]+|NO_COLOR)\"' " + quoted(source + "/src") + " " +
               quoted(source + "/app") + " | tr -d '\"' | sort -u");
  std::string page;  // the three pages: a variable of one program only is in its own
  for (const char* program : Programs)
    page += testing_support::readFile(root() / "share/man/man1" / (std::string(program) + ".1"));
  std::istringstream variables(named.out);
  int count = 0;
  for (std::string variable; std::getline(variables, variable); ++count)
    EXPECT_NE(page.find(variable), std::string::npos) << variable;
  EXPECT_GE(count, 3) << named.out;
}

// Menu item 4 of the installed catalogue program starts the installed
// utilities program (beside it), and leaving that starts the installed
// catalogue program again, with nothing of the build folder on PATH.
TEST_F(Installed, TheInstalledProgramsHandOverToEachOther) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession s({"env", "PATH=/usr/bin:/bin", bin("stamps")});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  const std::string exe = "/proc/" + std::to_string(s.pid()) + "/exe";
  EXPECT_EQ(fs::read_symlink(exe), bin("stamps"));
  s.sendKeys({"4"});
  ASSERT_TRUE(s.waitFor("C A T A L O G   U T I L I T I E S")) << s.screenText();
  EXPECT_EQ(fs::read_symlink(exe), bin("stamps-utility"));
  s.sendKeys({"F10"});
  // The utilities' menu says "Select a function:" too: the catalogue's title
  // tells that its menu is back, drawn once its start-up is done.
  ASSERT_TRUE(s.waitFor("F O R   S T A M P   C O L L E C T O R S")) << s.screenText();
  EXPECT_EQ(fs::read_symlink(exe), bin("stamps"));
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  EXPECT_EQ(s.exitStatus(), 0);
}

}  // namespace
}  // namespace e2e
