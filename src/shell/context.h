// Context: what the catalogue program's screens that use the run work with,
// passed by reference.
//
// It is a screen kit (screen, keyboard, colours; screen_kit.h), so a screen
// that only draws and reads keys is given the context as its kit. The shell
// owns the run state; the printer is the platform's adapter; the catalogue
// object holds the files of the catalogue in use (and the file system they
// are found through), and the catalogue's indexes are the one piece that
// owns them. The functions of the main menu live in folders above the shell,
// so the program's wiring installs them here; an empty function means "not
// available".
#pragma once

#include <filesystem>
#include <functional>

#include "catalog/catalog.h"
#include "platform/environment.h"
#include "platform/printer.h"
#include "shell/run_state.h"
#include "shell/screen_kit.h"

namespace indexes {
class CatalogueIndexes;
}

namespace shell {

// Where the run goes next. Screens return one of these; the shell loop
// dispatches it, so no screen calls another and the stack never grows.
enum class Next {
  restartProgram,    // close all files, then restartCatalog with firstPass set
  restartCatalog,    // page mode back to several pages, pages cleared, all reloaded
  keepPageRestart,   // as restartCatalog but keeping the page mode (error handler)
  pageModeFallback,  // key set-up onwards, pages not cleared (error handler)
  reloadSettings,    // settings reread, catalogue files reopened, menu drawn
  openCatalog,       // the catalogue files opened from the settings just read
  showMainMenu,      // menu drawn, nothing reloaded
  fileNameScreen,    // main menu item 5, also reached from errors and the digit message
  levelScreen,       // main menu item 6
  newEntries,        // main menu item 1
  editEntries,       // main menu item 2
  searchEntries,     // main menu item 3
  runUtilities,      // main menu item 4: hand over to the utilities program
  exitProgram,       // closing screen, then the end
  endProgram,        // the end at once: indexes and files closed, no closing screen
};

struct Context;
using ScreenFunction = std::function<Next(Context&)>;

struct Functions {
  ScreenFunction newEntries;
  ScreenFunction editEntries;
  ScreenFunction searchEntries;
  // Redraws the entry form's first page (after the printer ran out of paper).
  std::function<void(Context&)> redrawFirstPage;
  // Closes the report file, when all files are closed; never fails.
  std::function<void(Context&)> closeReports;
};

struct TerminalHooks {
  std::function<void()> suspend;  // give the terminal back to the user (before a hand-over)
  std::function<void()> resume;   // take the terminal again (after a hand-over that failed)
};

struct Context : ScreenKit {
  RunState& state;
  platform::Printer& printer;
  catalog::Catalog& catalog;
  Functions functions;
  TerminalHooks terminal;
  // The catalogue's indexes, kept by the program's wiring; none where a test
  // runs the shell without the wiring.
  indexes::CatalogueIndexes* indexes = nullptr;
  std::filesystem::path selfExecutable;
  platform::EnvLookup env = platform::systemEnvironment();
  // Replaces this process by another program; returns only on failure, with
  // the errno, and the menu then says that the program cannot be started.
  std::function<int(const std::filesystem::path&)> exec;
};

}  // namespace shell
