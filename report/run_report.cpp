#include "run_report.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdlib>

#include "platform/platform.h"

namespace report {

namespace {

// The report is drawn into files, never onto a screen: the offscreen platform
// serves it with or without a display, and a stale DISPLAY (an ssh session
// gone) cannot abort the run. A platform the user chose is kept.
void chooseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Qt remarks on a missing XDG_RUNTIME_DIR, which is usual for batch jobs and
// services and does not touch the report; the rest of its messages pass.
QtMessageHandler qtMessages = nullptr;
void quietAboutRuntimeDir(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    qtMessages(type, context, text);
}

// A report that cannot be written is known before the run writes its CSV: a
// file it may not replace, a folder it may not make a file in.
void probeWriting(const std::string& path) {
    try {
        const platform::Resolved resolved = platform::followLinks(path);
        const std::optional<platform::FileStatus> status = platform::statusOf(resolved.path);
        if (resolved.openFile || (status && status->kind != platform::FileStatus::Kind::Regular))
            return; // a device, written in place
        if (status)
            platform::checkWritable(resolved.path);
        platform::EndingHeld held;
        platform::OutputFile probe = platform::OutputFile::temporaryBeside(resolved.path, {});
        const platform::Temporary made(probe.path());
        probe.close(); // before the guard removes it
    } catch (const platform::Failure& e) {
        throw Error(Error::Kind::CannotWrite, path, e.what());
    }
}

} // namespace

RunReport::RunReport(std::string path, Language language, std::string inputName,
                     std::string version, Identification id, Layout layout)
    : path_(std::move(path)) {
    if (!formatOf(path_))
        throw Error(Error::Kind::NotAReportFile, path_);
    checkWritable(*formatOf(path_), path_);
    probeWriting(path_);
    run_.inputName = std::move(inputName);
    run_.version = std::move(version);
    run_.language = language;
    run_.id = std::move(id);
    run_.layout = layout;
    collector_ = std::make_unique<Collector>(layout);
    run_.time = QDateTime::currentDateTime();
    if (!QGuiApplication::instance()) {
        chooseOffscreenPlatform();
        qtMessages = qInstallMessageHandler(quietAboutRuntimeDir);
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    registerShippedFonts();
}

RunReport::~RunReport() = default;

Row rowOf(const curve::RowView& view) {
    Row row;
    row.line = view.line;
    row.assign(view);
    if (view.result) {
        static_cast<curve::RowResult&>(row) = *view.result;
        row.PwComputed = !view.result->PwUsed.empty();
    }
    return row;
}

void RunReport::row(const curve::RowView& view) {
    if (view.format)
        run_.format = *view.format;
    if (view.blank || view.summary || !view.result) // a summary row is no point of the curve
        return;
    collector_->add(rowOf(view), run_.format);
}

void RunReport::described(const curve::RunDescription& d) {
    const auto kindOf = [&](curve::Quantity q) { return d.sources[std::size_t(q)].kind; };
    using Kind = curve::QuantitySource::Kind;
    run_.computedPe = kindOf(curve::Quantity::Pe) == Kind::Computed;
    run_.computedMe = kindOf(curve::Quantity::Me) == Kind::Computed;
    // a Pw column with td, tw beside it is computed where it is empty
    const bool humidity = kindOf(curve::Quantity::td) == Kind::Column &&
                          (kindOf(curve::Quantity::tw) == Kind::Column ||
                           kindOf(curve::Quantity::phi) == Kind::Column);
    if (kindOf(curve::Quantity::Pw) == Kind::Psychrometer || humidity)
        run_.pwRule = d.pwRule;
}

void RunReport::preamble(std::string_view line) {
    readPreamble(std::string(line), run_);
}

Run RunReport::finish() {
    collector_->finish(run_);
    return std::move(run_);
}

int RunReport::write(const Placement& place) {
    collector_->finish(run_);
    return report::write(run_, path_, place);
}

} // namespace report
