/*
 * Tries for the shared lock until it is held or Esc is pressed, and marks the catalogue in use
 * only once it is held.
 */
#include "shell/catalogue_lock.h"

#include "console/key.h"

namespace shell {
namespace {

// About a quarter of a second between tries.
constexpr int TicksBetweenTries = 4;

}  // namespace

CatalogueLock takeCatalogueLock(Context& ctx) {
  using Mode = platform::FileLock::Mode;
  CatalogueLock taken = CatalogueLock::Taken;
  if (!ctx.catalog.lock(Mode::Shared, false)) {
    ctx.screen.printAt(25, 1, UtilitiesWorkingLine);
    do {
      ctx.keyboard.waitTicks(TicksBetweenTries);
      // Empties the key queue on each round, so an Esc typed behind other keys is still found;
      // those other keys are dropped.
      while (const std::optional<console::Key> key = ctx.keyboard.poll())
        if (key->is(console::keys::Esc)) return CatalogueLock::Left;
    } while (!ctx.catalog.lock(Mode::Shared, false));
    taken = CatalogueLock::TakenAtLast;
  }
  ctx.catalog.markInUse();
  return taken;
}

}  // namespace shell
