#include "search/search_steps.h"

#include <variant>

#include "catalog/levels.h"
#include "catalog/record_access.h"
#include "entries/entry_form.h"
#include "entries/field_editor.h"
#include "entries/form_pages.h"
#include "entries/save_entry.h"
#include "search/report_lines.h"
#include "search/report_output.h"
#include "shell/conventions.h"

namespace search {
namespace {

using shell::Context;
using shell::Next;
namespace keys = console::keys;

bool testEntry(Context& ctx, SearchRun& run, float n) {
  if (!run.matcher.matchesMain(run.candidate)) return false;
  // Without second-page criteria its record cannot fail: it is not read.
  if (!catalog::hasSecondPage(ctx.state.levelCode) || !run.matcher.testsSecondPage()) return true;
  return run.matcher.matchesSecondPage(catalog::viewSecondPageRecord(ctx.catalog.secondPage(), n));
}

void pause(const shell::ScreenKit& kit, SearchRun& run) {
  static constexpr std::string_view Prompt = shell::PushAnyKey;
  flushReport(run);
  kit.screen.printAt(25, 25, Prompt);
  (void)kit.keyboard.wait();
  kit.screen.blank(25, 25, static_cast<int>(Prompt.size()));
}

// A found entry on the monitor: on the form's first page, with its number.
std::optional<RunEnd> showOnMonitor(Context& ctx, entries::FormState& form, SearchRun& run, float n,
                                    Display how) {
  entries::drawFirstPage(ctx, form);
  if (!displayEntry(ctx, form, run, n, how)) return RunEnd::shellEntry(Next::restartProgram);
  entries::writeEntryNumberLine(ctx, n);
  return std::nullopt;
}

// foundEntry for entry n, put on the form as `how` says. Sets `waitForUser`
// when the entry is shown on the monitor and the user's keys decide how the
// run goes on.
std::optional<RunEnd> foundEntry(Context& ctx, entries::FormState& form, SearchRun& run, float n,
                                 Display how, bool& waitForUser) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  if (s.pageMode == shell::PageMode::SeveralPages) scr.setPages(1, 1);
  s.currentPage = 1;
  s.nextEntryNumber = n;
  // Without any criterion a search ends at the first saved entry, showing nothing.
  if (run.kind == RunKind::Normal && !run.criteria.anyGiven()) {
    drawFoundEntryFrame(ctx);
    return RunEnd::openScreen();
  }
  if (run.device == OutputDevice::Monitor) {
    drawFoundEntryFrame(ctx);
    waitForUser = true;
    return showOnMonitor(ctx, form, run, n, how);
  }
  // The frame is drawn with the entry, when the screen can show it.
  if (auto end = outputEntry(ctx, form, run, n, how, Frame::FoundEntry)) return end;
  scr.showCursor(false);
  run.display->writeEntryLineAgain();
  return std::nullopt;
}

// The user's keys on a found entry: the direction to go on in, or the end.
std::variant<Direction, RunEnd> awaitUser(Context& ctx, entries::FormState& form, SearchRun& run,
                                          float n) {
  auto& s = ctx.state;
  while (true) {
    entries::EditorExit exit = entries::editPage(ctx, form, s.currentPage);
    if (exit.kind == entries::EditorExit::Leave) return RunEnd::shellEntry(Next::reloadSettings);
    if (exit.kind == entries::EditorExit::PageKey) {
      entries::pageKey(ctx, form, exit.key);
      continue;
    }
    switch (exit.key.ch) {
      case keys::F1:
        showSearching(ctx);
        return Direction::Forward;
      case keys::F2:
        showSearching(ctx);
        return Direction::Backward;
      case keys::F9:
        if (s.currentPage == 2) return endOfListing(ctx);
        return RunEnd::clearScreen();
      case keys::F5:
        if (!entries::saveEntry(ctx, form)) return RunEnd::shellEntry(Next::showMainMenu);
        run.walk->afterSave(ctx, run);
        if (auto end = showOnMonitor(ctx, form, run, n, Display::ReadEntry)) return *end;
        break;
      default:
        break;
    }
  }
}

}  // namespace

void drawFoundEntryFrame(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  shell::normalColors(kit);
  scr.blank(21, 1, 40);
  scr.blank(25, 1, 66);
  scr.blank(16, 48, 30);
  shell::legend(kit, 25, 1, " F1 - SEARCH AGAIN ");
  shell::legend(kit, 25, 49, " F9 - END SEARCH ");
  shell::legend(kit, 25, 27, " F5 - SAVE CHANGES ");
  scr.showCursor(true);
  scr.blank(16, 48, 30);
}

