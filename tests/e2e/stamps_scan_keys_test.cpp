// Keys typed during a long sequential search of the real program in a tmux
// pane. The search prints a line per entry to a printer that is a FIFO the
// test reads: while the test does not read, the program is held at its next
// line, so the scan is as long as the test wants and a key typed meanwhile
// arrives mid-scan for certain. The scan only polls the keyboard; these
// tests show that it goes on without keys and that a key typed stops it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
const std::string Utility = std::string(STAMPS_BINARY_DIR) + "/stamps-utility";

// Far more lines than the FIFO holds (about 800) and than the scan prints in
// the time it takes to see a key.
constexpr int Entries = 20000;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class LongScan : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Stamps) || !std::filesystem::exists(Utility))
      GTEST_SKIP() << "stamps and stamps-utility are not built yet";
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string d = dir_.path().string();
    // The empty files a first start of the catalogue program leaves: the
    // utilities never make a catalogue themselves.
    for (const char* name : {"CATSETUP.SET", "STAMPS.MDR", "STAMPS.DAT"})
      std::ofstream(dir_ / name, std::ios::binary);
    {
      std::ofstream csv(dir_ / "entries.csv", std::ios::binary);
      csv << "CATALOG #,COUNTRY,VALUE\r\n";
      for (int i = 1; i <= Entries; ++i) csv << "N" << i << ",LAND,1.00\r\n";
    }
    const std::string import =
        "cd '" + d + "' && '" + Utility + "' import entries.csv </dev/null >/dev/null";
    ASSERT_EQ(std::system(import.c_str()), 0);
    const std::string printer = d + "/printer";
    ASSERT_EQ(mkfifo(printer.c_str(), 0600), 0);
    // Open before the program, so that its open does not wait for a reader.
    fifo_ = open(printer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo_, 0);
    SessionOptions options;
    options.directory = d;
    s_ = std::make_unique<TmuxSession>(
        std::vector<std::string>{"env", "STAMPS_PRINTER=" + printer, Stamps}, options);
    startSearch();
  }

  void TearDown() override {
    s_.reset();
    if (fifo_ >= 0) close(fifo_);
  }

  // F8 for the country LAND, every entry a line to LINE - CP; returns once
  // the printer is all but full, so the scan is held mid-way.
  void startSearch() {
    ASSERT_TRUE(s_->waitFor("Select a function:")) << s_->screenText();
    s_->sendKeys({"3"});
    ASSERT_TRUE(s_->waitFor("PRINT / SEARCH SCREEN")) << s_->screenText();
    for (const char* name : {"CONTINUOUS", "SINGLE    ", "DISK      ", "LINE - CP "}) {
      s_->sendKeys({"F2"});
      ASSERT_TRUE(s_->waitUntil([&] { return s_->cells(25, 21, 10) == name; })) << s_->screenText();
    }
    s_->sendKeys({"Down"});
    s_->sendText("LAND");
    s_->sendKeys({"F8"});
    const int capacity = fcntl(fifo_, F_GETPIPE_SZ);
    ASSERT_TRUE(s_->waitUntil([&] { return unread() >= capacity - 8192; })) << s_->screenText();
  }

  int unread() const {
    int n = 0;
    return ioctl(fifo_, FIONREAD, &n) == 0 ? n : -1;
  }

  // Reads up to `limit` bytes of what the program printed, so it can go on
  // for that much.
  void readPrinted(std::size_t limit) {
    char buffer[4096];
    while (limit > 0) {
      const ssize_t n = ::read(fifo_, buffer, std::min(limit, sizeof buffer));
      if (n <= 0) return;
      printed_.append(buffer, static_cast<std::size_t>(n));
      limit -= static_cast<std::size_t>(n);
    }
  }

  // Lets the program go on, a few lines at a time, until `condition` holds.
  bool paceUntil(const std::function<bool()>& condition) {
    return s_->waitUntil(
        [&] {
          readPrinted(4096);
          return condition();
        },
        20s);
  }

  std::size_t entriesPrinted() const { return count(printed_, "| LAND"); }

  testing_support::TempDir dir_;
  int fifo_ = -1;
  std::unique_ptr<TmuxSession> s_;
  std::string printed_;
};

TEST_F(LongScan, EscTypedMidScanStopsItAndRestartsTheProgram) {
  s_->sendKeys({"Escape"});
  ASSERT_TRUE(paceUntil([&] { return s_->waitFor("Select a function:", 0ms); }))
      << s_->screenText();
  readPrinted(SIZE_MAX);
  EXPECT_GT(entriesPrinted(), 0u);
  EXPECT_LT(entriesPrinted(), static_cast<std::size_t>(Entries)) << "the scan ran to its end";
}

TEST_F(LongScan, F8TypedMidScanPausesItAndTheScanSkipsNoEntry) {
  s_->sendKeys({"F8"});
  ASSERT_TRUE(paceUntil([&] { return s_->cells(25, 25, 15) == "Push any key..."; }))
      << s_->screenText();
  readPrinted(SIZE_MAX);
  const std::size_t beforeResume = entriesPrinted();
  EXPECT_LT(beforeResume, static_cast<std::size_t>(Entries));
  s_->sendText("x");
  // Every entry from here on comes without a key: the polls do not wait.
  ASSERT_TRUE(paceUntil([&] {
    readPrinted(SIZE_MAX);
    return s_->cells(18, 48, 22) == "NO OTHER MATCHES FOUND";
  })) << s_->screenText();
  EXPECT_EQ(s_->cells(19, 48, 24), "TOTAL VALUE:   20,000.00");
  readPrinted(SIZE_MAX);
  EXPECT_EQ(entriesPrinted(), static_cast<std::size_t>(Entries)) << "each entry printed once";
}

}  // namespace
}  // namespace e2e
