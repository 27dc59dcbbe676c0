// fenquar-xls-cells: an Excel 97-2003 workbook's sheet names and one sheet's
// cells as frames on standard output, for fenquar-batch and fenquar-curve,
// which start it beside themselves. Not for people: it says nothing else.

#include <cstdio>

#include "platform/child_process.h"
#include "platform/platform.h"
#include "xls_cells.h"
#include "xls_frames.h"

int main(int argc, char** argv) {
    // its limits first, before the file is touched
    platform::limitThisProcess(xlsx::kXlsReaderLimits);
    platform::prepareStandardStreams();
    std::vector<std::string> arguments = platform::arguments(argc, argv);
    arguments.erase(arguments.begin());
    return xlsx::writeXlsCells(arguments, stdout);
}
