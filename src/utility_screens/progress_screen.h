// The screen of long work: what is being done, the entry (or key) reached
// and a bar, with Esc to stop.
//
//   row 1    work screen title
//   row 8    the phase ("READING THE ENTRIES", ...), from column 10
//   row 10   "ENTRY 12,345 OF 1,000,000" (or the index and key reached)
//   row 12   a bar of 60 cells from column 10: code 219 done, 176 to do
//   row 25   " Esc - STOP " in reverse
//
// The callback looks only at keys already typed (it never waits), so the
// work runs at full speed; Esc (and so F10) asks the work to stop, except
// in a step that is not stoppable (the key then stops the step after it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/screen_kit.h"
#include "utility/parts/progress.h"

namespace utility_screens {

// Clears the screen, draws the title, and returns the callback for the work,
// which draws with `kit`: the kit must outlive the work.
utility::Progress progressScreen(const shell::ScreenKit& kit, std::string_view title);

// The bar for `done` of `total` in `width` cells.
std::string progressBar(std::uint64_t done, std::uint64_t total, int width);

}  // namespace utility_screens
