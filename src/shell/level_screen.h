// The level screen (main menu item 6): shows the catalogue's operating level
// and stores the one chosen with F1 (Collector), F3 (Advanced) or F5
// (Description) in the header file.
#pragma once

#include "shell/context.h"

namespace shell {

// Ends in restartCatalog after a level was stored, in reloadSettings after
// any other key.
Next levelScreen(Context& ctx);

}  // namespace shell
