// The file-name screen (main menu item 5), through which the user switches to
// another catalogue or starts a new one, and the digit message shown when the
// stored name cannot give index names.
#pragma once

#include <string_view>

#include "shell/context.h"

namespace shell {

// Why an entry typed on the file-name screen is refused; Accepted when it is not.
enum class NameCheck { Accepted, TooLong, BadCharacter };

// Length: at most 10 characters when the second is ":", else at most 8.
// Characters: a "." or a digit 1-9 anywhere refuses the entry.
NameCheck checkLength(std::string_view entry);
NameCheck checkCharacters(std::string_view entry);

// Ends in restartCatalog after a new name is saved, or in showMainMenu on Esc
// (and so on F10).
Next fileNameScreen(Context& ctx);

// The message for a stored name with a digit before its "."; waits for a key.
void digitMessage(Context& ctx);

}  // namespace shell
