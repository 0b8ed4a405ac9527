#include "search/report_display.h"

#include <algorithm>

#include "catalog/levels.h"
#include "catalog/record_access.h"
#include "entries/entry_form.h"
#include "search/search_steps.h"
#include "shell/conventions.h"

namespace search {
namespace {

using console::rowBit;

// The rows an entry's drawing writes on: the frame's, the first display
// step's, the first page's fields and row 20.
constexpr console::RowSet DrawnRows = rowBit(16) | rowBit(21) | rowBit(25) | rowBit(2) | rowBit(4) |
                                      rowBit(22) | rowBit(6) | rowBit(8) | rowBit(10) | rowBit(12) |
                                      rowBit(14) | rowBit(20);

// Where the first display step leaves the cursor: behind row 2's blanks.
constexpr int BegunRow = 2, BegunColumn = 79;
constexpr int LabelRow = 20, LabelColumn = 5;
constexpr int ClearedColumns = 20;  // of row 20 from the label's column, in a range listing

}  // namespace

ReportDisplay::ReportDisplay(shell::Context& ctx, entries::FormState& form, std::string_view label,
                             bool secondPageAtOnce)
    : ctx_(ctx), form_(form), label_(label), secondPageAtOnce_(secondPageAtOnce) {}

ReportDisplay::~ReportDisplay() { ctx_.screen.settle(); }

void ReportDisplay::writeEntryLine(float n) {
  entries::writeEntryNumberLine(ctx_, n);
  entryLineRow_ = ctx_.screen.row();
  entryLineEnd_ = ctx_.screen.column();
}

void ReportDisplay::writeEntryLineAgain() {
  if (ctx_.screen.putsOff())
    ctx_.screen.locate(entryLineRow_, entryLineEnd_);
  else
    entries::writeEntryNumberLine(ctx_, entry().number);  // the reference writes it
}

void ReportDisplay::begin(float n, base::ByteView main, bool framed) {
  auto& scr = ctx_.screen;
  // The place of the entry two back: the one before it went as far as the
  // run's entries go, so drawing that one draws over all this would.
  current_ ^= 1;
  Entry& e = entry();
  const std::size_t have = std::min(main.size(), e.main.size());
  std::fill(std::copy_n(main.begin(), have, e.main.begin()), e.main.end(), 0);
  e.number = n;
  e.framed = framed;
  e.secondRead = false;
  e.stage = e.drawn = Stage::None;
  e.foreground = scr.foreground();
  e.background = scr.background();
  reach(Stage::Begun);
  if (!scr.putsOff()) return;
  if (framed) scr.showCursor(true);
  shell::reverseColors(ctx_);
  scr.locate(BegunRow, BegunColumn);
}

void ReportDisplay::firstPageFilled() {
  reach(Stage::FirstPageFilled);
  if (secondPageAtOnce_ && hasSecondPage()) readSecondPage(entry());
}

void ReportDisplay::finish() {
  reach(Stage::Done);
  if (!ctx_.screen.putsOff()) return;
  shell::normalColors(ctx_);
  ctx_.screen.locate(LabelRow, LabelColumn + static_cast<int>(label_.size()));
}

void ReportDisplay::clearLabelRow() {
  auto& scr = ctx_.screen;
  Entry& e = entry();
  e.clearForeground = scr.foreground();
  e.clearBackground = scr.background();
  reach(Stage::Cleared);
  if (scr.putsOff()) scr.locate(LabelRow, LabelColumn + ClearedColumns);
}

void ReportDisplay::complete() {
  ctx_.screen.settle();
  if (!hasSecondPage()) return;
  const bool currentDone = entry().stage >= Stage::Done;
  Entry& done = currentDone ? entry() : previous();
  if (done.stage < Stage::Done || done.secondRead) return;
  readSecondPage(done);
  // Its fields as the routine's step puts them on the form: the texts too
  // while it is the entry on the form (a display begun after it and
  // abandoned left them without the second page's).
  catalog::ShownTexts texts;
  catalog::shownTexts(done.main, done.second, texts);
  form_.currentSecondPage.bytes.assign(done.second.begin(), done.second.end());
  entries::fillSecondPageCells(form_, texts);
  if (currentDone) form_.shown = std::move(texts);
}

bool ReportDisplay::hasSecondPage() const { return catalog::hasSecondPage(ctx_.state.levelCode); }

void ReportDisplay::readSecondPage(Entry& e) {
  ctx_.catalog.secondPage().read(catalog::recordNumberOf(e.number), e.second);
  e.secondRead = true;
}

void ReportDisplay::reach(Stage s) {
  entry().stage = s;
  ctx_.screen.defer(*this, DrawnRows);
}

void ReportDisplay::draw() {
  Entry& e = entry();
  Entry& before = previous();
  // The entry before still to be drawn is drawn first, unless this one,
  // drawn from its start at least as far, writes over all it would.
  const bool covered = e.drawn == Stage::None && e.stage >= before.stage;
  if (before.drawn < before.stage && !covered) drawEntry(before);
  before.drawn = before.stage;
  drawEntry(e);
}

void ReportDisplay::drawEntry(Entry& e) {
  auto& scr = ctx_.screen;
  const Stage from = e.drawn, to = e.stage;
  auto spans = [&](Stage s) { return from < s && s <= to; };
  e.drawn = to;
  if (spans(Stage::Begun)) {
    scr.color(e.foreground, e.background);
    form_.current.bytes.assign(e.main.begin(), e.main.end());
    if (e.framed) drawFoundEntryFrame(ctx_);
    entries::showEntryStart(ctx_, form_);
  }
  if (spans(Stage::FirstPageFilled)) entries::fillFirstPageFields(form_);
  if (spans(Stage::Done)) {
    // Without its record read (a line format's) the second page is put on
    // the form by complete().
    if (hasSecondPage() && e.secondRead) {
      form_.currentSecondPage.bytes.assign(e.second.begin(), e.second.end());
      entries::fillSecondPageFields(form_);
    }
    entries::showEntryCells(ctx_, form_);
    scr.printAt(LabelRow, LabelColumn, label_);
  }
  if (spans(Stage::Cleared)) {
    scr.color(e.clearForeground, e.clearBackground);
    scr.blank(LabelRow, LabelColumn, ClearedColumns);
  }
}

}  // namespace search
