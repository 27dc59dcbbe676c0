/*
 * Without FENQUAR_WITH_FREEXL, openXls always throws and installedXlsReader returns an empty path.
 * With it, XlsReader copies the workbook bytes to a temporary file, starts the reading program on
 * that file under kXlsReaderLimits, and hands its output to Frames, which buffers it and returns
 * one frame at a time, checked for size and kind. The constructor reads the head (the Sheet
 * frames, then Chosen, Missing or Refused), and next() then pulls Cell frames, holding back the
 * cell that begins a new row until the following call. After End, Frames checks that nothing
 * follows and that the program exited with 0; every problem is thrown as InputError, RunRefused or
 * Stopped.
 */
#include "xls_reader.h"

#include "phrased.h"

#ifdef FENQUAR_WITH_FREEXL
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

#include "input_error.h"
#include "platform/child_process.h"
#include "platform/platform.h"
#include "run.h"
#include "run_refused.h"
#include "xls_frames.h"
#endif

namespace xlsx {

#ifndef FENQUAR_WITH_FREEXL

// The parameters go unnamed, since this build refuses every .xls.
std::unique_ptr<SheetReader> openXls(std::string, const std::string&, const XlsReading&) {
    throw curve::InputError(QT_TRANSLATE_NOOP("curve",
                                              "an Excel 97-2003 workbook (.xls), which this "
                                              "build does not read: save it as .xlsx"),
                            {});
}

std::string installedXlsReader() {
    return {};
}

#else

std::string installedXlsReader() {
    try {
        // When no path can be found, the empty result makes XlsReader refuse later with its
        // "cannot be started" message.
        return platform::programBeside(kXlsReaderProgram);
    } catch (const platform::Failure&) {
        return {}; // refused when a workbook needs it
    }
}

namespace {

// Every refusal fills the message with ".xls" and the reason.
[[noreturn]] void refuse(const char* why) {
    throw curve::InputError(QT_TRANSLATE_NOOP("curve", "not a readable workbook: %1: %2"),
                            {".xls", why});
}

const char* const kGarbled = QT_TRANSLATE_NOOP("curve", "its reader's answer is damaged");

// The reading program's frames, read as they come: each checked for its size,
// its end awaited only as long as the run goes on and the program answers.
class Frames {
public:
    Frames(std::unique_ptr<platform::ChildProcess> child, const XlsReading& reading)
        : child_(std::move(child)), reading_(reading) {}

    // The next frame's kind, its payload in `payload`.
    XlsFrame next(std::string& payload) {
        constexpr std::size_t kHead = 5;
        need(kHead);
        const char kind = buffer_[at_];
        const std::uint32_t length = littleEndian(buffer_, at_ + 1, 4);
        // The length is checked before any bytes are awaited, so a garbled head such as 0xFFFFFFFF
        // cannot make the buffer grow past the largest cell frame.
        if (length > kMostXlsFrameBytes)
            refuse(kGarbled);
        at_ += kHead;
        need(length);
        payload.assign(buffer_, at_, length);
        at_ += length;
        // An unknown kind byte is refused only after its frame has been consumed.
        switch (static_cast<XlsFrame>(kind)) {
        case XlsFrame::Sheet:
        case XlsFrame::Chosen:
        case XlsFrame::Missing:
        case XlsFrame::Cell:
        case XlsFrame::Refused:
        case XlsFrame::End:
            return static_cast<XlsFrame>(kind);
        }
        refuse(kGarbled);
    }

    // The program's end after its last frame: it must have ended well.
    void finish() {
        // Any byte after End is garbage, no answer within the patience is a hang, and an end of
        // output leaves only the exit status to check.
        char extra = 0;
        const std::optional<std::size_t> more = readSome(&extra, 1);
        if (more && *more > 0)
            refuse(kGarbled);
        if (!more)
            refuse(QT_TRANSLATE_NOOP("curve", "its reader took too long on it"));
        checkEnding();
    }

private:
    // At least `count` unread bytes in the buffer, or a refusal.
    void need(std::size_t count) {
        // Consumed bytes are dropped only when more must be read, so the buffer holds at most
        // about one frame plus one chunk.
        if (at_ > 0 && buffer_.size() - at_ < count) {
            buffer_.erase(0, at_);
            at_ = 0;
        }
        char chunk[1 << 16];
        while (buffer_.size() - at_ < count) {
            const std::optional<std::size_t> got = readSome(chunk, sizeof chunk);
            if (!got)
                refuse(QT_TRANSLATE_NOOP("curve", "its reader took too long on it"));
            // A read of 0 bytes is the end of the output: checkEnding is asked first, so a crash
            // or overrun is reported as such rather than as a cut answer.
            if (*got == 0) {
                checkEnding();
                refuse(kGarbled); // ended well, but in the middle of its answer
            }
            buffer_.append(chunk, *got);
        }
    }

