#include "output.h"

#include <filesystem>
#include <streambuf>
#include <vector>

#include "csv.h"

namespace output {

namespace {

std::string inQuotes(const std::string& name) { return "'" + name + "'"; }

csv::WriteError cannotWrite(const std::string& name, const platform::Failure& failure) {
    return csv::WriteError(QT_TRANSLATE_NOOP("curve", "cannot write %1: %2"),
                           {inQuotes(name), failure.what()});
}

Refused aFolder(const std::string& name) {
    return Refused(QT_TRANSLATE_NOOP("curve", "cannot write %1: it is a folder"), {inQuotes(name)});
}

Refused theInput(const std::string& name) {
    return Refused(
        QT_TRANSLATE_NOOP("curve", "cannot write %1: it is the input itself; write to another file"),
        {inQuotes(name)});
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
            throw cannotWrite(name_, e);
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
                throw aFolder(name);
            if (status && input && input->sameFileAs(*status) && status->kind == Kind::Regular)
                throw theInput(name);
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
        throw cannotWrite(name, e);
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
        platform::forgetOnEnding(temporary_);
    }
}

void Target::commit() {
    prepare();
    rename();
}

void Target::prepare() {
    stream_->flush();
    if (temporary_.empty())
        return;
    try {
        file_.flushToDisk();
        file_.close();
    } catch (const platform::Failure& e) {
        throw cannotWrite(name_, e);
    }
}

namespace {

std::string absoluteOf(const std::string& name) {
    std::error_code ignored;
    const std::filesystem::path followed = platform::pathOf(platform::followLinks(name).path);
    const auto absolute = std::filesystem::weakly_canonical(followed, ignored);
    return platform::utf8Of(absolute.empty() ? std::filesystem::absolute(followed).lexically_normal()
                                             : absolute);
}

} // namespace

void Target::rename() {
    if (temporary_.empty())
        return;
    try {
        platform::EndingHeld held;
        platform::replace(temporary_, path_);
        platform::forgetOnEnding(temporary_);
        temporary_.clear();
    } catch (const platform::Failure& e) {
        throw cannotWrite(name_, e);
    }
    platform::syncFolderOf(path_);
}

std::string pageName(const std::string& first, int page) {
    if (page == 1)
        return first;
    const std::filesystem::path path = platform::pathOf(first);
    return platform::utf8Of(path.parent_path() /
                            (path.stem().u8string() + u8"-" +
                             platform::pathOf(std::to_string(page)).u8string() +
                             path.extension().u8string()));
}

Outputs::Outputs(std::string inputName, const std::optional<platform::FileStatus>& input)
    : inputName_(std::move(inputName)), input_(input) {}

Outputs::~Outputs() {
    platform::EndingHeld held;
    for (const auto& [temporary, path] : staged_) {
        platform::remove(temporary);
        platform::forgetOnEnding(temporary);
    }
}

void Outputs::claim(const std::string& name) {
    Claimed c{name, absoluteOf(name), std::nullopt};
    std::optional<platform::FileStatus> status;
    try {
        status = platform::statusOf(c.path);
    } catch (const platform::Failure&) {
        // told when it is written
    }
    if (status) {
        if (status->kind == platform::FileStatus::Kind::Folder)
            throw aFolder(name);
        c.file = std::make_pair(status->volume, status->file);
        if (input_ && status->kind == platform::FileStatus::Kind::Regular &&
            input_->sameFileAs(*status))
            throw theInput(name);
    }
    for (const Claimed& other : claimed_)
        if ((c.file && other.file == c.file) || other.path == c.path)
            throw Refused(QT_TRANSLATE_NOOP("curve", "cannot write both %1 and %2: they are "
                                                     "the same file; name another"),
                          {inQuotes(other.name), inQuotes(name)});
    claimed_.push_back(std::move(c));
}

void Outputs::claimPagesOf(const std::string& first) {
    const std::filesystem::path path = platform::pathOf(absoluteOf(first));
    const std::string stem = platform::utf8Of(path.parent_path() / path.stem()) + "-";
    const std::string extension = platform::utf8Of(path.extension());
    const auto isPage = [&](const std::string& candidate) {
        if (!candidate.starts_with(stem) || !candidate.ends_with(extension) ||
            candidate.size() <= stem.size() + extension.size())
            return false;
        const std::string number =
            candidate.substr(stem.size(), candidate.size() - stem.size() - extension.size());
        return number.find_first_not_of("0123456789") == std::string::npos && number[0] != '0' &&
               number != "1";
    };
    if (inputName_ != "-" && isPage(absoluteOf(inputName_)))
        throw Refused(QT_TRANSLATE_NOOP("curve", "cannot write the report %1: its pages would "
                                                 "replace the input %2"),
                      {inQuotes(first), inQuotes(inputName_)});
    for (const Claimed& c : claimed_)
        if (isPage(c.path))
            throw Refused(QT_TRANSLATE_NOOP("curve", "cannot write the report %1: one of its "
                                                     "pages would be %2; name another"),
                          {inQuotes(first), inQuotes(c.name)});
}

std::string Outputs::stage(const std::string& name) {
    try {
        const std::string path = platform::followLinks(name).path;
        // the mode a new file would get, or that of the file it replaces
        std::optional<platform::FileStatus> replaced;
        try {
            replaced = platform::statusOf(path);
        } catch (const platform::Failure&) {
        }
        platform::EndingHeld held;
        platform::OutputFile file = platform::OutputFile::temporaryBeside(path, replaced);
        const std::string temporary = file.path();
        platform::removeOnEnding(temporary);
        staged_.emplace_back(temporary, path);
        file.close();
        return temporary;
    } catch (const platform::Failure& e) {
        throw cannotWrite(name, e);
    }
}

void Outputs::removeAtCommit(const std::string& name) {
    stale_.push_back(name);
}

void Outputs::commit(Target& output, const std::function<void()>& renamed) {
    output.prepare();
    for (const auto& [temporary, path] : staged_) {
        try {
            platform::flushToDisk(temporary);
        } catch (const platform::Failure& e) {
            throw cannotWrite(path, e);
        }
    }
    {
        platform::EndingHeld held;
        output.rename();
        if (renamed)
            renamed();
        for (const auto& [temporary, path] : staged_) {
            try {
                platform::replace(temporary, path);
            } catch (const platform::Failure& e) {
                throw cannotWrite(path, e);
            }
            platform::forgetOnEnding(temporary);
        }
        staged_.clear();
        for (const std::string& name : stale_)
            platform::remove(name);
    }
    for (const Claimed& c : claimed_)
        platform::syncFolderOf(c.path);
}

} // namespace output
