/*
 * Opens the files a run writes and replaces them only once everything is written. A Target writes
 * -o to standard output, in place for a device, FIFO or open file, or otherwise to a temporary
 * beside the destination that replaces it at commit. Outputs keeps the names claimed so far. It
 * refuses two names that lead to one file, and a report whose numbered pages would overwrite the
 * input or another output. It also stages further outputs as temporaries. Its commit first flushes
 * everything to disk, then renames the temporaries and removes the stale names, then syncs each
 * claimed folder.
 */
#include "output.h"

#include <algorithm>
#include <filesystem>
#include <streambuf>
#include <vector>

#include "csv.h"

namespace output {

namespace {

std::string inQuotes(const std::string& name) {
    return "'" + name + "'";
}

curve::OutputError cannotWrite(const std::string& name, const platform::Failure& failure) {
    return curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot write %1: %2"),
                              {inQuotes(name), failure.what()});
}

Refused aFolder(const std::string& name) {
    return Refused(QT_TRANSLATE_NOOP("curve", "cannot write %1: it is a folder"), {inQuotes(name)});
}

Refused theInput(const std::string& name) {
    return Refused(QT_TRANSLATE_NOOP(
                       "curve", "cannot write %1: it is the input itself; write to another file"),
                   {inQuotes(name)});
}

} // namespace

// Unbuffered (the CSV writer buffers): every write goes to the file at once,
// and a failure throws with its reason.
class Target::FileBuffer : public std::streambuf {
public:
    // No put area is set, so the ostream hands every character straight to xsputn or overflow.
    FileBuffer(platform::OutputFile& file, std::string name)
        : file_(file), name_(std::move(name)) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize count) override {
        try {
            file_.write(s, static_cast<std::size_t>(count));
        } catch (const platform::Failure& e) {
            // A platform failure becomes an OutputError that names the file. The stream rethrows
            // it because badbit is in its exceptions mask.
            throw cannotWrite(name_, e);
        }
        return count;
    }
    int_type overflow(int_type c) override {
        // An EOF passed in, as a flush of nothing sends, is reported as success and writes
        // nothing.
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

namespace {

// Where a name leads as -o takes it: links followed, except those of /proc
// and /dev/fd, which stand for open files; a folder and the input refused.
struct Destination {
    std::string path;
    std::optional<platform::FileStatus> status;
    bool direct = false; // written in place: a device, FIFO, terminal or open file
};

Destination destinationOf(const std::string& name,
                          const std::optional<platform::FileStatus>& input) {
    using Kind = platform::FileStatus::Kind;
    // A name that does not exist yet leaves status empty. It is neither refused nor direct, and is
    // written as a new file.
    const platform::Resolved resolved = platform::followLinks(name);
    Destination d{resolved.path, platform::statusOf(resolved.path), resolved.openFile};
    if (d.status && d.status->kind == Kind::Folder)
        throw aFolder(name);
    // Only a regular file is refused for being the input. A device or FIFO that matches the input
    // falls through and is written in place.
    if (d.status && input && input->sameFileAs(*d.status) && d.status->kind == Kind::Regular)
        throw theInput(name);
    // Anything that exists and is not a regular file is written in place, and so is any open file
    // that followlinks marks.
    d.direct = d.direct || (d.status && d.status->kind != Kind::Regular);
    return d;
}

} // namespace

Target::Target(const std::string& name, const std::optional<platform::FileStatus>& input)
    : name_(name) {
    using Kind = platform::FileStatus::Kind;
    try {
        // For "-", path_ and temporary_ stay empty, so folder, prepare and rename do nothing
        // beyond flushing.
        if (name == "-") {
            file_ = platform::OutputFile::standardOutput();
        } else {
            const Destination d = destinationOf(name, input);
            path_ = d.path;
            if (d.direct) {
                // a device, FIFO, terminal or open file: written as it is, never replaced
                file_ = platform::OutputFile::openExisting(path_, d.status && d.status->kind ==
                                                                                  Kind::Regular);
            } else {
                // An existing file is checked before a temporary is made, so a file that cannot be
                // written fails here instead of at the rename.
                if (d.status)
                    platform::checkWritable(path_);
                platform::EndingHeld held;
                file_ = platform::OutputFile::temporaryBeside(path_, d.status);
                // From here on the guard removes the temporary if the run ends before rename marks
                // it kept.
                temporary_ = platform::Temporary(file_.path());
            }
        }
    } catch (const platform::Failure& e) {
        throw cannotWrite(name, e);
    }
    buffer_ = std::make_unique<FileBuffer>(file_, name);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    // Without badbit in the mask, the stream would swallow the error from FileBuffer and only set
    // its state.
    stream_->exceptions(std::ios::badbit); // a write error comes through with its reason
}

// The file is closed before its temporary goes (Windows removes no open file):
// the members go in the reverse order of their declaration.
Target::~Target() = default;

std::string Target::folder() const {
    // Standard output and files written in place have no folder of their own, so this is empty.
    if (temporary_.empty())
        return {};
    const std::filesystem::path folder = platform::pathOf(path_).parent_path();
    // A bare name such as "out.csv" has no parent and gives ".".
    return folder.empty() ? "." : platform::utf8Of(folder);
}

void Target::commit() {
    prepare();
    rename();
}

void Target::prepare() {
    // The flush comes first, so every byte the stream holds reaches the file before it is synced
    // and closed.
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
    // Links are followed first. If weakly_canonical fails and gives an empty path, the absolute
    // path is normalised lexically instead, so two spellings of one file compare equal.
    const std::filesystem::path followed = platform::pathOf(platform::followLinks(name).path);
    const auto absolute = std::filesystem::weakly_canonical(followed, ignored);
    return platform::utf8Of(
        absolute.empty() ? std::filesystem::absolute(followed).lexically_normal() : absolute);
}

} // namespace

