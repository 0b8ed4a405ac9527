// A save into catalogue files that are no longer there: the folder removed
// and made again while the program runs, or the main file replaced. The
// save goes to the error handler as a missing file before anything is
// written, so the screen never says it was saved; the files the program
// held open get nothing, header record 5 included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The bytes of a file the test holds open, whatever its name is now.
std::string heldBytes(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  if (::pread(fd, bytes.data(), bytes.size(), 0) != st.st_size) return {};
  return bytes;
}

TEST(SaveIntoGoneFile, GoesToTheErrorHandlerAndWritesNothing) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
  } cases[] = {
      {"folder removed and made again",
       [](const fs::path& dir) {
         fs::remove_all(dir);
         fs::create_directory(dir);
       }},
      {"main file replaced",
       [](const fs::path& dir) {
         fs::rename(dir / "STAMPS.DAT", dir / "OLD.DAT");
         fs::copy_file(dir / "OLD.DAT", dir / "STAMPS.DAT");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(3));
    const int mainHeld = ::open((p.dir() / "STAMPS.DAT").c_str(), O_RDONLY);
    const int headerHeld = ::open((p.dir() / "STAMPS.MDR").c_str(), O_RDONLY);
    ASSERT_GE(mainHeld, 0);
    ASSERT_GE(headerHeld, 0);
    const std::string mainBefore = heldBytes(mainHeld), headerBefore = heldBytes(headerHeld);
    bool changed = false;
    p.faultHook = [&](const platform::FileOp& op) {
      if (op.kind == platform::FileOp::Write && !changed) {
        changed = true;
        c.change(p.dir());
      }
      return 0;
    };
    p.run("1NEW<F5><snap>x");
    ASSERT_EQ(p.snapshots.size(), 1u);
    std::istringstream shown(p.snapshots[0]);
    std::vector<std::string> rows(5);
    for (auto& row : rows) std::getline(shown, row);
    EXPECT_EQ(rows[0].substr(0, 26), "AN ERROR HAS BEEN DETECTED");
    EXPECT_EQ(rows[2].substr(0, 16), "ERROR CODE:  53 ");
    EXPECT_EQ(rows[4].substr(0, 51), "Correcting invalid data filename.  Push any key... ");
    EXPECT_TRUE(heldBytes(mainHeld) == mainBefore);
    EXPECT_TRUE(heldBytes(headerHeld) == headerBefore);
    ::close(mainHeld);
    ::close(headerHeld);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");  // the program goes on
  }
}

}  // namespace
