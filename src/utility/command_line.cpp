#include "utility/command_line.h"

#include "base/cp437.h"

namespace utility {

const char* const UsageText =
    "Usage: stamps-utility [--dir FOLDER] [COMMAND]\n"
    "       stamps-utility --help | --version\n"
    "\n"
    "The catalogue utilities: without a command, a full-screen menu (leaving it\n"
    "starts the catalogue program again). The catalogue is the one CATSETUP.SET\n"
    "in FOLDER (default: the current directory) names.\n"
    "\n"
    "Commands:\n"
    "  check      report everything that disagrees in the catalogue; changes\n"
    "             nothing\n"
    "  repair     copy every file of the catalogue into a new folder beside it\n"
    "             (NAME-BACKUP-date-time), then mend the entry count, the last\n"
    "             entry, the chain of entries, status words and memo links,\n"
    "             rebuild the indexes and check again; no entry or memo text is\n"
    "             removed\n"
    "  rebuild    build the three index files anew from the saved entries\n"
    "  index on   build the index files, then turn the index feature on\n"
    "  index off  turn the index feature off (the index files are kept)\n"
    "\n"
    "Work that writes is refused while the catalogue program has the catalogue\n"
    "open. Exit status: 0 all is well, 1 the check found something or the work\n"
    "failed (the reason on standard error), 2 wrong arguments.\n";

namespace {

std::optional<Command> commandOf(const std::vector<std::string>& words) {
  if (words.empty()) return Command::Menu;
  if (words.size() == 1 && words[0] == "check") return Command::Check;
  if (words.size() == 1 && words[0] == "repair") return Command::Repair;
  if (words.size() == 1 && words[0] == "rebuild") return Command::Rebuild;
  if (words.size() == 2 && words[0] == "index" && words[1] == "on") return Command::IndexOn;
  if (words.size() == 2 && words[0] == "index" && words[1] == "off") return Command::IndexOff;
  return std::nullopt;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& why) {
  CommandLine line;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return CommandLine{Command::Help, {}};
    if (a == "--version") return CommandLine{Command::Version, {}};
    if (a == "--dir" || a.rfind("--dir=", 0) == 0) {
      line.folder = a == "--dir" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(6);
      if (line.folder.empty()) {
        why = "--dir needs a folder";
        return std::nullopt;
      }
    } else if (a.rfind("-", 0) == 0) {
      why = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      words.push_back(a);
    }
  }
  std::optional<Command> command = commandOf(words);
  if (!command) {
    std::string typed;
    for (const std::string& w : words) typed += (typed.empty() ? "" : " ") + w;
    why = "unknown command '" + typed + "'";
    return std::nullopt;
  }
  line.command = *command;
  return line;
}

int runCommand(Command command, platform::FileSystem& fs, const WorkOptions& options,
               std::ostream& out, std::ostream& err) {
  WorkResult result;
  switch (command) {
    case Command::Check:
      result = checkCatalogue(fs, options);
      break;
    case Command::Repair:
      result = repairCatalogue(fs, options);
      break;
    case Command::Rebuild:
      result = rebuildIndexes(fs, options);
      break;
    case Command::IndexOn:
    case Command::IndexOff:
      result = switchIndexes(fs, command == Command::IndexOn, options);
      break;
    default:
      return ExitUsage;
  }
  if (result.outcome != Outcome::Done) {
    err << "stamps-utility: " << base::cp437ToUtf8(result.message) << "\n";
    return ExitFound;
  }
  if (result.report.empty()) {
    out << base::cp437ToUtf8(result.message) << "\n";
    return ExitAllWell;
  }
  for (const std::string& line : result.report) out << base::cp437ToUtf8(line) << "\n";
  return result.findings.empty() ? ExitAllWell : ExitFound;
}

}  // namespace utility
