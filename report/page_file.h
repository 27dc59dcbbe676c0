#pragma once
// A file of the report written through the platform layer, so that no failed
// or short write goes unnoticed and each says its reason in the catalogue's
// words ("No space left on device"): Qt's PDF and SVG writers and its PNG
// encoder write into it as into any device; the first failure is kept, later
// writes fail at once, and finish() says it.

#include <QIODevice>

#include <string>

#include "platform/platform.h"

namespace report {

class PageFile : public QIODevice {
public:
    // `path` is where to write (a temporary, or a device written in place);
    // `name` the file as the report names it, for the error.
    PageFile(std::string path, std::string name);
    ~PageFile() override;

    // Opens for writing; throws Error (CannotWrite) with the reason.
    void openForWriting();
    // Everything written and the file closed; throws Error (CannotWrite) with
    // the reason of the first failure.
    void finish();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 count) override;

private:
    bool flushBuffer();
    [[noreturn]] void fail(const std::string& reason) const;

    std::string path_, name_;
    platform::OutputFile file_;
    std::string buffer_; // a painter's many small writes, gathered
    std::string failure_;
};

} // namespace report
