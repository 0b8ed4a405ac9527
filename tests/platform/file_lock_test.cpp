// The advisory lock: shared holders live side by side, an exclusive one
// stands alone, in this process and from another; it ends with its holder.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(FileLock, EndsWithItsProcessAndIsNotPassedOnByExec) {
  TempDir dir;
  const auto file = dir / "STAMPS.DAT";
  pid_t child = fork();
  if (child == 0) {
    FileLock lock;
    if (!lock.acquire(file, Mode::Exclusive, false)) _exit(1);
    execl("/bin/sh", "sh", "-c", "sleep 0.3", static_cast<char*>(nullptr));
    _exit(2);
  }
  usleep(100000);
  EXPECT_TRUE(childCanLock(file, Mode::Exclusive)) << "the exec closed the lock";
  waitpid(child, nullptr, 0);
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
