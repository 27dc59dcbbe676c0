#pragma once
// The names runs are compared under, the same in every program so that their
// comparison tables are the same bytes: a file's name without folder and
// extension; where two share one, the file as given; the same given twice
// told apart by a count (run.csv, run.csv#2).

#include <string>
#include <vector>

namespace curve {

// `files`: each run's path; `given`, where a program has it, each run as it
// was given (the command line's argument with the file's own options), which
// names the runs whose files share a name; empty: the paths.
std::vector<std::string> runNames(const std::vector<std::string>& files,
                                  const std::vector<std::string>& given = {});

// The file's name without folder and extension: /data/after.csv is "after".
std::string runName(const std::string& path);

} // namespace curve
