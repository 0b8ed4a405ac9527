/*
 * Folds Keyboard's optional key into one signed integer and forwards tick waits, keeping no state.
 */
#include "console/keyboard_look.h"

namespace console {

int PeekKey(Keyboard& keyboard) {
  auto key = keyboard.peek();
  if (!key) return 0;
  return key->isExtended() ? -static_cast<int>(key->scan) : key->ch;
}

void WaitTicks(Keyboard& keyboard, int count) { keyboard.waitTicks(count); }

}  // namespace console
