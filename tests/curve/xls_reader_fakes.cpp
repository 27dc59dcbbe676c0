// Stand-ins for fenquar-xls-cells that misbehave as a reader on a damaged
// file might, one program each (FENQUAR_FAKE names which): the tests hand
// their paths to the core in place of the real reader's.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "platform/platform.h"
#include "xls_frames.h"

namespace {

void put(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

std::string chosen(std::uint32_t rows, std::uint32_t columns) {
    std::string head;
    xlsx::appendLittleEndian(head, 0, 2);
    xlsx::appendLittleEndian(head, rows, 4);
    xlsx::appendLittleEndian(head, columns, 2);
    return xlsx::xlsFrame(xlsx::XlsFrame::Sheet, "Sheet1") +
           xlsx::xlsFrame(xlsx::XlsFrame::Chosen, head);
}

std::string cell(std::uint32_t row, std::uint32_t column, const std::string& text) {
    std::string payload;
    xlsx::appendLittleEndian(payload, row, 4);
    xlsx::appendLittleEndian(payload, column, 2);
    xlsx::appendLittleEndian(payload, 0, 1);
    return xlsx::xlsFrame(xlsx::XlsFrame::Cell, payload + text);
}

} // namespace

int main() {
    platform::prepareStandardStreams(); // bytes unchanged on Windows too
    const std::string fake = FENQUAR_FAKE;
    if (fake == "aborts") { // after a good start, as freexl does on a damaged record
        put(chosen(10, 4) + cell(0, 0, "n"));
        std::abort();
    }
    if (fake == "hangs") { // says nothing, ever
        put(chosen(10, 4));
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (fake == "spins") { // over its processor time
        platform::limitThisProcess({512ull << 20, 1});
        volatile unsigned long turns = 0;
        for (;;)
            turns = turns + 1;
    }
    if (fake == "garbage")
        put("not frames at all, but a lot of text written by something else\n");
    if (fake == "outside") // a cell beyond the sheet it announced
        put(chosen(10, 4) + cell(20, 0, "n") + xlsx::xlsFrame(xlsx::XlsFrame::End, {}));
    if (fake == "backwards") // a row read twice
        put(chosen(10, 4) + cell(2, 0, "n") + cell(1, 0, "n") +
            xlsx::xlsFrame(xlsx::XlsFrame::End, {}));
    if (fake == "huge") { // a frame claiming 4 GB
        put(chosen(10, 4) + "C\xff\xff\xff\xff");
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (fake == "fails") // a good answer, then an exit that says it went wrong
        put(chosen(10, 4) + cell(0, 0, "n") + xlsx::xlsFrame(xlsx::XlsFrame::End, {}));
    return fake == "fails" ? 3 : 0;
}
