/*
 * Passes seeks to the open indexes, keeps their result code in the run state and screens the
 * record numbers that come back.
 */
#include "search/index_access.h"

#include <cmath>

namespace search {

IndexEntry seekIndex(shell::Context& ctx, catalog::IndexKind k, std::int16_t op,
                     std::string_view key) {
  IndexEntry e;
  if (!ctx.indexes) {
    e.key = key;
    e.code = ndx::code::NotOpen;
  } else {
    e = op == ndx::op::Find ? ctx.indexes->find(k, key) : ctx.indexes->step(k, op);
  }
  ctx.state.indexStatus = e.code;
  return e;
}

bool namesEntry(double record, double last) {
  // NaN fails the first comparison; 0, 2.5 and last + 1 are refused too.
  return record >= 1 && record <= last && record == std::trunc(record);
}

}  // namespace search
