/*
 * Prints one report line, looping until the printer takes it; only out-of-paper is handled here,
 * and the form is marked as not drawn before the redraw.
 */
#include "shell/report_printer.h"

#include "base/dos_error.h"
#include "shell/error_handler.h"

namespace shell {

void printReportLine(Context& ctx, std::string_view line) {
  while (true) {
    try {
      ctx.printer.printLine(line);
      return;
    } catch (const base::DosError& e) {
      if (e.number != base::err::OutOfPaper) throw;
      ctx.keyboard.discardOne();
      ctx.keyboard.discardOne();
      outOfPaper(ctx);
      ctx.state.formDrawn = false;
      if (ctx.functions.redrawFirstPage) ctx.functions.redrawFirstPage(ctx);
    }
  }
}

}  // namespace shell
