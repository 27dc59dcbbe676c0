/*
 * Names runs by file stem. Stems shared by several runs are replaced with the run as given, or its
 * path when nothing was given. Names that are still equal are then numbered.
 */
#include "run_names.h"

#include <cstddef>

namespace curve {

std::string runName(const std::string& path) {
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    const std::size_t dot = file.rfind('.');
    // A leading dot or none keeps the whole name; "a.b.csv" gives "a.b".
    return dot == 0 || dot == std::string::npos ? file : file.substr(0, dot);
}

std::vector<std::string> runNames(const std::vector<std::string>& files,
                                  const std::vector<std::string>& given) {
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(runName(file));
    std::vector<bool> shared(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < names.size(); ++j)
            shared[i] = shared[i] || (i != j && names[i] == names[j]);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (shared[i])
            names[i] = i < given.size() ? given[i] : files[i];
    // The loop runs from the back, so counts read the earlier names before they are suffixed: of
    // three equal names the first stays, the others get #2 and #3.
    for (std::size_t i = names.size(); i-- > 0;) {
        std::size_t count = 1;
        for (std::size_t j = 0; j < i; ++j)
            count += names[j] == names[i] ? 1 : 0;
        if (count > 1)
            names[i] += "#" + std::to_string(count);
    }
    return names;
}

} // namespace curve
