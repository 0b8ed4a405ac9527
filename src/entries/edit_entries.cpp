/*
 * Runs the edit screen as two nested loops: a prompt yields an entry number, then a form loop
 * works on that entry until a key or a failed showEntry ends it. openEditScreen joins the two and
 * turns the way the form ended into the shell entry to continue at, or back into the prompt.
 * Browsing and the delete toggle stay inside the form loop and take the current number from
 * ctx.state.nextEntryNumber, which editEntry sets before anything is drawn.
 */
#include "entries/edit_entries.h"

#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "catalog/record_access.h"
#include "entries/entry_form.h"
#include "entries/field_editor.h"
#include "entries/form_pages.h"
#include "entries/save_entry.h"
#include "shell/conventions.h"

namespace entries {
namespace {

using shell::Context;
using shell::Next;
using shell::PageMode;
namespace keys = console::keys;

// The entry number asked for, or the shell entry to continue at (Esc).
struct PromptResult {
  // Empty after Esc; next is read only in that case.
  std::optional<float> entry;
  Next next = Next::restartProgram;
};

PromptResult askEntryNumber(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  auto& scr = ctx.screen;
  while (true) {
    scr.cls();
    // cls() has just wiped the form, so neither page may still count as drawn.
    s.formDrawn = false;
    s.secondPageDrawn = false;
    form.formTitle = " EDIT / CHANGE SCREEN ";
    NumberReply reply;
    shell::legend(ctx, 25, 63, " F10 - MAIN MENU ");
    scr.printAt(6, 1, "ENTER ENTRY NUMBER TO EDIT: ");
    while (true) {
      console::Key k = ctx.keyboard.wait();
      if (k.is(keys::Enter)) break;
      if (k.is(keys::Esc)) return PromptResult{std::nullopt, Next::restartProgram};
      if (k.is(keys::Backspace) || k.isExtended(keys::Left)) {
        reply.back();
        scr.blank(6, 29, 7);
        scr.printAt(6, 29, reply.text());
        continue;
      }
      if (k.isExtended()) continue;
      if (!reply.type(static_cast<char>(k.ch))) {
        scr.printChar(shell::glyph::Bell);
        continue;
      }
      // The echo is the value this one key reads as, while reply keeps the character itself; the
      // whole reply is read again after Enter.
      double digit = base::readNumber(std::string(1, static_cast<char>(k.ch)));
      scr.printChar(static_cast<std::uint8_t>('0' + static_cast<int>(digit)));
    }
    float v = static_cast<float>(base::readNumber(reply.text()));
    scr.printAt(6, 29, base::formatUsing(v, 9, 0, false));
    if (v > s.entryCount) {
      scr.locate(8, 1);
      scr.printLine("This number enter is greater than the");
      scr.printLine();
      scr.printLine("number of entries so far (" + base::formatUsing(s.entryCount, 9, 0, false) +
                    ").");
      scr.printLine();
      shell::waitPrompt(ctx, shell::PushAnyKeyToStartOver);
      continue;
    }
    // With 10 entries, 10.5 is refused above, 0.5 asks again here without a message, and 2.7 goes
    // on as 2.
    if (v < 1) continue;
    // A fractional entry number that passed the checks is cut to its whole part.
    return PromptResult{std::trunc(v), Next::restartProgram};
  }
}

// Called only after showEntry has succeeded, to finish the display for the number then in
// nextEntryNumber.
void showAgain(Context& ctx) {
  ctx.keyboard.discardOne();
  if (ctx.state.pageMode == PageMode::SeveralPages) ctx.screen.setPages(1, 1);
  shell::normalColors(ctx);
  writeEntryNumberLine(ctx, ctx.state.nextEntryNumber);
}

// F1 and F2: the entry before or after, within 1 and the entry count.
bool browse(Context& ctx, FormState& form, int step) {
  auto& s = ctx.state;
  s.formDrawn = false;
  s.secondPageDrawn = false;
  float n = s.nextEntryNumber + static_cast<float>(step);
  // Only the end being moved towards is checked: F1 on entry 1 gives 0, which becomes 1, so the
  // same entry is shown again.
  if (step < 0 && n < 1) n = 1;
  if (step > 0 && n > s.entryCount) n = s.entryCount;
  if (!showEntry(ctx, form, n)) return false;
  showAgain(ctx);
  return true;
}

// F4: a saved entry becomes deleted, a deleted one empty; nothing else changes.
bool toggleDeleted(Context& ctx, FormState& form) {
  using catalog::Status;
  // isDeleted alone decides: any status it turns down becomes Deleted. The record is written
  // before showEntry runs, so the new status is stored by the time the entry is shown again.
  std::int16_t status = form.current.status();
  form.current.setStatus(
      static_cast<std::int16_t>(catalog::isDeleted(status) ? Status::Empty : Status::Deleted));
  catalog::writeMainRecord(ctx.catalog.main(), ctx.state.nextEntryNumber, form.current);
  if (!showEntry(ctx, form, ctx.state.nextEntryNumber)) return false;
  showAgain(ctx);
  return true;
}

// Menu follows a saveEntry that returned false, Restart a showEntry that did.
enum class FormEnd { NextNumber, Leave, Menu, Restart };

FormEnd editEntry(Context& ctx, FormState& form, float v) {
  auto& s = ctx.state;
  s.nextEntryNumber = v;
  s.functionMode = shell::FunctionMode::Edit;
  shell::normalColors(ctx);
  drawFirstPage(ctx, form);
  if (!showEntry(ctx, form, v)) return FormEnd::Restart;
  if (s.pageMode == PageMode::SeveralPages) ctx.screen.setPages(1, 1);
  writeEntryNumberLine(ctx, v);
  s.currentPage = 1;
  while (true) {
    // currentPage is read afresh on each pass, so a page change made while handling a key takes
    // effect here.
    EditorExit exit = editPage(ctx, form, s.currentPage);
    if (exit.kind == EditorExit::Leave) return FormEnd::Leave;
    if (exit.kind == EditorExit::PageKey) {
      pageKey(ctx, form, exit.key);
      continue;
    }
    bool shown = true;
    switch (exit.key.ch) {
      case keys::F1:
        shown = browse(ctx, form, -1);
        break;
      case keys::F2:
        shown = browse(ctx, form, +1);
        break;
      case keys::F4:
        shown = toggleDeleted(ctx, form);
        break;
      case keys::F5:
        return saveEntry(ctx, form) ? FormEnd::NextNumber : FormEnd::Menu;
      case keys::F9:
        return FormEnd::NextNumber;
      // Other keys leave shown true, and editing of the page resumes.
      default:
        break;
    }
    if (!shown) return FormEnd::Restart;
  }
}

}  // namespace

bool NumberReply::type(char c) {
  if (text_.size() >= MaxLength) return false;
  // The whole text is kept before each character, so back() restores it one step at a time; a
  // refused character adds no step.
  earlier_.push_back(text_);
  text_ += c;
  return true;
}

void NumberReply::back() {
  if (earlier_.empty()) return;
  text_ = earlier_.back();
  earlier_.pop_back();
}

Next openEditScreen(Context& ctx, FormState& form) {
  while (true) {
    PromptResult chosen = askEntryNumber(ctx, form);
    if (!chosen.entry) return chosen.next;
    switch (editEntry(ctx, form, *chosen.entry)) {
      case FormEnd::NextNumber:
        continue;
      case FormEnd::Leave:
        return Next::reloadSettings;
      case FormEnd::Menu:
        return Next::showMainMenu;
      case FormEnd::Restart:
        return Next::restartProgram;
    }
  }
}

}  // namespace entries
