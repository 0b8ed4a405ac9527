// Printing a report line, with the printer's out-of-paper failure resumed in
// place: the message is shown, the user loads paper and presses a key, the
// entry form is drawn again and the same line is printed again. Every other
// printer failure goes on to the error handler.
#pragma once

#include <string_view>

#include "shell/context.h"

namespace shell {

void printReportLine(Context& ctx, std::string_view line);

}  // namespace shell
