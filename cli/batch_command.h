#pragma once
// fenquar-batch as a function: the arguments in, the exit status out.

#include <string>

namespace cli {

// `xlsReader`: the program that reads .xls for it (xlsx::installedXlsReader()).
int runBatch(int argc, char** argv, const std::string& xlsReader);

} // namespace cli
