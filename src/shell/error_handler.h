// The error handler: one message per error number and a fixed resume point.
//
//   5        several pages -> one page, resume at key set-up (nothing shown);
//            already one page -> general path
//   61       disk-full text over rows 1-6, key, restartCatalog
//   25       printer fault screen, key, restartCatalog
//   27       out of paper: resumed where the line was printed (outOfPaper)
//   70 72 52 message at row 8, start-over prompt
//   71       disk-not-ready screen: F1 file-name screen, Esc exitProgram
//   64 75 76 "does not exist" message, key: Esc ends, else file-name screen
//   53       stores "STAMPS.DAT" as the catalogue name, keep-page restart;
//            after 12 corrections in a row the start-over prompt instead
//   others   start-over prompt: Esc ends, else restartCatalog
//
// A failure of the handler's own steps (say, writing the corrected name to a
// full disk) does not enter the handler again: that step is skipped and the
// handler goes on to its resume point.
#pragma once

#include "shell/context.h"

namespace shell {

Next handleError(Context& ctx, int number);

// The out-of-paper message and its key; the caller then redraws its form and
// goes on with the interrupted output.
void outOfPaper(const ScreenKit& kit);

}  // namespace shell
