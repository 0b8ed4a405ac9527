#include "utility/command_line.h"

#include <algorithm>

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

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& why) {
  CommandLine line;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return CommandLine{Command::Help, {}};
    if (a == "--version") return CommandLine{Command::Version, {}};
    if (a == "--dir") {
      if (i + 1 == args.size()) {
        why = "--dir needs a folder";
        return std::nullopt;
      }
      line.folder = args[++i];
    } else if (a.rfind("--dir=", 0) == 0) {
      line.folder = a.substr(6);
    } else if (a.rfind("-", 0) == 0) {
      why = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      words.push_back(a);
    }
  }
  if (line.folder.empty() && std::find(args.begin(), args.end(), "--dir") != args.end()) {
    why = "--dir needs a folder";
    return std::nullopt;
  }
  const std::string joined = words.empty()       ? std::string()
                             : words.size() == 1 ? words[0]
                             : words.size() == 2 ? words[0] + " " + words[1]
                                                 : std::string("?");
  if (joined.empty())
    line.command = Command::Menu;
  else if (joined == "check")
    line.command = Command::Check;
  else if (joined == "repair")
    line.command = Command::Repair;
  else if (joined == "rebuild")
    line.command = Command::Rebuild;
  else if (joined == "index on")
    line.command = Command::IndexOn;
  else if (joined == "index off")
    line.command = Command::IndexOff;
  else {
    why = "unknown command '" + (words.size() > 2 ? words[0] + " ..." : joined) + "'";
    return std::nullopt;
  }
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