void Target::rename() {
    if (temporary_.empty())
        return;
    try {
        platform::EndingHeld held;
        platform::replace(temporary_.path(), path_);
        // Marking the temporary as kept stops its guard from removing the file now standing at
        // path_.
        temporary_.kept();
    } catch (const platform::Failure& e) {
        throw cannotWrite(name_, e);
    }
    platform::syncFolderOf(path_);
}

platform::Temporary temporaryFile(const std::string& folder, const std::string& stem) {
    std::string where = folder;
    try {
        // An empty `folder` means the platform's folder for temporary files. Its own failure is
        // reported with the variable it came from.
        if (where.empty())
            where = platform::temporaryFolder();
        return platform::Temporary::inFolder(where, stem);
    } catch (const platform::NoTemporaryFolder& e) {
        throw curve::OutputError(
            QT_TRANSLATE_NOOP("curve", "the folder for temporary files %1 (from %2) cannot be "
                                       "used: %3; set %2 to a folder you may write"),
            {inQuotes(e.folder()), e.variable(), e.what()});
    } catch (const platform::Failure& e) {
        throw curve::OutputError(
            QT_TRANSLATE_NOOP("curve", "cannot make a temporary file in %1: %2"),
            {inQuotes(where), e.what()});
    }
}

std::string pageName(const std::string& first, int page) {
    if (page == 1)
        return first;
    const std::filesystem::path path = platform::pathOf(first);
    // The page number goes between stem and extension, in the same folder. For example,
    // "out/report.pdf" with page 3 gives "out/report-3.pdf".
    return platform::utf8Of(path.parent_path() /
                            (path.stem().u8string() + u8"-" +
                             platform::pathOf(std::to_string(page)).u8string() +
                             path.extension().u8string()));
}

Outputs::Outputs(std::string inputName, const std::optional<platform::FileStatus>& input)
    : inputName_(std::move(inputName)), input_(input) {}

Outputs::~Outputs() = default; // each temporary's guard removes it

