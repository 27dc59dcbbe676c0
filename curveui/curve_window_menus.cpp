// The curve window's menus and their actions: files, recent files, copying, the language
// and the user's guide.
#include "curve_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "chart_view.h"
#include "file_hints.h"
#include "identification_dialog.h"
#include "prompts.h"
#include "qt_text.h"
#include "row_model.h"
#include "run_list.h"
#include "settings_panel.h"
#include "words.h"

namespace curveui {

namespace {

// Builds the window's menu bar and the actions behind it, each given an object name so that
// action(name) can find it. The File entries open the prompts, start their dialogs in the folder
// kept under "files/folder", and pass what was picked to open, addRuns or the saving and report
// methods. The recent files live under "files/recent": addRecent keeps at most kMostRecent
// absolute paths, newest first, and rebuilds the menu through fillRecentMenu. The language the
// user picks is only stored, so it takes effect the next time the window opens. The guide dialog
// is made once and reused.
constexpr int kMostRecent = 8;

} // namespace

void CurveWindow::buildMenus() {
    // Adds an action to `menu` and names it, which is what action(name) finds it by through
    // findChild. The shortcut is set only when one is given. `handler` is connected with the
    // window as its context, and the action is returned so a caller can adjust it.
    const auto make = [this](QMenu* menu, const QString& name, const QString& text,
                             const QKeySequence& shortcut, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // An empty path means the dialog was cancelled, so nothing is opened.
    make(file, QStringLiteral("open"), tr("&Open…"), QKeySequence::Open, [this] {
        const QString folder = settings_.value(QStringLiteral("files/folder")).toString();
        const QString path = prompts_.openFileName(this, folder);
        if (!path.isEmpty())
            open(path);
    });
    // Each picked file becomes a run beside those already open; with nothing open, addRuns opens
    // the first one as open would.
    make(file, QStringLiteral("addRun"), tr("&Add run…"), QKeySequence(), [this] {
        const QString folder = settings_.value(QStringLiteral("files/folder")).toString();
        const QStringList paths = prompts_.openFileNames(this, folder);
        if (!paths.isEmpty())
            addRuns(paths);
    });
    recentMenu_ = file->addMenu(tr("&Recent files"));
    recentMenu_->setObjectName(QStringLiteral("recent"));
    file->addSeparator();
    make(file, QStringLiteral("save"), tr("&Save results…"), QKeySequence::Save, [this] {
        const QFileInfo input(file_);
        // The name is put beside the input file: /bench/a.b.csv has "a.b" as its completeBaseName,
        // so the suggestion is /bench/a.b.corrected.csv.
        const QString suggested =
            input.dir().filePath(input.completeBaseName() + QStringLiteral(".corrected.csv"));
        const QString path =
            prompts_.saveFileName(this, tr("Save the results"), suggested,
                                  tr("CSV files (*.csv);;Excel workbooks (*.xlsx);;All files (*)"));
        if (!path.isEmpty())
            saveResults(path);
    });
    make(file, QStringLiteral("saveComparison"), tr("Save &comparison…"), QKeySequence(), [this] {
        // Named after the base run's file. updateActions enables this action only when there is
        // more than one run and the comparison is comparable.
        const QFileInfo base(runs_->at(runs_->base()).path);
        const QString suggested =
            base.dir().filePath(base.completeBaseName() + QStringLiteral(".comparison.csv"));
        const QString path =
            prompts_.saveFileName(this, tr("Save the comparison"), suggested,
                                  tr("CSV files (*.csv);;Excel workbooks (*.xlsx);;All files (*)"));
        if (!path.isEmpty())
            saveComparison(path);
    });
    make(file, QStringLiteral("exportReport"), tr("&Export report…"), QKeySequence(), [this] {
        // The identification is asked for before the path, so cancelling the form ends the export
        // without a file dialog.
        const std::optional<report::Identification> id = askIdentification();
        if (!id)
            return;
        const QFileInfo input(file_);
        const QString suggested =
            input.dir().filePath(input.completeBaseName() + QStringLiteral(".report.pdf"));
        const QString path =
            prompts_.saveFileName(this, tr("Export the report"), suggested,
                                  tr("PDF (*.pdf);;SVG pages (*.svg);;PNG pages (*.png)"));
        if (!path.isEmpty())
            exportReport(path, *id);
    });
    make(file, QStringLiteral("exportComparisonReport"), tr("Export co&mparison report…"),
         QKeySequence(), [this] {
             // the comparison's own title and remarks; each run's identification is its own
             report::Identification id;
             if (!prompts_.askIdentification(this, id))
                 return;
             const QFileInfo base(runs_->at(runs_->base()).path);
             const QString suggested =
                 base.dir().filePath(base.completeBaseName() + QStringLiteral(".comparison.pdf"));
             const QString path =
                 prompts_.saveFileName(this, tr("Export the comparison report"), suggested,
                                       tr("PDF (*.pdf);;SVG pages (*.svg);;PNG pages (*.png)"));
             if (!path.isEmpty())
                 exportComparisonReport(path, id);
         });
    make(file, QStringLiteral("print"), tr("&Print…"), QKeySequence::Print,
         [this] { printReport(false); });
    make(file, QStringLiteral("printPreview"), tr("Print pre&view…"), QKeySequence(),
         [this] { printReport(true); });
    file->addSeparator();
    make(file, QStringLiteral("quit"), tr("&Quit"), QKeySequence::Quit, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* copy = make(edit, QStringLiteral("copy"), tr("&Copy"), QKeySequence::Copy,
                         [this] { copySelection(); });
    // With a window-wide context Ctrl+C works whichever widget has focus, and copySelection copies
    // from whichever table is in front.
    copy->setShortcutContext(Qt::WindowShortcut);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    QMenu* language = options->addMenu(tr("&Language"));
    auto* languages = new QActionGroup(this);
    const QString chosen = settings_.value(QStringLiteral("language")).toString();
    for (const auto& [code, name] : {std::pair{QStringLiteral("zh"), QStringLiteral("中文 (&Z)")},
                                     std::pair{QStringLiteral("en"), QStringLiteral("&English")}}) {
        QAction* action = language->addAction(name);
        action->setObjectName(QStringLiteral("language-") + code);
        action->setCheckable(true);
        action->setActionGroup(languages);
        // With nothing stored, the entry that matches the language words::current() reports is
        // checked; otherwise the stored code decides.
        const bool current = chosen.isEmpty() ? (code == QLatin1String("zh")) ==
                                                    (words::current() == words::Language::Chinese)
                                              : chosen == code;
        action->setChecked(current);
        // Only stores the code and tells the user; the words shown now stay as they are until the
        // window opens again.
        connect(action, &QAction::triggered, this, [this, code = code] {
            settings_.setValue(QStringLiteral("language"), code);
            statusBar()->showMessage(tr("The language changes when the window is opened again."),
                                     8000);
        });
    }
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    make(help, QStringLiteral("guide"), tr("&User's guide"), QKeySequence::HelpContents,
         [this] { showGuide(); });
    // Needs recentMenu_, which is created above.
    fillRecentMenu();
}

// The guide is read from the embedded resource in the current language. When that resource cannot
// be opened, an error box is shown and no dialog appears.
void CurveWindow::showGuide() {
    // the guide's source is in docs/, embedded: the same text the reference pages point at
    const QString name = words::current() == words::Language::Chinese
                             ? QStringLiteral(":/docs/curve-window-guide.zh_CN.md")
                             : QStringLiteral(":/docs/curve-window-guide.en.md");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts_.showError(this, tr("The user's guide is missing from this build."));
        return;
    }
    // The dialog is looked up by its object name, so later calls reuse the one made the first time
    // instead of stacking copies.
    auto* dialog = findChild<QDialog*>(QStringLiteral("guideDialog"));
    if (!dialog) {
        dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("guideDialog"));
        dialog->setWindowTitle(tr("User's guide"));
        auto* layout = new QVBoxLayout(dialog);
        auto* text = new QTextBrowser(dialog);
        text->setObjectName(QStringLiteral("guide"));
        text->setAccessibleName(tr("User's guide"));
        text->setOpenExternalLinks(false);
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        layout->addWidget(buttons);
        // Never larger than the window itself, so on a small screen it stays within it.
        dialog->resize(QSize(640, 560).boundedTo(size()));
    }
    // The text is loaded again on each call, so the reused dialog always holds the current file's
    // contents.
    dialog->findChild<QTextBrowser*>(QStringLiteral("guide"))
        ->setMarkdown(QString::fromUtf8(file.readAll()));
    // The dialog is not modal, and a reused one may be behind the window: raise and activateWindow
    // bring it to the front.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QStringList CurveWindow::recentFiles() const {
    return settings_.value(QStringLiteral("files/recent")).toStringList();
}

void CurveWindow::addRecent(const QString& path) {
    // Using the absolute path means the same file reached through different relative paths appears
    // only once in the list.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentFiles();
    // Removing the path and then prepending it moves a known file to the front. A new file makes a
    // full list of 8 grow to 9, and the loop below drops the oldest.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kMostRecent)
        recent.removeLast();
    settings_.setValue(QStringLiteral("files/recent"), recent);
    // The file's folder is where the next Open or Add run dialog starts.
    settings_.setValue(QStringLiteral("files/folder"), QFileInfo(absolute).absolutePath());
    fillRecentMenu();
}

void CurveWindow::fillRecentMenu() {
    // The menu is rebuilt from scratch after each change, so stale entries and their connections
    // go with it.
    recentMenu_->clear();
    const QStringList recent = recentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // Numbered from 1 with mnemonics (&1, &2, …). The full path is kept as the tooltip and the
        // data, while only the file name is shown.
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { open(path); });
    }
    // With no recent files the submenu is disabled rather than shown empty.
    recentMenu_->setEnabled(!recent.isEmpty());
}

} // namespace curveui
