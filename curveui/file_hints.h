#pragma once
// What a file says of its run in the lines above its header: 汽油机/柴油机
// (gasoline/diesel) in its title or in a 机型/发动机 (engine) line gives the
// engine of rows without an engine column.

#include <optional>
#include <string>
#include <vector>

#include "calc/correction.h"

namespace curveui {

std::optional<calc::Engine> engineSaidBy(const std::vector<std::string>& preamble);

} // namespace curveui