    // Some bytes, 0 at the end, nothing when the program has not answered in
    // its time; the run's stop looked at every tenth of a second.
    std::optional<std::size_t> readSome(char* data, std::size_t count) {
        constexpr int kSlice = 100;
        // The patience is spent in 100 ms slices, goOn being asked before each; the default of
        // 120000 ms gives 1200 slices. A patience of 0 or less returns nothing at once.
        for (int waited = 0; waited < reading_.patienceMilliseconds; waited += kSlice) {
            if (reading_.goOn && !reading_.goOn())
                throw curve::Stopped();
            try {
                if (const std::optional<std::size_t> got = child_->read(data, count, kSlice))
                    return got;
            } catch (const platform::Failure&) {
                // A failing read counts as a damaged answer.
                refuse(kGarbled);
            }
        }
        return std::nullopt;
    }

    void checkEnding() {
        // wait reaps the program; an exit with a nonzero code, or any other ending but OverTime,
        // is taken as a damaged workbook.
        const platform::ChildProcess::Ending ending = child_->wait();
        if (ending.kind == platform::ChildProcess::Ending::Kind::OverTime)
            refuse(QT_TRANSLATE_NOOP("curve", "its reader took too long on it"));
        if (ending.kind != platform::ChildProcess::Ending::Kind::Exited || ending.code != 0)
            refuse(QT_TRANSLATE_NOOP("curve", "its reader stopped on it: the workbook is damaged"));
    }

    std::unique_ptr<platform::ChildProcess> child_;
    // A copy, so goOn stays usable for as long as the frames are read.
    const XlsReading reading_;
    std::string buffer_;
    std::size_t at_ = 0;
};

[[noreturn]] void refuseFor(std::string_view payload) {
    // CodePage alone carries a number: exactly 3 bytes, the kind byte and 2 bytes little-endian.
    if (payload.size() == 3 && static_cast<XlsRefusal>(payload[0]) == XlsRefusal::CodePage)
        throw curve::InputError(QT_TRANSLATE_NOOP("curve",
                                                  "not a readable workbook: %1: its texts are in "
                                                  "code page %2, which this build does not "
                                                  "convert: save it as .xlsx"),
                                {".xls", std::to_string(littleEndian(payload, 1, 2))});
    // Every other refusal must be one byte; any other length maps to XlsRefusal{}, which matches
    // no case and ends as garbled, as does a CodePage payload of the wrong length.
    switch (payload.size() == 1 ? static_cast<XlsRefusal>(payload[0]) : XlsRefusal{}) {
    case XlsRefusal::NotReadable:
        refuse(QT_TRANSLATE_NOOP("curve", "not a readable Excel 97-2003 workbook"));
    case XlsRefusal::NoSheet:
        refuse(QT_TRANSLATE_NOOP("curve", "no sheet"));
    case XlsRefusal::UnreadableCell:
        refuse(QT_TRANSLATE_NOOP("curve", "a cell that cannot be read"));
    case XlsRefusal::OutOfMemory:
        refuse(QT_TRANSLATE_NOOP("curve", "it needs more memory than its reader may take"));
    case XlsRefusal::CodePage: // with its number, above
        break;
    }
    refuse(kGarbled);
}

class XlsReader : public SheetReader {
public:
    XlsReader(std::string bytes, const std::string& sheet, const XlsReading& reading)
        : bytes_(std::move(bytes)) {
        // the reading program opens a file by its name: the bytes go to a temporary of ours
        try {
            temporary_ = platform::Temporary::inFolder({}, "fenquar-xls");
        } catch (const std::exception&) {
            refuse(QT_TRANSLATE_NOOP("curve", "cannot keep it in a temporary file"));
        }
        {
            // The block closes the file before the program is started on it; a failed write shows
            // up at the flush.
            std::ofstream out(platform::pathOf(temporary_.path()), std::ios::binary);
            out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
            if (!out.flush())
                refuse(QT_TRANSLATE_NOOP("curve", "cannot keep it in a temporary file"));
        }
        std::unique_ptr<platform::ChildProcess> child;
        try {
            // An empty program path is thrown as a Failure so that it gets the same refusal as a
            // start that fails.
            if (reading.program.empty())
                throw platform::Failure("no program");
            child = std::make_unique<platform::ChildProcess>(
                reading.program, std::vector<std::string>{hexOf(temporary_.path()), hexOf(sheet)},
                kXlsReaderLimits);
        } catch (const platform::Failure&) {
            refuse(QT_TRANSLATE_NOOP("curve", "its reader, fenquar-xls-cells, cannot be started"));
        }
        // frames_ is optional because the child exists only once the temporary has been written.
        frames_.emplace(std::move(child), reading);
        // The head is read here, so a missing sheet or a refusal is thrown from openXls itself.
        readHead(sheet);
    }

    const std::string& sheetName() const override { return sheetName_; }
    const std::vector<std::string>& sheetNames() const override { return sheetNames_; }
    const std::string& bytes() const override { return bytes_; }

