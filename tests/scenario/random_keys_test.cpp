// A long run of random keystrokes through every screen never crashes, never
// hangs and leaves files the program can start from again.
#include <gtest/gtest.h>

#include <random>

#include "support/catalogue_program.h"

namespace {

using testing_support::CatalogueProgram;

std::string randomScript(std::mt19937& rng, int keys) {
  static const char* named[] = {"<Enter>", "<Enter>", "<F1>",  "<F2>",  "<F3>",   "<F4>",
                                "<F5>",    "<F6>",   "<F7>",  "<F8>",  "<F9>",   "<F10>",
                                "<Up>",    "<Down>", "<Left>", "<Right>", "<PgUp>", "<PgDn>",
                                "<Ins>",   "<Del>",  "<Tab>", "<BS>",  "<CtrlPgDn>", "<Home>"};
  static const std::string plain = "0123456789ABCXYZabc .:-";
  std::string script;
  std::uniform_int_distribution<int> pick(0, 99);
  for (int i = 0; i < keys; ++i) {
    int r = pick(rng);
    if (r < 45) {
      script += named[static_cast<std::size_t>(r) % std::size(named)];
    } else if (r < 55) {
      script += static_cast<char>('1' + r % 6);  // menu items
    } else {
      script += plain[static_cast<std::size_t>(r) % plain.size()];
    }
  }
  return script;
}

TEST(RandomKeys, ALongSessionNeverCrashes) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    CatalogueProgram p;
    // Each run ends when the program ends (Esc at the menu) or the keys run out.
    int typed = 0;
    for (int run = 0; run < 40; ++run) {
      EXPECT_NO_THROW(p.run(randomScript(rng, 400)));
      typed += p.keysTyped();
    }
    EXPECT_GT(typed, 4000);
    EXPECT_FALSE(p.run(""));  // it still starts and shows its menu
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  }
}

}  // namespace
