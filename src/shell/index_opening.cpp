#include "shell/index_opening.h"

#include "indexes/catalogue_indexes.h"
#include "shell/conventions.h"

namespace shell {
namespace {

void cantUseIndexes(Context& ctx) {
  auto& scr = ctx.screen;
  scr.cls();
  scr.locate(22, 1);
  scr.printLine("CAN'T USE and/or FIND THE INDEXES");
  scr.printLine();
  scr.printLine("GO TO THE UTILITIES AND EITHER TURN ON");
  scr.printLine();
  scr.printLine("THE INDEX FEATURE OR REBUILD YOUR INDEXES.");
  scr.printLine();
  scr.printLine();
  waitPrompt(ctx, PushAnyKeyToContinue);
}

}  // namespace

void closeIndexes(Context& ctx) noexcept {
  // Every open index is closed, whatever the switch says now: only closing
  // brings an index file's header up to date.
  if (ctx.indexes) ctx.indexes->close();
}

void openIndexes(Context& ctx) {
  closeIndexes(ctx);
  if (!ctx.state.indexOn || !ctx.indexes) return;
  const indexes::IndexResult opened = ctx.indexes->open(ctx.catalog.fileSet().indexFiles);
  ctx.state.indexStatus = opened.code;
  if (opened.ok()) return;
  if (opened.code == ndx::code::FileNotFound) {
    ctx.screen.printAt(25, 1, " THE INDEX IS OFF... ");
    ctx.state.indexOn = false;
  } else {
    cantUseIndexes(ctx);
  }
}

}  // namespace shell
