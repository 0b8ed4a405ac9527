#include "stamps_wiring.h"

namespace stamps {

CatalogueParts::CatalogueParts(shell::Context&) {}

}  // namespace stamps
