// stamps-utility: the catalogue utilities, on a terminal (its menu) or from
// a shell (its commands).
//
// The catalogue program's menu item 4 hands over to this program; leaving
// its menu hands back to the catalogue program, found beside this program's
// own file (else on PATH), which shows its menu again. A command ends with
// the exit status of utility/exit_status.h; so does the menu when it cannot
// run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"
#include "platform/file_size_signal.h"
#include "platform/file_system.h"
#include "platform/handover.h"
#include "platform/stop_signals.h"
#include "utility_command_line.h"
#include "utility_command_progress.h"
#include "utility_screens/utility_menu.h"

namespace {

constexpr const char* CatalogueProgram = "stamps";
using utility::exitCode;
using utility::ExitStatus;

int usageError(const std::string& why) {
  std::cerr << "stamps-utility: " << why << "\n\n" << utility::UsageText;
  return exitCode(ExitStatus::Usage);
}

// A command, with Ctrl+C and SIGTERM stopping its work as Esc does.
int runCommand(const utility::CommandLine& line) {
  platform::StopSignals stops;
  const utility::Progress progress =
      utility::commandProgress(stops, utility::holdPointFrom(platform::systemEnvironment()));
  try {
    platform::FileSystem fs;
    return exitCode(
        utility::runCommand(line, fs, utility::WorkOptions{}, std::cout, std::cerr, progress));
  } catch (const std::exception& e) {
    std::cerr << "stamps-utility: internal error: " << e.what() << "\n";
    return exitCode(ExitStatus::NotDone);
  }
}

// The menu on the terminal; then the hand-over to the catalogue program.
int runMenu() {
  if (!console::standardInputIsTerminal()) {
    std::cerr << "stamps-utility: standard input is not a terminal; start the menu in a terminal "
                 "window, or give a command (stamps-utility --help).\n";
    return exitCode(ExitStatus::NotDone);
  }
  console::Screen screen;
  std::optional<console::Terminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::exception& e) {
    std::cerr << "stamps-utility: cannot use this terminal: " << e.what() << "\n";
    return exitCode(ExitStatus::NotDone);
  }
  console::TerminalKeySource keys(*terminal, screen);
  console::Keyboard keyboard(keys);
  platform::FileSystem fs;
  utility_screens::UtilityContext u{{screen, keyboard, {}}, fs, {}, {}};
  try {
    utility_screens::runUtilityMenu(u);
  } catch (const console::TerminalHangup& e) {
    terminal->close(screen);
    return 128 + e.signalNumber;
  } catch (const std::exception& e) {
    terminal->close(screen);
    std::cerr << "stamps-utility: internal error: " << e.what() << "\n";
    return exitCode(ExitStatus::NotDone);
  }
  terminal->close();
  const auto env = platform::systemEnvironment();
  auto program = platform::findCompanion(CatalogueProgram, platform::selfExecutable(), env);
  if (!program) {
    std::cerr << "stamps-utility: the catalogue program " << CatalogueProgram
              << " was not found beside this program or on PATH.\n";
    return exitCode(ExitStatus::NotDone);
  }
  int error = platform::execProgram(*program);
  std::cerr << "stamps-utility: cannot start " << program->string() << ": " << std::strerror(error)
            << "\n";
  return exitCode(ExitStatus::NotDone);
}

}  // namespace

int main(int argc, char** argv) {
  platform::failWritesPastFileSizeLimit();
  std::string why;
  std::optional<utility::CommandLine> line =
      utility::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), why);
  if (!line) return usageError(why);
  switch (line->command) {
    case utility::Command::Help:
      std::cout << utility::UsageText;
      return 0;
    case utility::Command::Version:
      std::cout << "stamps-utility " << STAMPS_VERSION << "\n";
      return 0;
    default:
      break;
  }
  // The folder becomes the current one, so a relative FILE is read there.
  if (!line->folder.empty() && ::chdir(line->folder.c_str()) != 0) {
    std::cerr << "stamps-utility: " << line->folder << ": " << std::strerror(errno) << "\n";
    return exitCode(ExitStatus::NotDone);
  }
  if (line->command == utility::Command::Menu) return runMenu();
  return runCommand(*line);
}
