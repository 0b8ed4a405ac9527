// The advisory lock: shared holders live side by side, an exclusive one
// stands alone, in this process and from another; it ends with its holder.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "temp_dir.h"

namespace platform {
namespace {

using Mode = FileLock::Mode;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

// Whether a child process can take the lock on `path` in `mode` right now.
bool childCanLock(const std::filesystem::path& path, Mode mode) {
  pid_t child = fork();
  if (child == 0) {
    FileLock lock;
    _exit(lock.acquire(path, mode, false) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileLock, SharedHoldersShareAndAnExclusiveOneStandsAlone) {
  TempDir dir;
  const auto file = dir / "STAMPS.DAT";
  FileLock first, second, writer;
  ASSERT_TRUE(first.acquire(file, Mode::Shared, false));
  EXPECT_TRUE(std::filesystem::exists(file)) << "a missing file is created";
  EXPECT_TRUE(second.acquire(file, Mode::Shared, false));
  EXPECT_TRUE(childCanLock(file, Mode::Shared));
  EXPECT_FALSE(writer.acquire(file, Mode::Exclusive, false));
  EXPECT_FALSE(childCanLock(file, Mode::Exclusive));
  first.release();
  EXPECT_FALSE(childCanLock(file, Mode::Exclusive)) << "the second shared holder remains";
  second.release();
  ASSERT_TRUE(writer.acquire(file, Mode::Exclusive, false));
  EXPECT_TRUE(writer.held());
  EXPECT_FALSE(childCanLock(file, Mode::Shared));
  EXPECT_FALSE(first.acquire(file, Mode::Shared, false));
  writer.release();
  EXPECT_TRUE(childCanLock(file, Mode::Exclusive));
}

// One byte from `fd`, or 0 when the other end closed first.
char readByte(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1 ? c : 0;
}

TEST(FileLock, EndsWithItsProcessAndIsNotPassedOnByExec) {
  TempDir dir;
  const auto file = dir / "STAMPS.DAT";
  // The child tells on `toParent` when it holds the lock, waits on `toChild`
  // for the parent's check, then execs a shell that tells once it runs and
  // lives until the parent closes `toChild`.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  if (child == 0) {
    close(toParent[0]);
    close(toChild[1]);
    FileLock lock;
    if (!lock.acquire(file, Mode::Exclusive, false)) _exit(1);
    if (write(toParent[1], "L", 1) != 1 || readByte(toChild[0]) != 'G') _exit(1);
    const std::string tell = std::to_string(toParent[1]), wait = std::to_string(toChild[0]);
    execl("/bin/sh", "sh", "-c", "printf E >&$1 && { read x <&$2; exit 0; }", "sh", tell.c_str(),
          wait.c_str(), static_cast<char*>(nullptr));
    _exit(2);
  }
  close(toParent[1]);
  close(toChild[0]);
  ASSERT_EQ(readByte(toParent[0]), 'L');
  EXPECT_FALSE(childCanLock(file, Mode::Exclusive)) << "the child holds the lock";
  ASSERT_EQ(write(toChild[1], "G", 1), 1);
  EXPECT_EQ(readByte(toParent[0]), 'E') << "the exec'd shell runs";
  EXPECT_TRUE(childCanLock(file, Mode::Exclusive)) << "the exec closed the lock";
  close(toChild[1]);  // the shell's read ends, and so does the shell
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(toParent[0]);
}

TEST(FileLock, AFileThatCannotBeOpenedIsADosError) {
  TempDir dir;
  FileLock lock;
  try {
    lock.acquire(dir / "missing" / "STAMPS.DAT", Mode::Shared, false);
    FAIL() << "no error";
  } catch (const base::DosError& e) {
    EXPECT_EQ(e.number, 53);
  }
  EXPECT_FALSE(lock.held());
}

TEST(DurableFiles, CopyReplaceAndAStoppedCopy) {
  TempDir dir;
  std::string big(3 << 20, 'x');
  big[12345] = 'y';
  writeFile(dir / "A", big);
  std::vector<std::uint64_t> seen;
  ASSERT_TRUE(copyFile(dir / "A", dir / "B", [&](std::uint64_t n) {
    seen.push_back(n);
    return true;
  }));
  EXPECT_EQ(readFile(dir / "B"), big);
  EXPECT_EQ(seen.back(), big.size());
  EXPECT_GE(seen.size(), 3u) << "told after each chunk";
  EXPECT_THROW(copyFile(dir / "A", dir / "B"), base::DosError) << "the copy must be new";
  EXPECT_FALSE(copyFile(dir / "A", dir / "C", [](std::uint64_t) { return false; }));
  EXPECT_FALSE(std::filesystem::exists(dir / "C")) << "a stopped copy is removed";
  writeFile(dir / "NEW", "new");
  replaceFile(dir / "NEW", dir / "A");
  EXPECT_EQ(readFile(dir / "A"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW"));
}

}  // namespace
}  // namespace platform
