// Every write of a program run, records of the record files and blocks of
// the index files alike, counted in one sequence in the order they happen,
// with an action at each: the file layer's fault hook and the KeyIndex
// write hook of a CatalogueProgram, wired to one counter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/catalogue_program.h"

namespace testing_support {

struct CountedWrite {
  long long number = 0;     // 1 for the first write of the run
  bool indexBlock = false;  // a block of an index file, else a record
  std::string file;         // the record file as the program names it
  std::uint32_t block = 0;  // the index block
};

// Returns 0 to let the write go on, or the code to fail it with before it
// touches the file: a DOS error number for a record, a KeyIndex result code
// for an index block. It may also end the process there.
using WriteAction = std::function<int(const CountedWrite&)>;

// Installs the counter for the program's next run; counting starts at 1.
inline void countWrites(CatalogueProgram& p, WriteAction action) {
  auto count = std::make_shared<long long>(0);
  p.faultHook = [count, action](const platform::FileOp& op) {
    if (op.kind != platform::FileOp::Write) return 0;
    return action(CountedWrite{++*count, false, op.dosName, 0});
  };
  p.indexWriteFault = [count, action](std::uint32_t block) {
    return static_cast<std::int16_t>(action(CountedWrite{++*count, true, {}, block}));
  };
}

}  // namespace testing_support
