// Colours: the three colour numbers the screens draw with, as the settings
// file gives them. The accent marks the ends of input fields.
//
// The rules that make them from the stored words (checkColours, the toggle)
// are the settings file's (settings_file.h); the defaults are light grey on
// black with a light grey accent.
#pragma once

namespace catalog {

struct Colours {
  int foreground = 7;
  int background = 0;
  int accent = 7;
};

}  // namespace catalog
