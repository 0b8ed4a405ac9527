/*
 * Moves between the form's two pages and the memo. pageKey tests for the memo first and then acts
 * by currentPage, which the two page-changing functions set and the return from the memo uses to
 * choose the page to redraw.
 */
#include "entries/form_pages.h"

#include "catalog/levels.h"
#include "entries/entry_form.h"
#include "shell/conventions.h"

namespace entries {
namespace {

namespace keys = console::keys;
using shell::Context;
using shell::PageMode;

void memo(Context& ctx, FormState& form) {
  // With no memo command installed, the key does nothing and the page stays as it is.
  if (!form.memoCommand) return;
  form.memoCommand(ctx, form);
  returnFromMemo(ctx, form);
}

}  // namespace

void openSecondPage(Context& ctx, FormState& form) {
  ctx.state.currentPage = 2;
  drawSecondPage(ctx, form);
  printSecondPageCells(ctx, form);
}

void backToFirstPage(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  form.cursorRow = 4;
  form.cursorColumn = 12;
  s.currentPage = 1;
  // A single screen has been overwritten by the second page and needs drawing and cells again;
  // with several, page 1 still holds both.
  if (s.pageMode == PageMode::OnePage)
    drawFirstPage(ctx, form);
  else
    ctx.screen.setPages(1, 1);
  shell::normalColors(ctx);
  ctx.screen.blank(20, 48, 30);
  if (s.pageMode == PageMode::OnePage) printFirstPageCells(ctx, form);
}

void returnFromMemo(Context& ctx, FormState& form) {
  auto& s = ctx.state;
  shell::normalColors(ctx);
  ctx.screen.cls();
  if (s.currentPage == 2) {
    // The screen was just cleared, but with several pages drawSecondPage would trust the flag and
    // draw nothing.
    s.secondPageDrawn = false;
    drawSecondPage(ctx, form);
    printSecondPageCells(ctx, form);
  } else {
    s.formDrawn = false;
    drawFirstPage(ctx, form);
    printFirstPageCells(ctx, form);
  }
}

bool opensMemo(const Context& ctx, console::Key key) {
  if (ctx.state.currentPage == 1) return key.isExtended(keys::CtrlPgDn);
  return (key.isExtended(keys::PgDn) || key.isExtended(keys::CtrlPgDn)) &&
         catalog::memoFromSecondPage(ctx.state.levelCode);
}

void pageKey(Context& ctx, FormState& form, console::Key key) {
  if (opensMemo(ctx, key)) {
    memo(ctx, form);
    return;
  }
  if (ctx.state.currentPage == 1) {
    if (key.isExtended(keys::PgDn) && catalog::hasSecondPage(ctx.state.levelCode))
      openSecondPage(ctx, form);
    return;
  }
  if (key.isExtended(keys::PgUp)) backToFirstPage(ctx, form);
}

}  // namespace entries
