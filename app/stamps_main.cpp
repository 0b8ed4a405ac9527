// stamps: the catalogue program on a real terminal.
//
// Wires the platform adapters (terminal, keyboard, files, printer) to the
// shell and runs it until the user ends the program, a signal asks it to end
// or it hands over to the utilities program.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"
#include "platform/file_size_signal.h"
#include "platform/file_system.h"
#include "platform/handover.h"
#include "platform/printer.h"
#include "program/catalogue_parts.h"
#include "shell/context.h"
#include "shell/shell_loop.h"

namespace {

constexpr const char* Usage =
    "Usage: stamps [--help | --version]\n"
    "\n"
    "A full-screen catalogue for stamp collectors. It works on the catalogue in\n"
    "the current directory: CATSETUP.SET names the catalogue in use (default\n"
    "STAMPS.DAT), whose files sit beside it. Needs a terminal of at least 80 x 25.\n"
    "\n"
    "Environment:\n"
    "  STAMPS_DRIVE_A ... STAMPS_DRIVE_Z  folder that a drive letter in a catalogue\n"
    "                                     name stands for (C: is the current\n"
    "                                     directory unless set)\n"
    "  STAMPS_PRINTER                     file or device that printed reports go\n"
    "                                     to; unset: the system spooler (lp), in\n"
    "                                     UTF-8\n"
    "  STAMPS_PRINTER_CHARSET=utf-8       UTF-8 to that file or device, not code\n"
    "                                     page 437\n"
    "  STAMPS_REPORT_CHARSET=utf-8        report files in UTF-8, not code page 437\n"
    "  NO_COLOR                           set and not empty: no colours\n"
    "\n"
    "Keys: the menu and every screen show their keys on the bottom row; F10 or\n"
    "Esc at the main menu ends the program. More in the manual: man stamps.\n";

int usageError(std::string_view arg) {
  std::fprintf(stderr, "stamps: unknown argument '%.*s'\n\n%s", static_cast<int>(arg.size()),
               arg.data(), Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) return usageError(argv[2]);
  if (argc == 2) {
    std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("stamps %s\n", STAMPS_VERSION);
      return 0;
    }
    return usageError(arg);
  }
  if (!console::standardInputIsTerminal()) {
    std::fputs("stamps: standard input is not a terminal; start it in a terminal window.\n",
               stderr);
    return 1;
  }

  platform::failWritesPastFileSizeLimit();

  console::Screen screen;
  std::optional<console::Terminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stamps: cannot use this terminal: %s\n", e.what());
    return 1;
  }
  screen.setMonochromeDisplay(!terminal->hasColors());
  console::TerminalKeySource keys(*terminal, screen);
  console::Keyboard keyboard(keys);
  platform::FileSystem fs;
  platform::Printer printer;
  catalog::Catalog catalogue(fs);
  shell::RunState state;
  shell::Context ctx{
      {screen, keyboard, {}}, state, printer, catalogue, {}, {}, nullptr, {}, {}, {}};
  ctx.selfExecutable = platform::selfExecutable();
  ctx.env = platform::systemEnvironment();
  program::CatalogueParts parts(ctx);

  // A hand-over gives the terminal back first; when the utilities program
  // cannot be started after all, the terminal is taken again and the menu says so.
  ctx.terminal.suspend = [&] { terminal->close(); };
  ctx.terminal.resume = [&] {
    try {
      terminal.emplace();
    } catch (const std::exception& e) {
      shell::endProgram(ctx);
      std::fprintf(stderr, "stamps: cannot use this terminal again: %s\n", e.what());
      std::exit(1);
    }
  };
  ctx.exec = [](const std::filesystem::path& program) { return platform::execProgram(program); };

  int status = 0;
  try {
    shell::runProgram(ctx);
  } catch (const console::TerminalHangup& e) {
    shell::endProgram(ctx);
    status = 128 + e.signalNumber;
  } catch (const std::exception& e) {
    // Not expected; the files are closed and the terminal given back all the same.
    shell::endProgram(ctx);
    terminal->close(screen);
    std::fprintf(stderr, "stamps: internal error: %s\n", e.what());
    return 70;
  }
  printer.endJob();
  terminal->close(screen);
  return status;
}
