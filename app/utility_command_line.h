// The command line of stamps-utility, for scripts:
//
//   stamps-utility [--dir FOLDER] [check | repair | rebuild | index on | index off |
//                                  export FILE [--deleted] | summary [FILE] |
//                                  import [--dry-run] [--separator CHAR]
//                                         [--encoding NAME] FILE |
//                                  restore BACKUP]
//   stamps-utility --help | --version
//
// Without a command it shows its menu. A command works on the catalogue that
// the settings file in FOLDER (default: the current directory) names, prints
// its report or outcome on standard output and its failures on standard
// error, each naming the file it is about, and ends with the exit status of
// utility_exit_status.h. FILE and BACKUP (a backup folder) are paths of the
// host (relative to FOLDER once given), "-" standard output for export and
// summary (what is said about it then goes to standard error); a summary
// goes to standard output, or to FILE: a CSV file when its name ends in
// ".csv" (any case), else a text file in the catalogue's report form. An
// import's dry run prints its report on standard output, and when the
// import would be refused, the reason on standard error with the status the
// import would give (8).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "utility/exchange/import_choices.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"
#include "utility_exit_status.h"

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
  Restore,
};

struct CommandLine {
  Command command = Command::Menu;
  std::string folder;        // empty: the current directory
  std::string file;          // export, import, summary; restore: the backup folder
  bool withDeleted = false;  // export --deleted
  bool dryRun = false;       // import --dry-run
  ImportChoices choices{};   // import --separator, --encoding
};

extern const char* const UsageText;

// The arguments after the program name; nothing (with `why`) for a usage
// error.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& why);

// Runs a command other than Menu, Help and Version (Usage for those) and
// says how it went. Report lines are written as UTF-8 (stored text is code
// page 437). `progress` is told of the work's steps and may stop it
// (command_progress.h).
ExitStatus runCommand(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
                      std::ostream& out, std::ostream& err, const Progress& progress = {});

}  // namespace utility
