// A long session on the information entry screen: 100,000 saves in one run
// on a small thread stack. Screens return where to go next instead of calling
// each other, so the stack stays where one save leaves it; a recursive save
// would overflow this stack long before the end.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

constexpr int Saves = 100000;
constexpr std::size_t StackSize = 512 * 1024;

struct Session {
  CatalogueProgram* program;
  std::string keys;
  bool ended = false;
  // Lowest stack address seen at a write of the main file: during the first
  // two saves (the first entry is written once, the second links the first
  // to it too), and over the whole session.
  std::uintptr_t deepestFirstSave = UINTPTR_MAX;
  std::uintptr_t deepest = UINTPTR_MAX;
  int mainWrites = 0;
};

void* runSession(void* arg) {
  auto* s = static_cast<Session*>(arg);
  s->program->faultHook = [s](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Write && op.dosName == "STAMPS.DAT") {
      volatile char marker = 0;
      auto here = reinterpret_cast<std::uintptr_t>(&marker);
      s->deepest = std::min(s->deepest, here);
      if (s->mainWrites < 3) s->deepestFirstSave = std::min(s->deepestFirstSave, here);
      ++s->mainWrites;
    }
    return 0;
  };
  s->ended = s->program->run(s->keys);
  return nullptr;
}

TEST(EntryLongSession, AHundredThousandSavesOnASmallStack) {
  CatalogueProgram p;
  Session session{&p, "1"};
  session.keys.reserve(static_cast<std::size_t>(Saves) * 4 + 16);
  for (int i = 0; i < Saves; ++i) session.keys += "<F5>";
  session.keys += "<F10><Esc>";

  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, StackSize), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, runSession, &session), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attr);

  EXPECT_TRUE(session.ended);  // Esc at the menu after the restart ends the program
  EXPECT_EQ(session.mainWrites, 2 * Saves - 1);  // the new entry, then the one before it
  EXPECT_EQ(session.deepest, session.deepestFirstSave);

  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), Saves);
  EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), Saves);
  EXPECT_EQ(p.fileBytes("STAMPS.DAT").size(), static_cast<std::size_t>(Saves) * 136);
  catalog::MainRecord last{storedMain(p, Saves)};
  EXPECT_EQ(last.status(), 2);
  EXPECT_EQ(last.previousEntry(), Saves - 1);
  EXPECT_EQ(last.nextEntry(), Saves);
  EXPECT_EQ(catalog::MainRecord{storedMain(p, Saves - 1)}.nextEntry(), Saves);
}

}  // namespace
