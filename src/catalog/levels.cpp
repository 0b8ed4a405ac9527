/*
 * Turns a level word into display text by ranges.
 */
#include "catalog/levels.h"

namespace catalog {

std::string levelName(std::int16_t code) {
  if (code < 2) return "COLLECTOR";
  if (code <= 3) return "ADVANCED";
  if (code <= 5) return "DESCRIPTION";
  return "NOT SET";
}

std::string levelText(std::int16_t code) {
  // Tested before levelName is called, so "NOT SET" never appears in this text.
  if (code >= 6) return " THERE IS AN ERROR - SELECT AN OPERATING LEVEL";
  return " " + levelName(code);
}

}  // namespace catalog
