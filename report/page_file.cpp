/*
 * Gathers the many small writes of Qt's writers into a 256 KiB buffer and hands them to the
 * platform output file when it fills and at finish(). openForWriting() must come first and
 * finish() last. The first failure's reason is kept: every later write returns -1 and finish()
 * throws it as a CannotWrite error naming the file.
 */
#include "page_file.h"

#include "report.h"

namespace report {

namespace {
constexpr std::size_t kBufferBytes = 256 * 1024;
}

PageFile::PageFile(std::string path, std::string name)
    : path_(std::move(path)), name_(std::move(name)) {}

PageFile::~PageFile() = default; // an unfinished file is closed; its temporary's guard removes it

void PageFile::fail(const std::string& reason) const {
    throw Error(Error::Kind::CannotWrite, name_, reason);
}

void PageFile::openForWriting() {
    try {
        // a staged temporary is emptied; a device is written as it is
        std::optional<platform::FileStatus> status = platform::statusOf(path_);
        file_ = platform::OutputFile::openExisting(
            path_, status && status->kind == platform::FileStatus::Kind::Regular);
    } catch (const platform::Failure& e) {
        fail(e.what());
    }
    buffer_.reserve(kBufferBytes);
    // Unbuffered because this class does its own buffering in buffer_.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool PageFile::flushBuffer() {
    if (!failure_.empty())
        return false;
    try {
        file_.write(buffer_.data(), buffer_.size());
    } catch (const platform::Failure& e) {
        failure_ = e.what();
    }
    // The buffer is emptied even after a failure, and nothing more is written once failure_ is
    // set.
    buffer_.clear();
    return failure_.empty();
}

qint64 PageFile::writeData(const char* data, qint64 count) {
    if (!failure_.empty())
        return -1;
    buffer_.append(data, static_cast<std::size_t>(count));
    if (buffer_.size() >= kBufferBytes && !flushBuffer())
        return -1;
    return count;
}

void PageFile::finish() {
    const bool flushed = flushBuffer();
    close(); // the device's state only
    // The throw comes after close(), so the device is already closed when the error leaves.
    if (!flushed)
        fail(failure_);
    try {
        file_.close();
    } catch (const platform::Failure& e) {
        fail(e.what());
    }
}

} // namespace report
