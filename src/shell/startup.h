// The start-up stages that bring a catalogue on line, re-entered through the
// shell entries (restartProgram, restartCatalog, reloadSettings, ...).
//
//   stage 1  program start: screen cleared, cursor set, first line written
//   restartProgram   all files closed, firstPass set            -> restartCatalog
//   restartCatalog   several pages again, one key discarded     -> keepPageRestart
//   keepPageRestart  pages 1-3 cleared in several-page mode     -> pageModeFallback
//   pageModeFallback loading notice unless firstPass           -> reloadSettings
//   reloadSettings   one key discarded, settings file read      -> openCatalog
//   openCatalog      names derived and checked (a bad name: 64
//                    before any file is opened), the catalogue's
//                    lock taken (catalogue_lock.h), indexes
//                    opened, header and entry files opened       -> showMainMenu
#pragma once

#include "shell/context.h"

namespace shell {

void programStart(const ScreenKit& kit);
Next restartProgram(Context& ctx);
Next restartCatalog(Context& ctx);
Next keepPageRestart(Context& ctx);
Next keySetup(Context& ctx);
Next reloadSettings(Context& ctx);
Next openCatalog(Context& ctx);

// The settings file's start-up values into the run state and the colours
// into the context's kit (the settings file stays open), and the header
// file's values (the header file stays open).
void readStartupSettings(Context& ctx);
void loadHeaderValues(Context& ctx);

}  // namespace shell
