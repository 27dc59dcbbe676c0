// fenquar-xls-cells: an Excel 97-2003 workbook's sheet names and one sheet's
// cells as frames on standard output, for fenquar-batch and fenquar-curve,
// which start it beside themselves. Not for people: it says nothing else.

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define FENQUAR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FENQUAR_LEAK_CHECKED 1
#endif
#endif
#ifdef FENQUAR_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/child_process.h"
#include "platform/platform.h"
#include "xls_cells.h"
#include "xls_frames.h"

int main(int argc, char** argv) {
#ifdef FENQUAR_LEAK_CHECKED
    // freexl keeps a few kilobytes when it gives up on a damaged file; the
    // system frees them as this short process ends, and a leak report would
    // turn a refusal the file earned into a crash of its reader
    __lsan_disable();
#endif
    // its limits first, before the file is touched
    platform::limitThisProcess(xlsx::kXlsReaderLimits);
    platform::prepareStandardStreams();
    std::vector<std::string> arguments = platform::arguments(argc, argv);
    arguments.erase(arguments.begin());
    return xlsx::writeXlsCells(arguments, stdout);
}
