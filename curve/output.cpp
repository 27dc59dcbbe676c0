#include "output.h"

#include <streambuf>

#include "csv.h"

namespace output {

namespace {

std::string reason(const std::string& name, const platform::Failure& failure) {
    return "cannot write '" + name + "': " + failure.what();
}

} // namespace

// Unbuffered (the CSV writer buffers): every write goes to the file at once,
// and a failure throws with its reason.
class Target::FileBuffer : public std::streambuf {
public:
    FileBuffer(platform::OutputFile& file, std::string name) : file_(file), name_(std::move(name)) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize count) override {
        try {
            file_.write(s, static_cast<std::size_t>(count));
        } catch (const platform::Failure& e) {
            throw csv::WriteError(reason(name_, e));
        }
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        xsputn(&one, 1);
        return c;
    }

private:
    platform::OutputFile& file_;
    std::string name_;
};

Target::Target(const std::string& name, const std::optional<platform::FileStatus>& input)
    : name_(name) {
    using Kind = platform::FileStatus::Kind;
    try {
        if (name == "-") {
            file_ = platform::OutputFile::standardOutput();
        } else {
            const platform::Resolved resolved = platform::followLinks(name);
            path_ = resolved.path;
            const std::optional<platform::FileStatus> status = platform::statusOf(path_);
            if (status && status->kind == Kind::Folder)
                throw Refused("cannot write '" + name + "': it is a folder");
            if (status && input && input->sameFileAs(*status) && status->kind == Kind::Regular)
                throw Refused("cannot write '" + name +
                              "': it is the input itself; write to another file");
            if ((status && status->kind != Kind::Regular) || resolved.openFile) {
                // a device, FIFO, terminal or open file: written as it is, never replaced
                file_ = platform::OutputFile::openExisting(
                    path_, status && status->kind == Kind::Regular);
            } else {
                if (status)
                    platform::checkWritable(path_);
                platform::EndingHeld held;
                file_ = platform::OutputFile::temporaryBeside(path_, status);
                temporary_ = file_.path();
                platform::removeOnEnding(temporary_);
            }
        }
    } catch (const platform::Failure& e) {
        throw csv::WriteError(reason(name, e));
    }
    buffer_ = std::make_unique<FileBuffer>(file_, name);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    stream_->exceptions(std::ios::badbit); // a write error comes through with its reason
}

Target::~Target() {
    if (!temporary_.empty()) {
        platform::EndingHeld held;
        file_ = platform::OutputFile(); // closed first: Windows removes no open file
        platform::remove(temporary_);
        platform::forgetOnEnding();
    }
}

void Target::commit() {
    stream_->flush();
    if (temporary_.empty())
        return;
    try {
        file_.flushToDisk();
        file_.close();
        platform::EndingHeld held;
        platform::replace(temporary_, path_);
        temporary_.clear();
        platform::forgetOnEnding();
    } catch (const platform::Failure& e) {
        throw csv::WriteError(reason(name_, e));
    }
}

} // namespace output
