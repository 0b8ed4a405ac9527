#include "search/index_access.h"

#include <cmath>

#include "index/key_index.h"

namespace search {
IndexEntry seekIndex(shell::Context& ctx, catalog::IndexKind k, std::int16_t op,
                     std::string_view key) {
  IndexEntry e;
  e.key = key;
  const int handle = ctx.state.indexHandles[catalog::indexSlot(k)];
  e.code = ctx.keyIndex ? ctx.keyIndex->seek(handle, op, e.key, e.record) : ndx::code::NotOpen;
  ctx.state.indexStatus = e.code;
  return e;
}

bool namesEntry(double record, double last) {
  return record >= 1 && record <= last && record == std::trunc(record);
}

}  // namespace search
