// The exit status of the utilities program's commands as a script reads it,
// one case for each way a run ends, with the message on standard error
// naming the file it is about; and Ctrl+C, SIGTERM and SIGHUP sent to the
// real program in the middle of its work, which stops as Esc stops it and
// leaves the catalogue's folder exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/shell_command.h"
#include "e2e/utility_catalogue.h"
#include "support/read_all.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Utility = std::string(STAMPS_BINARY_DIR) + "/stamps-utility";

// Every file and folder under `dir`, with the bytes of each file.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    out[name] = e.is_directory() ? "<folder>" : testing_support::readFile(e.path());
  }
  return out;
}

// The names of a snapshot, for a failure's message (the bytes are long).
std::string namesOf(const std::map<std::string, std::string>& files) {
  std::string out;
  for (const auto& [name, bytes] : files) out += name + " (" + std::to_string(bytes.size()) + ") ";
  return out;
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(UtilityExitStatus, EveryWayACommandEnds) {
  if (!fs::exists(Utility)) GTEST_SKIP() << "stamps-utility is not built yet";
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> setup;
    std::string args;  // after the program's name; DIR stands for the catalogue's folder
    int status;
    std::string err;        // standard error holds this ("" : nothing at all)
    std::string out = "";   // standard output holds this
    bool fromRoot = false;  // run from "/", the folder given with --dir
    std::string shellFirst = "";
  };
  auto sound = [](const fs::path& d) { storeOneEntry(d.string(), 1); };
  auto miscounted = [](const fs::path& d) { storeOneEntry(d.string(), 2); };
  std::vector<int> locks;  // descriptors holding the catalogue's lock for a case
  const std::vector<Case> cases = {
      {"a check that finds nothing", sound, "check", 0, "", "NOTHING FOUND"},
      {"a repair with nothing to mend", sound, "repair", 0, "", "NOTHING NEEDED MENDING"},
      {"a repair that mends all it found", miscounted, "repair", 1, "", "MENDED (1):"},
      {"a check that finds damage", miscounted, "check", 4, "",
       "ENTRY COUNT IS 2, THE LAST RECORD IN USE IS ENTRY 1"},
      {"an export into a missing folder", sound, "export dmg/o.csv", 8,
       "stamps-utility: dmg/o.csv: FILE ERROR 53: FILE NOT FOUND\n"},
      {"an import of a missing file", sound, "import dmg/o.csv", 8,
       "stamps-utility: NOTHING WAS IMPORTED: dmg/o.csv: FILE ERROR 53: FILE NOT FOUND\n"},
      {"an import the check of its rows refuses",
       [&](const fs::path& d) {
         sound(d);
         writeText(d / "bad.csv", "ENTRY,STATUS,COUNTRY\n,,A COUNTRY FAR TOO LONG\n");
       },
       "import bad.csv", 8, "NOTHING WAS IMPORTED: 1 OF 1 ROW CANNOT BE STORED.\n"},
      // No file may grow, not even standard error's: it goes to the pipe.
      {"a full disk", sound, "export all.csv 2>&1", 8, "",
       "stamps-utility: all.csv: FILE ERROR 61: THE DISK IS FULL\n", false, "ulimit -f 0; "},
      {"a catalogue file that cannot be used",
       [](const fs::path& d) {
         storeFreshCatalogue(d.string());
         fs::remove(d / "STAMPS.DAT");
         fs::create_directory(d / "STAMPS.DAT");
       },
       "rebuild", 8, "STAMPS.DAT: FILE ERROR"},
      {"the catalogue in use by another program",
       [&](const fs::path& d) {
         sound(d);
         const int fd = ::open((d / "STAMPS.DAT").c_str(), O_RDONLY | O_CLOEXEC);
         ASSERT_EQ(::flock(fd, LOCK_SH), 0);
         locks.push_back(fd);
       },
       "rebuild", 8, "IS IN USE BY ANOTHER PROGRAM"},
      {"a --dir folder that does not exist", sound, "--dir DIR/none check", 8,
       "/none: No such file or directory\n", "", true},
      {"the menu outside a terminal", sound, "", 8, "standard input is not a terminal"},
      {"a restore from a folder that is not a backup", sound, "restore dmg", 8,
       "stamps-utility: dmg IS NOT A BACKUP OF THE CATALOG STAMPS: THERE IS NO SUCH FOLDER. "
       "NOTHING WAS RESTORED.\n"},
      {"an import, then a restore from its backup",
       [&](const fs::path& d) {
         sound(d);
         writeText(d / "in.csv", "COUNTRY\nITALY\n");
       },
       "import in.csv >/dev/null && " + quoted(Utility) + " restore STAMPS-BACKUP-*/", 0, "",
       "THE CATALOG STAMPS IS BACK AS IT WAS BEFORE THE IMPORT.\n"},
      {"an unknown command", sound, "bogus", 16, "unknown command 'bogus'"},
      {"an option that goes with another command", sound, "import a.csv --deleted", 16,
       "--deleted goes with export only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    c.setup(dir.path());
    std::string args = c.args;
    if (const std::size_t at = args.find("DIR"); at != std::string::npos)
      args.replace(at, 3, quoted(dir.path().string()));
    const ShellResult r = runShell(c.shellFirst + "cd " + (c.fromRoot ? "/" : quoted(dir.path())) +
                                   " && " + quoted(Utility) + " " + args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.err.empty())
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    for (int fd : locks) ::close(fd);
    locks.clear();
  }
}

TEST(UtilityExitStatus, ARelativeFileIsReadAndWrittenInTheFolderOfDir) {
  if (!fs::exists(Utility)) GTEST_SKIP() << "stamps-utility is not built yet";
  testing_support::TempDir dir;
  storeOneEntry(dir.path().string(), 1);
  const std::string d = quoted(dir.path().string());
  ASSERT_EQ(runShell("cd / && " + quoted(Utility) + " --dir " + d + " export all.csv").status, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "all.csv"));
  const ShellResult back =
      runShell("cd / && " + quoted(Utility) + " --dir " + d + " import all.csv");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.out.find("IMPORTED 1 ENTRY FROM all.csv."), std::string::npos) << back.out;
}

