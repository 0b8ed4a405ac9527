// readCaptions and storeCaptions: the ten renamable captions in the header
// file.
#pragma once

#include "catalog/field_labels.h"
#include "platform/file_system.h"
#include "utility/work/work.h"

namespace utility {

// The captions as the catalogue program shows them (defaults where none is
// stored), and storing all ten (each cut to its maximum length).
WorkResult readCaptions(platform::FileSystem& fs, catalog::FieldLabels& out);
WorkResult storeCaptions(platform::FileSystem& fs, const catalog::FieldLabels& labels);

}  // namespace utility
