/*
 * Turns the arguments into a CommandLine and runs the work it names, printing the outcome.
 * parseCommandLine takes the options out, leaves the other words to commandOf and then refuses
 * options that do not fit the command found; a refusal returns nothing and puts the reason in
 * `why`. runCommand takes the parsed line and calls the work function, while the summary and the
 * dry run of an import go through helpers of their own. Reports and messages are converted from
 * code page 437 to UTF-8 as they are printed, and the exit status follows the outcome and the
 * findings.
 */
#include "utility/command_line.h"

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "base/dos_error.h"
#include "utility/csv_dialect.h"
#include "utility/work_error.h"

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
    "  export FILE [--deleted]\n"
    "             write every saved entry (and the deleted ones with --deleted)\n"
    "             to the CSV file FILE: UTF-8, a header row of the catalogue's\n"
    "             captions, one row an entry, the memo in one field\n"
    "  import [--dry-run] [--separator CHAR] [--encoding NAME] FILE\n"
    "             append the rows of the CSV file FILE as new entries, its\n"
    "             columns found by the header row; every row is checked first\n"
    "             and nothing is written if one cannot be stored (each such row\n"
    "             is listed); a backup of the catalogue's files is taken first.\n"
    "             It reads this program's exports, Tellico's, GCstar's and\n"
    "             Colnect's stamp exports and spreadsheets: the separator\n"
    "             (comma, semicolon or tab) is found from the header row, columns\n"
    "             without a field and the ends of texts too long for theirs go\n"
    "             into the memo. --dry-run shows how the file would be read and\n"
    "             what would be imported, and writes nothing; --separator names\n"
    "             the separator (a character, or tab); --encoding reads a file\n"
    "             that is not UTF-8: cp1252, latin1 or cp437\n"
    "  summary [FILE]\n"
    "             the number of saved entries and the sums of their values (and\n"
    "             costs and quantities above the Collector level) by country, to\n"
    "             standard output or to FILE (CSV when it ends in .csv)\n"
    "\n"
    "Work that writes is refused while the catalogue program has the catalogue\n"
    "open. Exit status: 0 all is well, 1 the check found something or the work\n"
    "failed (the reason on standard error), 2 wrong arguments.\n";

