// The command line of stamps-utility, for scripts:
//
//   stamps-utility [--dir FOLDER] [check | repair | rebuild | index on | index off |
//                                  export FILE [--deleted] | summary [FILE] |
//                                  import [--dry-run] [--separator CHAR]
//                                         [--encoding NAME] FILE]
//   stamps-utility --help | --version
//
// Without a command it shows its menu. A command works on the catalogue that
// the settings file in FOLDER (default: the current directory) names, prints
// its report or outcome on standard output and its failures on standard
// error, and exits 0 when all is well, 1 when a check (or a repair's second
// check) found something or the work failed, 2 for a usage error. FILE is a
// path of the host (relative to FOLDER once given); a summary goes to
// standard output, or to FILE: a CSV file when its name ends in ".csv" (any
// case), else a text file in the catalogue's report form. An import's dry
// run prints its report on standard output, and exits 1 (the reason on
// standard error) when the import would be refused.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "utility/work.h"

namespace utility {

enum class Command {
  Menu,
  Help,
  Version,
  Check,
  Repair,
  Rebuild,
  IndexOn,
  IndexOff,
  Export,
  Import,
  Summary,
};

struct CommandLine {
  Command command = Command::Menu;
  std::string folder;        // empty: the current directory
  std::string file;          // export, import, summary
  bool withDeleted = false;  // export --deleted
  bool dryRun = false;       // import --dry-run
  ImportChoices choices{};   // import --separator, --encoding
};

inline constexpr int ExitAllWell = 0;
inline constexpr int ExitFound = 1;
inline constexpr int ExitUsage = 2;

extern const char* const UsageText;

// The arguments after the program name; nothing (with `why`) for a usage
// error.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& why);

// Runs a command other than Menu, Help and Version; returns the exit status.
// Report lines are written as UTF-8 (stored text is code page 437).
int runCommand(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
               std::ostream& out, std::ostream& err);

}  // namespace utility
