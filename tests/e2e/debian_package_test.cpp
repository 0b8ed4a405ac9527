// The Debian package that `cpack -G DEB` makes from the build folder: its
// name, its control fields (the dependencies computed from the binaries),
// its file list, and the packaged catalogue program running from PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "e2e/shell_command.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Build = STAMPS_BINARY_DIR;

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(DebianPackage, NamedAndFilledFromTheBuild) {
  for (const char* program : {"stamps", "stamps-utility", "stamps-ndx"})
    if (!fs::exists(Build + "/" + program)) GTEST_SKIP() << program << " is not built yet";
  if (runShell("command -v dpkg-shlibdeps && command -v dpkg-deb").status != 0)
    GTEST_SKIP() << "dpkg-dev is not installed (scripts/deps.sh installs it)";
  testing_support::TempDir out;
  const ShellResult made =
      runShell(quoted(STAMPS_CPACK_COMMAND) + " -G DEB --config " +
               quoted(Build + "/CPackConfig.cmake") + " -B " + quoted(out.path().string()));
  ASSERT_EQ(made.status, 0) << made.out << made.err;

  const std::string version = runShell(quoted(Build + "/stamps") + " --version").out.substr(7);
  const std::string arch = firstLine(runShell("dpkg --print-architecture").out);
  const std::string name = "stamps_" + firstLine(version) + "_" + arch + ".deb";
  const std::string deb = (out / name).string();
  ASSERT_TRUE(fs::exists(deb)) << name << " not made:\n" << made.out;

  auto field = [&](const std::string& f) {
    return firstLine(runShell("dpkg-deb -f " + quoted(deb) + " " + f).out);
  };
  EXPECT_EQ(field("Package"), "stamps");
  EXPECT_EQ(field("Version"), firstLine(version));
  EXPECT_EQ(field("Architecture"), arch);
  EXPECT_NE(field("Maintainer"), "");
  EXPECT_NE(field("Description"), "");
  // Computed by dpkg-shlibdeps: each library the binaries link, with the
  // version their symbols need.
  const std::string depends = field("Depends");
  for (const char* library : {"libc6 (>= ", "libstdc++6 (>= ", "libncursesw6 (>= "})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;

  std::set<std::string> files;
  std::istringstream listing(runShell("dpkg-deb -c " + quoted(deb)).out);
  for (std::string line; std::getline(listing, line);)
    if (line[0] == '-') files.insert(line.substr(line.rfind(' ') + 1));
  const std::set<std::string> expected = {
      "./usr/bin/stamps",
      "./usr/bin/stamps-utility",
      "./usr/bin/stamps-ndx",
      "./usr/share/man/man1/stamps.1",
      "./usr/share/man/man1/stamps-utility.1",
      "./usr/share/man/man1/stamps-ndx.1",
      "./usr/share/doc/stamps/README.md",
  };
  EXPECT_EQ(files, expected);

  // The packaged program, unpacked, runs from PATH.
  const fs::path unpacked = out / "unpacked";
  ASSERT_EQ(runShell("dpkg-deb -x " + quoted(deb) + " " + quoted(unpacked.string())).status, 0);
  const ShellResult run = runShell("PATH=" + quoted((unpacked / "usr/bin").string()) +
                                   ":/usr/bin:/bin stamps --version");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "stamps " + version);
}

}  // namespace
}  // namespace e2e
