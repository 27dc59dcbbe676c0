// Peak memory of a process that shows one window: `window_memory fenquar` or
// `window_memory bare`. Prints the peak resident set size in KiB.

#include <QApplication>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bare_window.h"
#include "fenq_p.h"
#include "quiet_desktop.h"

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "fenquar") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: window_memory fenquar|bare\n");
        return 2;
    }
    const bool fenquar = std::strcmp(argv[1], "fenquar") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QuietDesktop quiet;
    std::unique_ptr<QWidget> window;
    if (fenquar)
        window = std::make_unique<Tfenq_f>(quiet);
    else
        window = makeBareWindow();
    window->show();
    QTest::qWait(300); // shown, painted, settled
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