namespace {

// The number of words is part of the match: export and import need exactly one file name, summary
// may go without, and a word too many makes the command unknown. The empty case must come first,
// since the tests after it read words[0].
std::optional<Command> commandOf(const std::vector<std::string>& words) {
  if (words.empty()) return Command::Menu;
  if (words.size() == 2 && words[0] == "export") return Command::Export;
  if (words.size() == 2 && words[0] == "import") return Command::Import;
  if (words.size() <= 2 && words[0] == "summary") return Command::Summary;
  if (words.size() == 1 && words[0] == "check") return Command::Check;
  if (words.size() == 1 && words[0] == "repair") return Command::Repair;
  if (words.size() == 1 && words[0] == "rebuild") return Command::Rebuild;
  if (words.size() == 2 && words[0] == "index" && words[1] == "on") return Command::IndexOn;
  if (words.size() == 2 && words[0] == "index" && words[1] == "off") return Command::IndexOff;
  return std::nullopt;
}

// The value of option `name` at args[i], given as "--name VALUE" (i moves
// past it) or "--name=VALUE"; nothing when args[i] is another argument. A
// missing value is an empty one.
std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name) {
  const std::string& a = args[i];
  // Moving `i` here moves the caller's loop too, so the value is not read again as an argument.
  // The next argument is taken even when it starts with a dash.
  if (a == name) return i + 1 < args.size() ? args[++i] : std::string();
  // For "--separator=;" the name has 11 characters, a[11] is '=' and the value starts at 12. A
  // longer word such as "--separators" fails the '=' test and is left for the caller to refuse.
  if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
    return a.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& why) {
  CommandLine line;
  std::vector<std::string> words;
  // One flag serves the three import options, so that even a value equal to the default, such as
  // --encoding utf-8, is noticed beside another command.
  bool importOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins at once over what follows it, but a bad option before it has already ended the
    // parse with its own message.
    if (a == "--help" || a == "-h") return CommandLine{Command::Help, {}, {}, false};
    if (a == "--") {  // what follows is a file name, even one that starts with "-"
      // "export -- --deleted" thus gives the words "export" and "--deleted", and the second
      // becomes the file name instead of setting withDeleted.
      words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (a == "--version") return CommandLine{Command::Version, {}, {}, false};
    if (a == "--deleted") {
      line.withDeleted = true;
      continue;
    }
    if (a == "--dry-run") {
      line.dryRun = true;
      importOptions = true;
      continue;
    }
    // An option given twice is simply stored twice, so the last value holds.
    if (const std::optional<std::string> value = optionValue(args, i, "--separator")) {
      line.choices.separator = separatorNamed(*value);
      importOptions = true;
      if (!line.choices.separator) {
        why = "--separator takes one character (such as ';') or the word tab, not '" + *value + "'";
        return std::nullopt;
      }
      continue;
    }
    if (const std::optional<std::string> value = optionValue(args, i, "--encoding")) {
      const std::optional<TextEncoding> encoding = encodingNamed(*value);
      importOptions = true;
      if (!encoding) {
        why =
            "--encoding takes utf-8, " + std::string(OtherEncodingNames) + ", not '" + *value + "'";
        return std::nullopt;
      }
      line.choices.encoding = *encoding;
      continue;
    }
    if (a == "--dir" || a.rfind("--dir=", 0) == 0) {
      // The 6 is the length of "--dir=". A missing value and an empty one both come out as an
      // empty folder, which is refused below.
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
  // The command is known only now, so options may stand before or after it. The checks of options
  // against the command therefore have to wait until here.
  std::optional<Command> command = commandOf(words);
  if (!command) {
    std::string typed;
    for (const std::string& w : words) typed += (typed.empty() ? "" : " ") + w;
    why = "unknown command '" + typed + "'";
    return std::nullopt;
  }
  line.command = *command;
  // With no words the command is Menu, so --deleted alone is refused too.
  if (line.withDeleted && line.command != Command::Export) {
    why = "--deleted goes with export only";
    return std::nullopt;
  }
  if (importOptions && line.command != Command::Import) {
    why = "--dry-run, --separator and --encoding go with import only";
    return std::nullopt;
  }
  // "index on" also has two words, so the count alone does not show that the second is a file
  // name.
  if (words.size() == 2 && (line.command == Command::Export || line.command == Command::Import ||
                            line.command == Command::Summary)) {
    line.file = words[1];
    // An empty name must not get through: for summary an empty `file` means standard output, so an
    // empty argument would be taken as no file at all.
    if (line.file.empty()) {
      why = "an empty file name";
      return std::nullopt;
    }
  }
  return line;
}

namespace {

bool endsInCsv(const std::string& file) {
  // Without this test the subtraction below would wrap round for a shorter name and substr would
  // throw. The comparison ignores case, so "sums.Csv" counts as CSV.
  if (file.size() < 4) return false;
  return base::upperAscii(std::string_view(file).substr(file.size() - 4)) == ".CSV";
}

void writeLines(std::ostream& to, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) to << base::cp437ToUtf8(line) << "\n";
}

// The summary to standard output, or to its file with the texts that are
// not numbers on standard output.
int runSummary(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
               std::ostream& out, std::ostream& err) {
  ValueSummary summary;
  WorkResult result = summariseValues(fs, options, {}, &summary);
  // The sums are written out only after the work is done; a failure prints the reason and leaves
  // the output file untouched.
  if (result.outcome != Outcome::Done) {
    err << "stamps-utility: " << base::cp437ToUtf8(result.message) << "\n";
    return ExitFound;
  }
  if (line.file.empty()) {
    writeLines(out, result.report);
    return ExitAllWell;
  }
  // The file is written after summariseValues has returned, so a DosError from writing it is
  // turned into a message here. The file name is printed as it was typed, without the conversion
  // that the program's own texts need.
  try {
    writeSummary(summary, line.file, endsInCsv(line.file) ? SummaryFile::Csv : SummaryFile::Text);
  } catch (const base::DosError& e) {
    err << "stamps-utility: " << line.file << ": " << base::cp437ToUtf8(fileErrorText(e.number))
        << "\n";
    return ExitFound;
  }
  out << base::cp437ToUtf8(result.message) << " WRITTEN TO " << line.file << ".\n";
  writeLines(out, unreadLines(summary));
  return ExitAllWell;
}

// The dry run's report on standard output, and the reason on standard
// error when the import would be refused.
int runDryRun(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
              std::ostream& out, std::ostream& err) {
  const WorkResult result = dryRunImport(fs, line.file, line.choices, options);
  // The report is printed whatever the outcome, so a refused import still shows how the file was
  // read.
  writeLines(out, result.report);
  if (result.outcome == Outcome::Done) return ExitAllWell;
  err << "stamps-utility: " << base::cp437ToUtf8(result.message) << "\n";
  return ExitFound;
}

}  // namespace

int runCommand(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
               std::ostream& out, std::ostream& err) {
  // Work that breaks out of the switch shares the printing below; the cases that return have
  // printed their own output.
  WorkResult result;
  switch (line.command) {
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
      result = switchIndexes(fs, line.command == Command::IndexOn, options);
      break;
    case Command::Export:
      result = exportEntries(fs, line.file, line.withDeleted, options);
      break;
    case Command::Import:
      if (line.dryRun) return runDryRun(line, fs, options, out, err);
      result = importEntries(fs, line.file, line.choices, options);
      break;
    case Command::Summary:
      return runSummary(line, fs, options, out, err);
    // Menu, Help and Version have no case here, so a caller has to deal with them before this
    // call.
    default:
      return ExitUsage;
  }
  if (result.outcome != Outcome::Done) {
    // An import's refusal lists its failing rows; they go with the reason.
    if (line.command == Command::Import) {
      std::vector<std::string> lines = result.report;
      // The report may end with the message itself, which is printed below with the program's
      // name; dropping it here keeps it from appearing twice.
      if (!lines.empty() && lines.back() == result.message) lines.pop_back();
      writeLines(err, lines);
    }
    err << "stamps-utility: " << base::cp437ToUtf8(result.message) << "\n";
    return ExitFound;
  }
  // Work without a report has its message as its whole output.
  if (result.report.empty()) {
    out << base::cp437ToUtf8(result.message) << "\n";
    return ExitAllWell;
  }
  writeLines(out, result.report);
  // Finished work can still end with ExitFound: a check that found something, or a repair whose
  // second check did, counts as Done but has findings.
  return result.findings.empty() ? ExitAllWell : ExitFound;
}

}  // namespace utility