    // Rows count from 1 (the frame's row + 1), and columns without a cell become empty texts of
    // kind Text. With cells (0,0), (0,2), (1,1), the first call returns row 1 as three cells with
    // the middle one empty, keeping (1,1) pending; the second returns row 2 and meets End; the
    // third returns false.
    bool next(Row& row) override {
        row = Row{};
        std::size_t rowText = 0;
        while (pending_ || readCell()) {
            if (!row.cells.empty() && pendingRow_ + 1 != row.number)
                return true; // the pending cell starts the next row
            row.number = pendingRow_ + 1;
            rowText += pendingText_.size();
            if (rowText > kMostRowTextBytes)
                refuse(kGarbled);
            // readCell keeps the columns of a row ascending, so this only grows the vectors and
            // earlier cells stay.
            row.cells.resize(pendingColumn_ + 1u);
            row.kinds.resize(pendingColumn_ + 1u, curve::CellKind::Text);
            row.cells[pendingColumn_] = std::move(pendingText_);
            row.kinds[pendingColumn_] = pendingKind_;
            pending_ = false;
        }
        return !row.cells.empty();
    }

private:
    // The sheets' names and the chosen sheet's size, or the refusal.
    void readHead(const std::string& sheet) {
        std::string payload;
        for (;;) {
            switch (frames_->next(payload)) {
            case XlsFrame::Sheet:
                // The same bounds the writing program applies.
                if (sheetNames_.size() == kMostXlsSheets || payload.size() > kMostXlsSheetNameBytes)
                    refuse(kGarbled);
                sheetNames_.push_back(payload);
                continue;
            case XlsFrame::Missing:
                // Missing makes sense only when a name was asked for and none of the listed names
                // is that name.
                if (sheet.empty() ||
                    std::find(sheetNames_.begin(), sheetNames_.end(), sheet) != sheetNames_.end())
                    refuse(kGarbled);
                throw curve::RunRefused::missingSheet(sheet, sheetNames_);
            case XlsFrame::Refused:
                refuseFor(payload);
            case XlsFrame::Chosen:
                chosen(payload, sheet);
                return;
            // A Cell or End before Chosen is garbled.
            default:
                refuse(kGarbled);
            }
        }
    }

    void chosen(const std::string& payload, const std::string& sheet) {
        if (payload.size() != 8)
            refuse(kGarbled);
        const std::uint32_t index = littleEndian(payload, 0, 2);
        rows_ = littleEndian(payload, 2, 4);
        columns_ = littleEndian(payload, 6, 2);
        // The index must name a listed sheet, the very one asked for if a name was given, and the
        // size must fit the Excel 97-2003 grid.
        if (index >= sheetNames_.size() || (!sheet.empty() && sheetNames_[index] != sheet) ||
            rows_ > kXlsRows || columns_ > kXlsColumns)
            refuse(kGarbled);
        sheetName_ = sheetNames_[index];
    }

    // The next cell into pending_; false at the sheet's end.
    bool readCell() {
        if (done_)
            return false;
        std::string payload;
        switch (frames_->next(payload)) {
        case XlsFrame::Cell:
            break;
        case XlsFrame::End:
            frames_->finish();
            done_ = true;
            return false;
        case XlsFrame::Refused:
            refuseFor(payload);
        default:
            refuse(kGarbled);
        }
        // A cell frame must carry at least one byte of text, since the writer sends no empty
        // cells.
        if (payload.size() <= kXlsCellHead || payload.size() > kMostXlsFrameBytes)
            refuse(kGarbled);
        const std::uint32_t row = littleEndian(payload, 0, 4);
        const std::uint32_t column = littleEndian(payload, 4, 2);
        const auto kind = static_cast<curve::CellKind>(payload[6]);
        // Each cell must come strictly after the last in row-major order; seen_ exempts the first,
        // and a repeated position is refused.
        const bool ordered =
            !seen_ || row > pendingRow_ || (row == pendingRow_ && column > pendingColumn_);
        if (row >= rows_ || column >= columns_ || !ordered ||
            (kind != curve::CellKind::Text && kind != curve::CellKind::Number &&
             kind != curve::CellKind::Percent && kind != curve::CellKind::Date))
            refuse(kGarbled);
        // pendingRow_ and pendingColumn_ also serve as the last position for the order check, even
        // after pending_ is cleared.
        seen_ = pending_ = true;
        pendingRow_ = row;
        pendingColumn_ = column;
        pendingKind_ = kind;
        pendingText_.assign(payload, kXlsCellHead);
        return true;
    }

    std::string bytes_, sheetName_;
    // before the program, which has it open: it goes after the program is reaped
    platform::Temporary temporary_;
    std::optional<Frames> frames_;
    std::vector<std::string> sheetNames_;
    std::uint32_t rows_ = 0, columns_ = 0;
    bool seen_ = false, pending_ = false, done_ = false;
    std::uint32_t pendingRow_ = 0, pendingColumn_ = 0;
    curve::CellKind pendingKind_ = curve::CellKind::Text;
    std::string pendingText_;
};

} // namespace

std::unique_ptr<SheetReader> openXls(std::string bytes, const std::string& sheet,
                                     const XlsReading& reading) {
    // All the opening work, and every refusal, happens in XlsReader's constructor.
    return std::make_unique<XlsReader>(std::move(bytes), sheet, reading);
}

#endif

} // namespace xlsx
