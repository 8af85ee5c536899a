// A few lines a person reads: which Vexa devices the catalogue describes.
#pragma once

#include <cstddef>
#include <string>

#include "catalogue/GlobalVars.h"

namespace pexon::cli {

std::string CatalogueSummary(const GlobalVars& vars, const HwParam& limits, size_t messageCount);

}  // namespace pexon::cli
