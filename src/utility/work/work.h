// What every work of the utilities program takes and gives: its options and
// its result. The work is the same from the menu and from the command line:
// check, repair, rebuild the indexes, turn them on or off (check/), the
// captions (caption_work.h), CSV export and import and the value summary
// (exchange/).
//
// Each entry point finds the catalogue in use (the one CATSETUP.SET names),
// does its work and says how it went; none throws of its own (what the
// progress callback throws, such as a terminal that went away, passes
// through, except while a repair mends). Work that writes takes
// the catalogue's lock exclusive and is refused (Busy) while another
// program holds it: the catalogue program with the catalogue open, or
// other work of this program. The check only reads: it creates no file and
// takes the lock shared, so it runs beside the catalogue program but not
// beside work that writes.
//
// Stopping (the progress callback returns false) leaves the files as they
// were: a rebuild removes its unfinished new index files; a repair stops only
// before it changes anything (its backup is kept) or during its second check.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "index/ndx_page_file.h"
#include "utility/work/findings.h"

namespace utility {

// Test hooks of the index build (check/index_build.h): the index kit's block
// writes, and the steps between them.
struct BuildHooks {
  ndx::WriteHook beforeBlockWrite;
  ndx::WriteFault failBlockWrite;                         // may fail a block write with a code
  std::function<void(std::string_view step)> beforeStep;  // "rename STAMPS01", ...
};

struct WorkOptions {
  // Memory for sorting index keys, in all; more keys than fit are sorted in
  // runs on the disk beside the catalogue and merged. Measured on 1,000,000
  // entries, 8 MiB makes an import about a tenth faster than 64 MiB and a
  // rebuild a little faster (runs sorted within the caches cost less than
  // the merge and the spill they call for), a check a little slower, with
  // a sixth of the memory.
  std::size_t sortBudget = std::size_t{8} << 20;
  std::size_t findingsListed = DefaultListLimit;
  BuildHooks hooks;
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
};

enum class Outcome {
  Done,     // the work is done (a check may still have found something)
  Stopped,  // stopped by the user
  Busy,     // another program holds the catalogue's lock
  Failed,   // a file error or a file that cannot be written; see message
};

struct WorkResult {
  Outcome outcome = Outcome::Done;
  std::string message;              // one line: how it went
  std::vector<std::string> report;  // check and repair: the report, line by line
  Findings findings;                // check, and the repair's second check
  Findings mended;                  // repair: what it found and mended
  bool checkStopped = false;        // repair: its second check was stopped
  std::filesystem::path backupFolder;
  std::array<std::uint64_t, 3> keys{};  // keys written to each index
  std::uint64_t entries = 0;            // export and import: the entries written

  // Done, and the check (or second check) found nothing.
  bool allWell() const { return outcome == Outcome::Done && findings.empty(); }
};

}  // namespace utility
