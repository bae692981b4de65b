/*
 * Finds a first edition installation, or takes over a restored backup, lists its swimmers and
 * converts their databases into a new one. The drive check, the search and the backup all end in
 * ShowKVRdbs, which fills m_family; cmdOpenNew_Click then settles m_targetPath, and runConversion
 * passes the job to the driver and copies the result into place. Search and conversion run on the
 * window's own thread and process events as they go, so m_searching and m_converting keep other
 * commands from starting in between. closeEvent records the finished database and offers the way
 * back to the main program.
 */
#include "ui/converter/frmConvt.h"

#include "ui_frmConvt.h"

#include "core/app/ProgressPacer.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/converter/ConvertDatabase.h"
#include "core/converter/ConverterFolders.h"
#include "core/converter/NewDatabaseName.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/converter/frmConvertRestore.h"
#include "ui/converter/frmSrch.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/KeyHandling.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>

namespace kvr::converter {

namespace {

const QString LF = QStringLiteral("\n");

const QString kFoundHelp =
    QStringLiteral("A copy of KVR has been found on the current drive.  Simply click the 'Start Conversion' button.");
const QString kNotFoundHelp = QStringLiteral("A copy of KVR was not found on the current drive in the normal location.");
const QString kSearchHelp = QStringLiteral("Use the 'File' menu to either search for an installed copy of KVR on the "
                                           "current drive, or select a different drive to search.");
const QString kRestoredHelp = QStringLiteral("Your KVR backup has been restored.  Simply click the 'Start Conversion' button.");
const QString kBackupHelp = QStringLiteral("You can also convert your KVR Database using a backup.  Just click on "
                                           "'File' then 'Convert KVR Backup'.");

// How often a running search lets the window repaint and take clicks.
constexpr int kSearchEventsMs = 50;

} // namespace

// What the conversion shows while it runs: messages and table names in the status bar, the
// progress of each copy step.
class frmConvt::Progress : public ConvertProgress {
public:
    explicit Progress(frmConvt& window) : m_w(window) {}
    // A report with text updates both panels; one without text takes back one wait cursor, if
    // there is one. Processing events here is what keeps the window painted during the conversion.
    void status(const QString& text, const QString& table) override {
        if (!text.isEmpty()) {
            m_w.showPanel(2, text);
            m_w.showPanel(1, QStringLiteral("Current Table: ") + table);
        } else if (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
        m_w.letEventsThrough();
    }
    void copyStarted() override {
        m_w.m_ui->SSPProgressT->setValue(0);
        m_w.m_ui->SSPProgressT->show();
        m_w.m_ui->cmdOpenNew->hide();
        m_w.m_ui->lblConvert__4->show();
        m_w.letEventsThrough();
    }
    void percent(int value) override {
        // Values outside the bar's range are capped, so 104 shows as 100.
        m_w.m_ui->SSPProgressT->setValue(std::clamp(value, 0, 100));
        m_w.letEventsThrough();
    }
    void copyFinished() override {
        m_w.m_ui->lblConvert__4->hide();
        m_w.m_ui->SSPProgressT->hide();
    }

private:
    frmConvt& m_w;
};

// The started program keeps running after this one ends. False means that it could not be started.
bool startDetachedProgram(const QString& program) { return QProcess::startDetached(program, {}); }

QString mainProgramBeside() { return QCoreApplication::applicationDirPath() + QStringLiteral("/KVR-E"); }

// Without a family source the window uses its own m_jetFamily. The services are moved into
// members, and an empty driver or starter is allowed: the places that call them test for it first.
frmConvt::frmConvt(Workspace& ws, FamilySource* family, ConverterServices services, QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_familySource(family ? *family : m_jetFamily),
      m_ui(std::make_unique<Ui::frmConvt>()), m_driver(std::move(services.driver)),
      m_starter(std::move(services.starter)), m_mainProgram(std::move(services.mainProgram)),
      m_currentDrive(std::move(services.drive)) {
    m_ui->setupUi(this);
    nameArrays(this);
    m_panel1 = new QLabel(this);
    m_panel1->setObjectName(arrayName(QStringLiteral("StatusBar1Panel"), 1));
    m_panel2 = new QLabel(this);
    m_panel2->setObjectName(arrayName(QStringLiteral("StatusBar1Panel"), 2));
    m_ui->StatusBar1->addWidget(m_panel1, 1);
    m_ui->StatusBar1->addWidget(m_panel2, 1);
    // The family name keeps one line's height, also while the list is hidden.
    m_ui->lblFamily__1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ui->lblFamily__1->setMinimumHeight(m_ui->lblFamily__1->fontMetrics().height() + 6);
    m_ui->cmdCancel->hide();
    m_ui->lblConvert__4->hide();
    m_ui->SSPProgressT->hide();

    connect(m_ui->mnuSearch, &QAction::triggered, this, &frmConvt::mnuSearch_Click);
    connect(m_ui->mnuDrive, &QAction::triggered, this, &frmConvt::mnuDrive_Click);
    connect(m_ui->mnuConvertBackup, &QAction::triggered, this, &frmConvt::mnuConvertBackup_Click);
    connect(m_ui->mnuExit, &QAction::triggered, this, &frmConvt::mnuExit_Click);
    connect(m_ui->mnuHelp, &QAction::triggered, this, &frmConvt::mnuHelp_Click);
    connect(m_ui->cmdOpenNew, &QPushButton::clicked, this, &frmConvt::cmdOpenNew_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmConvt::cmdCancel_Click);
    // The main program's course conversion window has the same name: this one's page is its own.
    setProperty(basErrors::kHelpPageProperty, QStringLiteral("KVR-EConversion"));
    keyRuns(this, QKeySequence(Qt::Key_F1), [this] { mnuHelp_Click(); });

    // Comes last, because it writes to the panels and widgets set up above.
    Form_Load();
}

frmConvt::~frmConvt() = default;

void frmConvt::Form_Load() {
    m_userName = InstallationUserName();
    m_workFolder = ConverterWorkFolder();
    m_dataFolder = ConverterDataFolder();
    ShowKVREInfo();
    adjustSize();
}

// Any number other than 1 means the second panel.
void frmConvt::showPanel(int panel, const QString& text) { (panel == 1 ? m_panel1 : m_panel2)->setText(text); }

// User input is let through as well, so a menu command, Cancel Search or the close box can run in
// the middle of a search or conversion. Code that continues after this call must expect changed
// flags.
void frmConvt::letEventsThrough() { QCoreApplication::processEvents(); }

// The list on screen and m_family are emptied together, since the conversion takes its databases
// from m_family and not from the list.
void frmConvt::clearFamily() {
    m_ui->lstDBs->clear();
    m_ui->lblFamily__1->clear();
    m_family = FamilyList();
}

void frmConvt::showNotFound(const QString& helpText) {
    m_ui->lblConvert__0->hide();
    m_ui->lstDBs->hide();
    m_ui->cmdOpenNew->hide();
    m_ui->lblHelp->setText(helpText);
    m_ui->lblHelp->show();
    // During the constructor the window is not visible yet, and Form_Load adjusts the size itself.
    if (isVisible()) closeUpOverHidden(this);
}

void frmConvt::ShowKVREInfo() {
    showPanel(1, QStringLiteral("Current Drive: ") + m_currentDrive);
    // An empty result means that the drive has no copy in the normal location; the window then
    // explains the search and the backup instead.
    const QString found = FindNormalLocation(m_currentDrive);
    if (!found.isEmpty()) {
        showPanel(2, found);
        m_firstEditionFolder = found;
        ShowKVRdbs(false);
        return;
    }
    showNotFound(kNotFoundHelp + LF + LF + kSearchHelp + LF + LF + kBackupHelp);
    showPanel(2, QStringLiteral("You need to search for an existing copy of KVR."));
}

// Shows the family of the installation folder or, for a backup, of the work folder. It returns
// false only when KVR.EXE is missing from the installation folder; an empty family still gives
// true, but with the start button hidden.
bool frmConvt::ShowKVRdbs(bool fromBackup) {
    // A newly chosen installation is the source of every old database from now on.
    if (!fromBackup) m_restoredBackup = false;
    if (!fromBackup && FindFileNoCase(m_firstEditionFolder, QStringLiteral("KVR.EXE")).isEmpty()) {
        showPanel(2, QStringLiteral("KVR for Windows not found on drive: ") + m_currentDrive);
        clearFamily();
        showNotFound(kNotFoundHelp + LF + LF + kSearchHelp + LF + kBackupHelp);
        return false;
    }
    if (fromBackup) {
        showPanel(2, QStringLiteral("KVR backup file restored."));
        MsgBox(QStringLiteral("Restore completed successfully..."), mb::OKOnly, kConverterTitle);
    } else {
        showPanel(2, QStringLiteral("KVR for Windows found on drive: ") + m_currentDrive);
    }
    m_ui->cmdOpenNew->show();
    m_ui->lblConvert__0->show();
    m_ui->lstDBs->show();
    clearFamily();
    // Lets the emptied list and the new texts appear before the family database is read.
    letEventsThrough();
    letEventsThrough();

    // The family database is read and closed again: nothing of the work folder stays open.
    const QString folder = fromBackup ? m_workFolder : m_firstEditionFolder;
    const QString family = FamilyDatabasePath(folder);
    // With no path or after a failed read, m_family stays as clearFamily left it, so the branch
    // for no swimmers follows.
    if (!family.isEmpty()) {
        QStringList names;
        QString error;
        if (m_familySource.readNames(family, &names, &error))
            m_family = BuildFamilyList(names);
        else
            MsgBox(QStringLiteral("The family database could not be read: ") + family + QLatin1Char('\r') + error,
                   mb::OKOnly, kConverterTitle);
    }
    m_ui->lblFamily__1->setText(m_family.familyName);
    m_ui->lstDBs->addItems(m_family.swimmers);
    if (m_family.swimmers.isEmpty()) {
        // Nothing to pair with an old database: there is nothing to convert.
        m_ui->cmdOpenNew->hide();
        m_ui->lblHelp->hide();
        showPanel(2, QStringLiteral("No KVR athletes to convert were found."));
        return true;
    }
    showPanel(2, QStringLiteral("KVR file ready to Convert"));
    // Whichever way the family was found (normal location, search or backup), the help says what next.
    m_ui->lblHelp->setText(fromBackup ? kRestoredHelp : kFoundHelp + LF + LF + kBackupHelp);
    m_ui->lblHelp->show();
    return true;
}

// m_searching is both the guard against a second command and the stop signal: cmdCancel_Click and
// closeEvent clear it, and keepGoing then returns false to the search.
void frmConvt::mnuSearch_Click() {
    if (m_searching || m_converting) return;
    clearFamily();
    m_ui->cmdCancel->setText(QStringLiteral("Cancel Search"));
    m_ui->cmdCancel->show();
    showPanel(2, QStringLiteral("Searching for KVR files"));
    m_searching = true;
    m_ui->lblRecords->setText(QStringLiteral("Searching for KVR"));

    ProgressPacer eventPacer(kSearchEventsMs);
    SearchControl control;
    control.keepGoing = [&] {
        // Events are processed only when the pacer says so, as doing it at every call would slow
        // the search down.
        if (eventPacer.due()) {
            letEventsThrough();
            eventPacer.restart();
        }
        return m_searching;
    };
    // Each folder shows shortened in the middle to the panel's width: the window does not widen for it.
    control.folderShown = [this](const QString& folder) {
        showPanel(2, m_panel2->fontMetrics().elidedText(folder, Qt::ElideMiddle, m_panel2->contentsRect().width()));
    };
    QString last;
    const QString found = FindFileRecursive(m_currentDrive, QStringLiteral("KVR.EXE"), control, &last);
    // Must also be cleared after a find, or the menu commands would go on refusing to run.
    m_searching = false;

    m_ui->lblRecords->clear();
    m_ui->cmdCancel->hide();
    // With nothing found, the folder is the one the search left in last; ShowKVRdbs looks for
    // KVR.EXE there itself and reports when it is missing.
    m_firstEditionFolder = found.isEmpty() ? last : found;
    // The window may have been closed while the search processed events, and then nothing more is
    // shown.
    if (m_closed) return;
    ShowKVRdbs(false);
}

// The search stands still while the question is open, because this click is handled inside its
// event processing. On No it simply goes on.
void frmConvt::cmdCancel_Click() {
    if (MsgBox(QStringLiteral("Cancel Search ?"), mb::YesNo, kConverterTitle) == MsgResult::Yes) m_searching = false;
}

void frmConvt::mnuDrive_Click() {
    if (m_searching || m_converting) return;
    {
        frmSrch drives(SearchRoots(), m_currentDrive, this);
        drives.exec();
        // The drive is taken over however the dialog was closed, and the normal location is then
        // checked again.
        m_currentDrive = drives.currentDrive();
    }
    showPanel(1, QStringLiteral("Current Drive: ") + m_currentDrive);
    showPanel(2, QString());
    ShowKVREInfo();
}

void frmConvt::mnuConvertBackup_Click() {
    if (m_searching || m_converting) return;
    bool restored = false;
    {
        frmConvertRestore restore(m_workFolder, this);
        restore.exec();
        restored = restore.FileRestored();
    }
    // Without a restore the family shown so far stays as it is.
    if (!restored) return;
    clearFamily();
    letEventsThrough();
    letEventsThrough();
    ShowKVRdbs(true);
    // Tells runConversion that the databases come from the work folder. The mark stays until
    // ShowKVRdbs is called for an installation.
    m_restoredBackup = true;
}

void frmConvt::mnuExit_Click() { close(); }

void frmConvt::mnuHelp_Click() { basErrors::ShowHelpTopic(this); }

void frmConvt::cmdOpenNew_Click() {
    if (m_searching || m_converting) return;
    const std::optional<QString> name = AskNewDatabaseName(m_userName);
    if (!name) return;
    m_targetPath = TargetPathFor(m_dataFolder, *name);
    // No is the default button, so a hasty Enter keeps the existing file. Even after Yes nothing
    // is removed here; the file stays until the new database is ready.
    if (QFileInfo::exists(m_targetPath) &&
        MsgBox(QStringLiteral("Overwrite existing ") + m_targetPath + QStringLiteral("?"),
               mb::YesNo | mb::DefaultButton2, QStringLiteral("Delete Existing")) != MsgResult::Yes)
        return;
    // After a failure the window stays open for another try.
    if (runConversion()) close();
}

bool frmConvt::runConversion() {
    // While this is set, closeEvent ignores the close box and the menu commands return at once,
    // although events are processed during the conversion.
    m_converting = true;
    m_ui->lblHelp->hide();
    showPanel(1, QStringLiteral("Current Drive: ") + m_currentDrive);
    ConvertJob job;
    job.firstEditionFolder = m_firstEditionFolder;
    job.workFolder = m_workFolder;
    job.fromRestoredBackup = m_restoredBackup;
    job.databases = m_family.databases;
    Progress progress(*this);
    QString newDatabase;
    bool converted = false;
    try {
        // A missing driver counts as a conversion that failed, without a message.
        converted = m_driver && m_driver(m_ws.session(), job, progress, &newDatabase);
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmConvt.ImportFromKVR"), basErrors::toError(e), false);
        converted = false;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Must be cleared before cmdOpenNew_Click closes the window, since closeEvent would otherwise
    // ignore that close.
    m_converting = false;
    if (!converted) return false;
    // The finished database replaces a file of the chosen name only once it is copied whole.
    QString why;
    if (!PlaceConvertedDatabase(newDatabase, m_targetPath, &why)) {
        showPanel(2, QStringLiteral("The converted database was not copied"));
        MsgBox(QStringLiteral("The converted database could not be copied to ") + m_targetPath +
                   QStringLiteral(".") + (why.isEmpty() ? QString() : QLatin1Char('\r') + why),
               mb::OKOnly, kConverterTitle);
        return false;
    }
    // Set only after the copy succeeded; closeEvent records a database only when this path is not
    // empty.
    m_convertedPath = m_targetPath;
    return true;
}

void frmConvt::closeEvent(QCloseEvent* event) {
    if (m_converting) {
        event->ignore();
        return;
    }
    // A further close after the first is accepted without asking or recording again.
    if (m_closed) {
        event->accept();
        return;
    }
    // Stops a running search, which ends at its next keepGoing call.
    m_searching = false;
    // Only a database that was converted and copied into place is recorded for the main program.
    if (!m_convertedPath.isEmpty()) SaveLastDatabase(m_ws.session(), m_convertedPath);
    if (MsgBox(QStringLiteral("Return to KVR ENCORE Main Menu ?"), mb::YesNo, kConverterTitle) == MsgResult::Yes) {
        // An empty starter is treated like a failed start: the message appears and the window
        // closes all the same.
        const bool started = m_starter && m_starter(m_mainProgram);
        if (!started) MsgBox(QStringLiteral("KVR-E could not be started: ") + m_mainProgram, mb::OKOnly, kConverterTitle);
    }
    // Lets a search that is still unwinding see that the window is gone, so it leaves the widgets
    // alone.
    m_closed = true;
    event->accept();
    emit programEnded();
}

} // namespace kvr::converter
