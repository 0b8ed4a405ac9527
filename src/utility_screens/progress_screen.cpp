/*
 * Draws the fixed parts of the screen for long work once, then hands back a callback that redraws
 * three rows for each step reported to it. The callback's answer steers the work: true to go on,
 * false to stop. The count text and the bar are worked out afresh from the step, so nothing is
 * kept between calls but the reference to the kit.
 */
#include "utility_screens/progress_screen.h"

#include "base/ascii_text.h"
#include "base/numbers.h"
#include "shell/conventions.h"
#include "utility/check/index_check.h"
#include "utility_screens/work_screens.h"

namespace utility_screens {
namespace {

constexpr char Done = static_cast<char>(219);
constexpr char ToDo = static_cast<char>(176);

// A total of 0 stands for an unknown one: the " OF ..." part is then left out.
std::string countText(const utility::ProgressStep& step) {
  using utility::Phase;
  const std::string of =
      step.total > 0
          ? " OF " + base::trimBlanks(base::formatEntryNumber(static_cast<double>(step.total)))
          : std::string();
  const std::string done =
      base::trimBlanks(base::formatEntryNumber(static_cast<double>(step.done)));
  switch (step.phase) {
    case Phase::ReadingEntries:
    case Phase::Mending:
      return "ENTRY " + base::trimBlanks(base::formatEntryNumber(step.entry)) + of;
    case Phase::WritingEntries:
      return "ENTRY " + base::trimBlanks(base::formatEntryNumber(step.entry)) + " (" + done + of +
             ")";
    case Phase::CheckingFile:
      return "LINE " + base::trimBlanks(base::formatEntryNumber(step.entry));
    case Phase::BuildingIndex:
    case Phase::CheckingIndex:
      return utility::indexTitle(static_cast<catalog::IndexKind>(step.index)) + " INDEX, KEY " +
             done + of;
    case Phase::Backup:
    case Phase::Restoring:
      break;
  }
  // Backup and Restoring leave the switch for this line. The division drops the remainder, so 5000
  // of 10000 reads "4 KB OF 9 KB".
  return base::trimBlanks(base::formatEntryNumber(static_cast<double>(step.done / 1024))) + " KB" +
         (step.total > 0 ? " OF " +
                               base::trimBlanks(base::formatEntryNumber(
                                   static_cast<double>(step.total / 1024))) +
                               " KB"
                         : std::string());
}

}  // namespace

std::string progressBar(std::uint64_t done, std::uint64_t total, int width) {
  // Capping `done` at `total` keeps `filled` within `width`; without it `width - filled` would
  // wrap round to a huge length. Rounding down means 999 of 1000 in 60 cells fills 59, so the bar
  // is full only when the work is. A total of 0 gives an empty bar and avoids dividing by zero.
  std::uint64_t filled = total == 0 ? 0 : std::min<std::uint64_t>(done, total) * width / total;
  return std::string(filled, Done) + std::string(width - filled, ToDo);
}

utility::Progress progressScreen(const shell::ScreenKit& kit, std::string_view title) {
  shell::normalColors(kit);
  kit.screen.cls();
  shell::workScreenTitle(kit, title);
  shell::legend(kit, 25, 1, " Esc - STOP ");
  return [&kit](const utility::ProgressStep& step) {
    auto& scr = kit.screen;
    scr.printAt(8, WorkColumn, shell::fitted(std::string(utility::phaseText(step.phase)), WorkWidth));
    scr.printAt(10, WorkColumn, shell::fitted(countText(step), WorkWidth));
    scr.printAt(12, WorkColumn, progressBar(step.done, step.total, WorkWidth));
    scr.locate(25, 13);
    // Work that cannot be stopped halfway: a key waits for the step after it.
    if (!step.stoppable) return true;
    // Other keys typed meanwhile are taken and dropped on the way to an Esc.
    while (auto key = kit.keyboard.poll()) {
      if (key->is(console::keys::Esc)) {
        scr.printAt(14, WorkColumn, "STOPPING...");
        return false;
      }
    }
    return true;
  };
}

}  // namespace utility_screens
