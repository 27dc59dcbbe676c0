#pragma once
// fenquar-batch as a function: the arguments in, the exit status out.

namespace cli {

int runBatch(int argc, char** argv);

} // namespace cli
