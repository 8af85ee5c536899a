#include "catalogue/GlobalVars.h"

namespace pexon {

GlobalVars gVar;
HwParam hwParam;

}  // namespace pexon
