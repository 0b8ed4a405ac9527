/*
 * Reads and stores the captions in the header file of the catalogue in use. Both run inside
 * runGuarded, with the result it is given to report through.
 */
#include "utility/work/caption_work.h"

#include "catalog/header_file.h"
#include "utility/work/work_steps.h"

namespace utility {

WorkResult readCaptions(platform::FileSystem& fs, catalog::FieldLabels& out) {
  WorkResult result;
  runGuarded(result, "", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    requireCatalogue(fs, c);
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    // Reached only when the files were opened; after a failure `out` keeps what the caller had in
    // it.
    out = files.values.labels;
  });
  return result;
}

WorkResult storeCaptions(platform::FileSystem& fs, const catalog::FieldLabels& labels) {
  WorkResult result;
  runGuarded(result, "", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    // The lock comes before the header file is opened, so a refused call changes no caption.
    // `holder` is declared before `header` and so outlives it.
    if (!takeWriteLock(fs, holder, c, result)) return;
    platform::RecordFile header;
    header.open(fs, c.files.headerFile, catalog::header::RecordLength);
    for (int i = 0; i < catalog::CaptionCount; ++i)
      catalog::storeCaption(header, static_cast<catalog::Caption>(i), labels.text[i]);
    result.message = "THE CAPTIONS ARE SAVED.";
  });
  return result;
}

}  // namespace utility
