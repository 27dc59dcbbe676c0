#pragma once
// fenquar-batch's help around its options, in the language words::use chose.

#include <string>

namespace cli {

// What the program does, above the options.
std::string batchDescription();
// The columns, what is detected, the results, the uncertainty, the files, the
// language and the exit status, below the options.
std::string batchFooter();

} // namespace cli
