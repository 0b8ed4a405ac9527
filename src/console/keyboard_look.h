// Looking at the keyboard without taking a key, and waiting for clock ticks,
// in the terms of the window editor.
#pragma once

#include "console/keyboard.h"

namespace console {

// 0 when no key is waiting; the character code when the waiting key has one;
// otherwise the negated scan code of the extended key. The key stays waiting.
int PeekKey(Keyboard& keyboard);

// Waits until the clock (18.2 ticks a second) has ticked `count` times, the
// first tick possibly at once; the screen is shown first. A count of 0 or
// less returns at once.
void WaitTicks(Keyboard& keyboard, int count);

}  // namespace console
