#include "stamps_wiring.h"

#include "base/dos_error.h"
#include "entries/entry_functions.h"
#include "memo/memo_command.h"
#include "search/search_functions.h"

namespace stamps {
namespace {

// Index names follow the catalogue's DOS names: drive letters and case.
ndx::NameResolver dosNames(platform::FileSystem& fs) {
  return [&fs](const std::string& name) -> std::optional<std::filesystem::path> {
    try {
      return fs.resolve(name);
    } catch (const base::DosError&) {
      return std::nullopt;
    }
  };
}

}  // namespace

CatalogueParts::CatalogueParts(shell::Context& ctx) : keyIndex_(dosNames(ctx.catalog.fs())) {
  ctx.keyIndex = &keyIndex_;
  entries::installEntryFunctions(ctx, form_);
  memo::installMemoCommand(form_);
  search::installSearchFunctions(ctx, search_);
}

}  // namespace stamps