RunEnd endOfListing(Context& ctx) {
  auto& scr = ctx.screen;
  scr.blank(16, 48, 30);
  scr.printAt(16, 48, "END OF LISTING");
  scr.printAt(17, 48, shell::PushAnyKeyToContinue);
  ctx.state.totalValue = 0;
  (void)ctx.keyboard.wait();
  return RunEnd::clearScreen();
}

Check checkCandidate(Context& ctx, SearchRun& run, float n, RunEnd& stop) {
  // A view of a main record always holds all of its bytes.
  const auto status =
      static_cast<std::int16_t>(base::getU16(run.candidate.data() + catalog::mainfield::status));
  if (run.kind == RunKind::Deleted)
    return catalog::isDeleted(status) ? Check::Match : Check::NoMatch;
  if (status != static_cast<std::int16_t>(catalog::Status::Saved)) return Check::NoMatch;
  while (auto key = ctx.keyboard.poll()) {
    if (key->is(keys::F9)) {
      stop = RunEnd::openScreen();
      return Check::Stop;
    }
    if (key->is(keys::Esc)) {
      stop = RunEnd::shellEntry(Next::restartProgram);
      return Check::Stop;
    }
    if (!key->is(keys::F8)) break;
    pause(ctx, run);  // then the same entry again, with the next waiting key
  }
  return testEntry(ctx, run, n) ? Check::Match : Check::NoMatch;
}

void showSearching(const shell::ScreenKit& kit) {
  auto& scr = kit.screen;
  shell::normalColors(kit);
  scr.blank(16, 48, 30);
  scr.blank(17, 48, 30);
  scr.showCursor(false);
  scr.printAt(16, 48, "SEARCHING...        ");
}

RunEnd runWalk(Context& ctx, entries::FormState& form, SearchRun& run) {
  Direction direction = Direction::Forward;
  // The "not found" display is the same for every candidate of a stretch
  // that fails, and nothing writes there while the walk hands out candidates,
  // so it is written once per stretch: the screen shows the same, and a scan
  // costs little more than reading its records.
  bool searchingShown = false;
  while (true) {
    const WalkStep step = run.walk->next(ctx, run, direction);
    direction = Direction::Forward;
    if (run.nextWalk) run.walk = std::move(run.nextWalk);
    switch (step.kind) {
      case WalkStep::End:
        return endSearch(ctx, run);
      case WalkStep::Leave:
        return step.end;
      case WalkStep::Again:
        searchingShown = false;
        continue;
      case WalkStep::Candidate: {
        RunEnd stop;
        const Check check = checkCandidate(ctx, run, step.entry, stop);
        if (check == Check::Stop) return stop;
        if (check == Check::NoMatch) {
          if (!searchingShown) showSearching(ctx);
          searchingShown = true;
          continue;
        }
        break;
      }
      case WalkStep::Output:
        break;
    }
    searchingShown = false;
    // A checked candidate's record is in hand; an index listing's is not.
    const Display how = step.kind == WalkStep::Candidate ? Display::Candidate : Display::ReadEntry;
    bool waitForUser = false;
    if (auto end = foundEntry(ctx, form, run, step.entry, how, waitForUser)) return *end;
    if (!waitForUser) continue;
    auto next = awaitUser(ctx, form, run, step.entry);
    if (const RunEnd* end = std::get_if<RunEnd>(&next)) return *end;
    direction = std::get<Direction>(next);
    searchingShown = true;
  }
}

RunEnd endSearch(Context& ctx, SearchRun& run) {
  auto& scr = ctx.screen;
  scr.blank(1, 68, 11);
  scr.blank(16, 48, 30);
  scr.showCursor(true);
  scr.printAt(18, 48, "NO OTHER MATCHES FOUND");
  scr.blank(22, 48, 30);
  scr.blank(21, 48, 30);
  scr.printAt(19, 48, totalLine(ctx.state.totalValue));
  scr.blank(20, 48, 30);
  scr.printAt(20, 48, shell::PushAnyKey);
  outputTotal(ctx, run);
  finishOutput(ctx, run);
  ctx.state.totalValue = 0;
  (void)ctx.keyboard.wait();
  return RunEnd::clearScreen();
}

}  // namespace search
