// The shell loop: runs the program from its start to its end, dispatching the
// shell entry each screen returns and sending every DosError to the error
// handler, which names the entry to resume at.
#pragma once

#include "shell/context.h"

namespace shell {

// Runs until the program ends (exitProgram, or the end chosen at an error
// prompt). Exceptions other than DosError (a script that ran out in tests, a
// terminal hang-up) pass through to the caller.
void runProgram(Context& ctx);

// The closing screen: page 0, "... Finished" at row 1, indexes and files
// closed. Failures from here on are ignored.
void exitProgram(Context& ctx);

// The end without the closing screen: indexes and files closed, failures ignored.
void endProgram(Context& ctx) noexcept;

}  // namespace shell