Outputs::Claimed Outputs::checked(const std::string& name) const {
    // A name's identity is both its absolute path and, when it exists, its volume and file
    // numbers. Links or hard links to one file are caught by those numbers.
    Claimed c{name, absoluteOf(name), std::nullopt};
    std::optional<platform::FileStatus> status;
    try {
        status = destinationOf(name, input_).status;
    } catch (const platform::Failure&) {
        // told when it is written
    }
    if (status)
        c.file = std::make_pair(status->volume, status->file);
    // Only other names are compared here. The same name may come again through stage, and claim
    // refuses it itself.
    for (const Claimed& other : claimed_)
        if (other.name != name && ((c.file && other.file == c.file) || other.path == c.path))
            throw Refused(QT_TRANSLATE_NOOP("curve", "cannot write both %1 and %2: they are "
                                                     "the same file; name another"),
                          {inQuotes(other.name), inQuotes(name)});
    return c;
}

void Outputs::claim(const std::string& name) {
    Claimed c = checked(name);
    for (const Claimed& other : claimed_)
        if (other.name == name)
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
        // A page is the stem and "-", a number with no leading zero and other than 1, then the
        // extension. With stem "/d/report-" and ".pdf", "/d/report-2.pdf" counts but
        // "/d/report-02.pdf" and "/d/report-1.pdf" do not.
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
    // the pages there already, links among them, by the files they lead to
    std::error_code ignored;
    // symlink_status makes a dangling link count as an existing page. The search stops at the
    // first page number with nothing there.
    for (int page = 2; page <= kMostPages; ++page) {
        const std::string name = pageName(first, page);
        if (!std::filesystem::exists(
                std::filesystem::symlink_status(platform::pathOf(name), ignored)))
            break;
        // Only checked against what is claimed. The existing pages themselves are not claimed.
        checked(name);
    }
}

std::string Outputs::stage(const std::string& name) {
    try {
        Claimed c = checked(name);
        const Destination d = destinationOf(name, input_);
        // The same name staged twice is claimed only once.
        if (std::none_of(claimed_.begin(), claimed_.end(),
                         [&](const Claimed& other) { return other.name == name; }))
            claimed_.push_back(std::move(c));
        if (d.direct)
            return d.path; // a device, FIFO or open file: written in place, as -o writes one
        if (d.status)
            platform::checkWritable(d.path);
        platform::EndingHeld held;
        // the mode of the file it replaces, or the one a new file would get
        platform::OutputFile file = platform::OutputFile::temporaryBeside(d.path, d.status);
        staged_.push_back({platform::Temporary(file.path()), d.path, name});
        file.close();
        return staged_.back().temporary.path();
    } catch (const platform::Failure& e) {
        throw cannotWrite(name, e);
    }
}

void Outputs::removeAtCommit(const std::string& name) {
    // Stale names are removed only after every replacement at commit has succeeded.
    stale_.push_back(name);
}

void Outputs::commit(Target* output, const std::function<void()>& renamed) {
    // The output is prepared and every staged file flushed before any rename, so a failure there
    // leaves every destination as it was.
    if (output)
        output->prepare();
    for (const Staged& staged : staged_) {
        try {
            platform::flushToDisk(staged.temporary.path());
        } catch (const platform::Failure& e) {
            throw cannotWrite(staged.name, e);
        }
    }
    {
        platform::EndingHeld held;
        if (output)
            output->rename();
        if (renamed)
            renamed();
        // When a replacement fails, those already made stay, and the guards of the rest remove
        // their temporaries.
        for (Staged& staged : staged_) {
            try {
                platform::replace(staged.temporary.path(), staged.path);
            } catch (const platform::Failure& e) {
                throw cannotWrite(staged.name, e);
            }
            staged.temporary.kept();
        }
        staged_.clear();
        for (const std::string& name : stale_)
            platform::remove(name);
    }
    // The folders are synced last, after every rename and removal.
    for (const Claimed& c : claimed_)
        platform::syncFolderOf(c.path);
}

} // namespace output