// The utilities program started in `dir` with `args`, held at the first
// step of `phase` until a stop signal comes: start() returns once it is
// there.
class HeldRun {
 public:
  HeldRun(const fs::path& dir, const std::vector<std::string>& args, const std::string& phase)
      : told_(scratch_ / "held") {
    if (::mkfifo(told_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    argv_.push_back(Utility);
    argv_.insert(argv_.end(), args.begin(), args.end());
    env_.push_back("STAMPS_TEST_HOLD=" + phase + ":" + told_.string());
    env_.push_back("PATH=/usr/bin:/bin");
    dir_ = dir.string();
  }
  ~HeldRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the program; true once it holds (false when it ended first or
  // did not get there in a minute, a failure rather than a wait).
  bool start() {
    std::vector<char*> argv, envp;
    for (std::string& a : argv_) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (scratch_ / "out").string(), err = (scratch_ / "err").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only calls that are safe between fork and exec. The signals start as
      // a shell's foreground job has them, whatever the test runner ignores.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      const int in = ::open("/dev/null", O_RDONLY);
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || o < 0 || e < 0 || ::chdir(dir_.c_str()) != 0) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(o, 1);
      ::dup2(e, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    const int fd = ::open(told_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        char bytes[16];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n > 0) said.append(bytes, static_cast<std::size_t>(n));
      }
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    ::close(fd);
    return said == "held\n";
  }

  // Sends `signal` and waits for the program to end; its exit status (-1
  // when a signal ended it).
  int stop(int signal) {
    ::kill(pid_, signal);
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string err() const { return testing_support::readFile(scratch_ / "err"); }

 private:
  testing_support::TempDir scratch_;
  fs::path told_;
  std::vector<std::string> argv_, env_;
  std::string dir_;
  pid_t pid_ = -1;
  int status_ = 0;
};

TEST(UtilityExitStatus, ASignalStopsTheWorkAndLeavesTheFilesAsTheyWere) {
  if (!fs::exists(Utility)) GTEST_SKIP() << "stamps-utility is not built yet";
  struct Case {
    std::string args;   // words after the program's name; IN: a CSV file outside the folder
    const char* phase;  // held at its first step, when the work's files exist
    int signal;
    bool indexesOn;  // the indexes built and on before
    std::string err;
  };
  const std::vector<Case> cases = {
      {"rebuild", "WRITING THE NEW INDEX", SIGTERM, true,
       "stamps-utility: STOPPED: THE INDEX FILES ARE AS THEY WERE.\n"},
      {"index on", "WRITING THE NEW INDEX", SIGINT, false,
       "stamps-utility: STOPPED: THE INDEX FILES ARE AS THEY WERE AND THE INDEX IS OFF.\n"},
      {"export all.csv", "READING THE ENTRIES", SIGINT, false,
       "stamps-utility: EXPORT STOPPED: NO FILE WAS WRITTEN.\n"},
      {"import IN", "COPYING THE FILES OF THE CATALOG", SIGTERM, true,
       "IMPORT OF in.csv INTO CATALOG STAMPS\n"
       "stamps-utility: IMPORT STOPPED BEFORE ANYTHING WAS WRITTEN.\n"},
      {"repair", "COPYING THE FILES OF THE CATALOG", SIGHUP, true,
       "stamps-utility: STOPPED BEFORE ANYTHING WAS CHANGED.\n"},
      {"check", "READING THE ENTRIES", SIGINT, true, "stamps-utility: CHECK STOPPED.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " at " + c.phase);
    testing_support::TempDir dir;
    storeOneEntry(dir.path().string(), 1);
    if (c.indexesOn) {
      const std::string on = "cd " + quoted(dir.path()) + " && " + quoted(Utility) + " index on";
      ASSERT_EQ(runShell(on).status, 0);
    }
    const auto before = snapshot(dir.path());
    testing_support::TempDir sources;
    std::vector<std::string> args;
    std::istringstream words(c.args);
    for (std::string word; words >> word;) args.push_back(word);
    for (std::string& a : args) {
      if (a != "IN") continue;
      a = (sources / "in.csv").string();
      writeText(a, "COUNTRY\r\nITALY\r\n");
    }
    HeldRun held(dir.path(), args, c.phase);
    ASSERT_TRUE(held.start()) << held.err();
    EXPECT_EQ(held.stop(c.signal), 32) << held.err();
    EXPECT_EQ(held.err(), c.err);
    const auto after = snapshot(dir.path());
    EXPECT_TRUE(after == before) << "no new, temporary or backup file is left, and the others "
                                    "are as they were: "
                                 << namesOf(after) << "\nwhere there were " << namesOf(before);
  }
}

}  // namespace
}  // namespace e2e
