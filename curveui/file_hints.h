#pragma once
// What a file says of its run in the lines above its header: 汽油机/柴油机
// (gasoline/diesel) in its title or in a 机型/发动机 (engine) line gives the
// engine of rows without an engine column; a 排量 (displacement, Vh) line
// gives Vh ("排量: 6.5 L").

#include <optional>
#include <string>
#include <vector>

#include "calc/correction.h"

namespace curveui {

struct FileHints {
    std::optional<calc::Engine> engine;
    std::optional<std::string> displacement; // Vh in litres, as the file writes it

    bool operator==(const FileHints&) const = default;
};

FileHints hintsOf(const std::vector<std::string>& preamble);

} // namespace curveui
