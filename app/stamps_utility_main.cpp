// stamps-utility: the catalogue utilities, on a terminal (its menu) or from
// a shell (its commands).
//
// The catalogue program's menu item 4 hands over to this program; leaving
// its menu hands back to the catalogue program, found beside this program's
// own file (else on PATH), which shows its menu again.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"
#include "platform/file_size_signal.h"
#include "platform/file_system.h"
#include "platform/handover.h"
#include "platform/printer.h"
#include "shell/context.h"
#include "utility_command_line.h"
#include "utility_screens/utility_menu.h"

namespace {

constexpr const char* CatalogueProgram = "stamps";

int usageError(const std::string& why) {
  std::cerr << "stamps-utility: " << why << "\n\n" << utility::UsageText;
  return utility::ExitUsage;
}

// The menu on the terminal; then the hand-over to the catalogue program.
int runMenu() {
  if (!console::standardInputIsTerminal()) {
    std::cerr << "stamps-utility: standard input is not a terminal; start the menu in a terminal "
                 "window, or give a command (stamps-utility --help).\n";
    return 1;
  }
  console::Screen screen;
  std::optional<console::Terminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::exception& e) {
    std::cerr << "stamps-utility: cannot use this terminal: " << e.what() << "\n";
    return 1;
  }
  console::TerminalKeySource keys(*terminal, screen);
  console::Keyboard keyboard(keys);
  platform::FileSystem fs;
  platform::Printer printer;  // the shell context wants one; nothing is printed
  catalog::Catalog catalogue(fs);
  shell::RunState state;
  shell::Context ctx{state, screen, keyboard, printer, catalogue, {}, {}, nullptr, {}, {}, {}};
  utility_screens::UtilityContext u{ctx, {}};
  try {
    utility_screens::runUtilityMenu(u);
  } catch (const console::TerminalHangup& e) {
    terminal->close(screen);
    return 128 + e.signalNumber;
  } catch (const std::exception& e) {
    terminal->close(screen);
    std::cerr << "stamps-utility: internal error: " << e.what() << "\n";
    return 70;
  }
  catalogue.closeAll();
  terminal->close();
  const auto env = platform::systemEnvironment();
  auto program = platform::findCompanion(CatalogueProgram, platform::selfExecutable(), env);
  if (!program) {
    std::cerr << "stamps-utility: the catalogue program " << CatalogueProgram
              << " was not found beside this program or on PATH.\n";
    return 1;
  }
  int error = platform::execProgram(*program);
  std::cerr << "stamps-utility: cannot start " << program->string() << ": " << std::strerror(error)
            << "\n";
  return 1;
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
  if (!line->folder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(line->folder, ec) || ::chdir(line->folder.c_str()) != 0) {
      std::cerr << "stamps-utility: no folder " << line->folder << "\n";
      return 1;
    }
  }
  if (line->command == utility::Command::Menu) return runMenu();
  platform::FileSystem fs;
  return utility::runCommand(*line, fs, utility::WorkOptions{}, std::cout, std::cerr);
}
