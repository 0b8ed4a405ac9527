/*
 * Turns the arguments into one CommandLine and carries that command out. Parsing collects options
 * and plain words in a single pass, matches the words to a command and then refuses options that
 * do not go with it. Running calls the work function of the command and turns its WorkResult into
 * text and an exit status; the summary and the import's dry run take paths of their own. Messages
 * and reports arrive in code page 437 and are converted to UTF-8 as they are written.
 */
#include "utility_command_line.h"

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "base/dos_error.h"
#include "utility/check/check_work.h"
#include "utility/check/index_work.h"
#include "utility/check/repair_work.h"
#include "utility/exchange/export_work.h"
#include "utility/exchange/import_work.h"
#include "utility/exchange/report_files.h"
#include "utility/exchange/summary_work.h"
#include "utility/parts/csv_dialect.h"
#include "utility/parts/output_file.h"
#include "utility/parts/work_error.h"
#include "utility/work/restore_work.h"

namespace utility {

// Shown for a help request and after a usage error, so a new command, option or exit status needs
// its entry here too.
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
    "             is listed); what undoes the import is kept first in a new\n"
    "             folder beside the catalogue (NAME-BACKUP-date-time).\n"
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
    "  restore BACKUP\n"
    "             put the catalogue back as the backup folder BACKUP (made by a\n"
    "             repair or an import) left it; refused for a folder that is not\n"
    "             a backup of this catalogue, and for an import's backup once the\n"
    "             catalogue has changed after the import\n"
    "\n"
    "A relative FILE or BACKUP is relative to FOLDER; FILE - is standard\n"
    "output for export and summary. No file of the catalogue is ever a FILE, and\n"
    "no catalogue is made in a folder without one. Work that writes is refused\n"
    "while the catalogue program has the catalogue open. Ctrl+C, SIGTERM or\n"
    "SIGHUP stops the work as Esc does on the menu: the files stay as they were.\n"
    "\n"
    "Exit status (as fsck gives it; every failure is on standard error):\n"
    "   0  nothing wrong\n"
    "   1  the repair found damage and mended all of it\n"
    "   4  damage found and not mended: the check found something, or the\n"
    "      repair's second check still does\n"
    "   8  the work could not be done: a file missing or unreadable, the\n"
    "      catalogue in use, a full disk, a file or an import refused\n"
    "  16  wrong arguments\n"
    "  32  stopped by Ctrl+C, SIGTERM or SIGHUP\n";

namespace {

// The number of words is part of each match: "export" without a file and "check now" with a word
// too many both give nothing, and the parser reports them as unknown commands.
std::optional<Command> commandOf(const std::vector<std::string>& words) {
  // Comes first because the summary test below reads words[0] without asking for at least one
  // word.
  if (words.empty()) return Command::Menu;
  if (words.size() == 2 && words[0] == "export") return Command::Export;
  if (words.size() == 2 && words[0] == "import") return Command::Import;
  if (words.size() <= 2 && words[0] == "summary") return Command::Summary;
  if (words.size() == 2 && words[0] == "restore") return Command::Restore;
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
  // The next argument is taken whatever it looks like, so "--separator --dry-run" has "--dry-run"
  // as its value.
  if (a == name) return i + 1 < args.size() ? args[++i] : std::string();
  // The "=" right after the name keeps longer options apart: "--separator=;" gives ";", while
  // "--separators" is no match.
  if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
    return a.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

// Returns nothing and sets why at the first argument that is refused. Options may come before or
// after the command word, so whether they suit it is tested after the loop.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& why) {
  CommandLine line;
  std::vector<std::string> words;
  // Records that an import option was typed, whatever its value, for the test after the loop.
  bool importOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes effect as soon as it is met: what follows is not looked at, but an error in an earlier
    // argument has already ended the parse.
    if (a == "--help" || a == "-h") return CommandLine{Command::Help, {}, {}, false};
    if (a == "--") {  // what follows is a file name, even one that starts with "-"
      // Words before it are kept, so "export -- -a.csv" gives export and -a.csv. Even "--help" is
      // a plain word from here on.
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
      // A --dir at the very end and "--dir=" both leave the folder empty, which is refused below.
      // The 6 is the length of "--dir=", so "--dir=/albums" gives /albums. If the option is given
      // twice, the last folder counts.
      line.folder = a == "--dir" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(6);
      if (line.folder.empty()) {
        why = "--dir needs a folder";
        return std::nullopt;
      }
    } else if (a.rfind("-", 0) == 0 && a != StandardOutputName) {
      // A lone "-" does not come here: it is the name for standard output and goes on to the
      // words.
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
  if (line.withDeleted && line.command != Command::Export) {
    why = "--deleted goes with export only";
    return std::nullopt;
  }
  // The menu counts as another command here, so --dry-run with no command word is refused as well.
  if (importOptions && line.command != Command::Import) {
    why = "--dry-run, --separator and --encoding go with import only";
    return std::nullopt;
  }
  if (words.size() == 2 && (line.command == Command::Export || line.command == Command::Import ||
                            line.command == Command::Summary || line.command == Command::Restore)) {
    // The commands are named in the test because "index on" also has two words and its second is
    // not a file.
    line.file = words[1];
    // An empty name must not get through: runSummary takes an empty file to mean that no FILE was
    // given and would print to standard output.
    if (line.file.empty()) {
      why = "an empty file name";
      return std::nullopt;
    }
  }
  return line;
}

namespace {

bool endsInCsv(const std::string& file) {
  // Without this test size() - 4 would wrap round to a huge position for a short name such as "a",
  // and substr would throw.
  if (file.size() < 4) return false;
  return base::upperAscii(std::string_view(file).substr(file.size() - 4)) == ".CSV";
}

void writeLines(std::ostream& to, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) to << base::cp437ToUtf8(line) << "\n";
}

// A failure on standard error: "stamps-utility: " and the message, which
// names the file it is about.
void sayFailure(std::ostream& err, const std::string& message) {
  err << "stamps-utility: " << base::cp437ToUtf8(message) << "\n";
}

// The summary to standard output, or to its file with the texts that are
// not numbers on standard output ("-" as the file: the file's form on
// standard output, what is said about it on standard error).
ExitStatus runSummary(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
                      std::ostream& out, std::ostream& err, const Progress& progress) {
  ValueSummary summary;
  // The values come back in two forms: as report lines in result and as figures in summary, which
  // writeSummaryFile needs for the file.
  WorkResult result = summariseValues(fs, options, progress, &summary);
  if (result.outcome != Outcome::Done) {
    sayFailure(err, result.message);
    return exitStatusOf(result);
  }
  // No FILE was typed, as the parser refuses an empty one.
  if (line.file.empty()) {
    writeLines(out, result.report);
    return ExitStatus::AllWell;
  }
  // writeSummaryFile does not get this stream, so text still waiting in it is sent out first and
  // cannot end up after what is written for "-".
  out.flush();
  // The form follows the name: "sums.csv" and "SUMS.CSV" get CSV, while "-" and other names get
  // text.
  WorkResult written = writeSummaryFile(fs, summary, line.file,
                                        endsInCsv(line.file) ? SummaryFile::Csv : SummaryFile::Text,
                                        platform::TargetLinks::Follow);
  if (written.outcome != Outcome::Done) {
    // The file name is printed as typed and just the message is converted; reading a UTF-8 name as
    // code page 437 would garble letters beyond ASCII.
    err << "stamps-utility: " << line.file << ": " << base::cp437ToUtf8(written.message) << "\n";
    return ExitStatus::NotDone;
  }
  // With "-" the standard output holds the summary alone, so that it can be piped into another
  // program.
  std::ostream& said = isStandardOutput(line.file) ? err : out;
  said << base::cp437ToUtf8(result.message) << " WRITTEN TO " << line.file << ".\n";
  writeLines(said, unreadLines(summary));
  return ExitStatus::AllWell;
}

// The dry run's report on standard output, and the reason on standard
// error when the import would be refused.
// The dry run's report on standard output; when the import would be
// refused, its reason on standard error and the status the import would end
// with.
ExitStatus runDryRun(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
                     std::ostream& out, std::ostream& err, const Progress& progress) {
  const WorkResult result = dryRunImport(fs, line.file, line.choices, options, progress);
  // The report is written for a refused import as well, before the reason.
  writeLines(out, result.report);
  if (result.outcome != Outcome::Done) sayFailure(err, result.message);
  return exitStatusOf(result);
}

}  // namespace

// The summary and the dry run return straight from the switch; the other kinds of work leave a
// result for the common ending below.
ExitStatus runCommand(const CommandLine& line, platform::FileSystem& fs, const WorkOptions& options,
                      std::ostream& out, std::ostream& err, const Progress& progress) {
  WorkResult result;
  switch (line.command) {
    case Command::Check:
      result = checkCatalogue(fs, options, progress);
      break;
    case Command::Repair:
      result = repairCatalogue(fs, options, progress);
      break;
    case Command::Rebuild:
      result = rebuildIndexes(fs, options, progress);
      break;
    case Command::IndexOn:
    case Command::IndexOff:
      result = switchIndexes(fs, line.command == Command::IndexOn, options, progress);
      break;
    case Command::Export:
      result = exportEntries(fs, line.file, line.withDeleted, options, progress);
      break;
    case Command::Import:
      if (line.dryRun) return runDryRun(line, fs, options, out, err, progress);
      result = importEntries(fs, line.file, line.choices, options, progress);
      break;
    case Command::Restore:
      result = restoreBackup(fs, line.file, options, progress);
      break;
    case Command::Summary:
      return runSummary(line, fs, options, out, err, progress);
    default:
      // Menu, Help and Version would end up here; the main program deals with them before calling.
      return ExitStatus::Usage;
  }
  if (result.outcome != Outcome::Done) {
    // An import's refusal lists its failing rows; they go with the reason.
    if (line.command == Command::Import) {
      // When the report ends with the reason itself, that line is dropped, since sayFailure prints
      // it right after the rows.
      std::vector<std::string> lines = result.report;
      if (!lines.empty() && lines.back() == result.message) lines.pop_back();
      writeLines(err, lines);
    }
    sayFailure(err, result.message);
  } else if (result.report.empty()) {
    // An export to standard output leaves it to the CSV text alone.
    const bool csvOnOutput = line.command == Command::Export && isStandardOutput(line.file);
    (csvOnOutput ? err : out) << base::cp437ToUtf8(result.message) << "\n";
  } else {
    // With a report to show, the message itself is not printed.
    writeLines(out, result.report);
  }
  return exitStatusOf(result);
}

}  // namespace utility
