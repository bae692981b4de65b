#include "ui/interchange/frmImpPX.h"

#include "core/app/AppPaths.h"

#include "ui_frmImpPX.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/ImportReports.h"
#include "core/interchange/import/KvnImport.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/session/WorkFolders.h"
#include "core/session/Workspace.h"
#include "platform/archive/ZipReader.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace kvr {

using namespace import;

namespace {

const QString kNoValidFile = QStringLiteral("No valid import file selected.");
const QString kStopQuestion = QStringLiteral("Do you want to stop importing this file?");
const QString kStopTitle = QStringLiteral("Orvane's KVR ENCORE");

// The upper-cased extension of a path with its dot; names are compared without case but the
// file is always opened by the path as given.
QString upperExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

// A pass lets events through (paints, Cancel) at most this often, not at every record.
constexpr qint64 kEventsEveryMs = 30;
constexpr int kEventsAtStart = 16;

QLabel* labelAt(const std::array<QLabel*, 5>& labels, int index) {
    return index >= 0 && index < int(labels.size()) ? labels[size_t(index)] : nullptr;
}

// Backup archives of the maker's other programs, refused by the start of their own name.
struct RefusedArchive {
    const char* prefix;
    QString message;
};

QList<RefusedArchive> refusedArchives() {
    return {
        {"SWHWBK",
         QStringLiteral("The file you selected is a Orvane HEATWISE for Windows (ZUZ-ER) Backup file.\r"
                        "1. If you have ZUZ-ER, Restore this backup and then export meet results for your club to "
                        "import into KVR-E. \r\r2. Contact the meet host and ask them to provide you with the Meet "
                        "Results Export instead of a Database Backup.")},
        {"SWRVBK", QStringLiteral("The file you selected is a Orvane DA RU Backup file and cannot be used to import "
                                  "Meet Results.")},
        {"OVBACKUP", QStringLiteral("The file you selected is a Orvane DAR-AZ or ROR-IV Backup file and cannot be "
                                    "used to import Meet Results.")},
    };
}

} // namespace

frmImpPX::frmImpPX(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmImpPX>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmImpPX"));
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBarImport"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("StatusBarImport(1)"));
    m_statusBar->addWidget(m_statusPanel, 1);
    layout()->addWidget(m_statusBar);
    layout()->setContentsMargins(9, 9, 9, 0);

    for (int i = 0; i < 5; ++i) {
        m_lblChecked[i] = label(QStringLiteral("lblChecked"), i);
        m_lblImported[i] = label(QStringLiteral("lblImported"), i);
        m_lblInfo[i] = label(QStringLiteral("lblInfo"), i);
        m_lblRecs[i] = label(QStringLiteral("lblRecs"), i);
    }
    m_ui->lblRank->hide();
    m_ui->SSPProgress->hide();
    m_ui->SSPProgress->setRange(0, 100);
    // Splits are wanted by most families; the other options change what is stored and start off.
    m_ui->SSChkImport__3->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = cmdImp(i);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdImp_Click(i); });
    }
    // A modal window: nothing it shows changes under it; the helper gives its keys and runs the
    // file choice once the window shows.
    (new ChildWindow(this, nullptr, Follow::Nothing))->onActivate([this] {
        if (!m_activated && !Activate()) done(QDialog::Rejected);
    });
}

frmImpPX::~frmImpPX() = default;

QLabel* frmImpPX::label(const QString& name, int index) const {
    return findChild<QLabel*>(arrayName(name, index));
}

QPushButton* frmImpPX::cmdImp(int index) const {
    return findChild<QPushButton*>(arrayName(QStringLiteral("cmdImp"), index));
}

QString frmImpPX::statusText() const { return m_statusPanel->text(); }

bool frmImpPX::Activate() {
    m_activated = true;
    if (forReports) {
        // Loaded for reports: no options, and the counts are what the report lists.
        m_ui->SSFImp->hide();
        m_ui->SSPCounts->setTitle(QStringLiteral("File Statistics"));
        m_ui->lblSDIF__1->setText(QStringLiteral("DATA Reported"));
        setWindowTitle(QStringLiteral("Export/Import File Reports"));
        // The window closes up over the hidden options.
        layout()->activate();
        resize(width(), sizeHint().height());
    }
    if (!OpenPXFile()) {
        if (m_path.isEmpty()) MsgBox(kNoValidFile);
        return false;
    }
    if (!forReports && (m_ext == QLatin1String(".TXT") || m_ext == QLatin1String(".OV3"))) {
        setStatusText(QStringLiteral(" Checking for Athletes... "));
        // The family option is read at OK: the check accepts a file of any family member.
        ImportOptions check = options();
        check.familyMode = true;
        if (!OV3AthleteCheck(m_state, m_lines, m_ws.database(), *this, check)) return false;
    }
    return true;
}

bool frmImpPX::OpenPXFile() {
    m_path.clear();
    FileDialogSpec spec;
    // The import folder when one is set, else where the exports go (the export window's choice).
    spec.folder = basUtil::GetDirectories(m_ws.session(), 0);
    if (spec.folder.isEmpty()) spec.folder = basUtil::GetDirectories(m_ws.session(), 1);
    if (spec.folder.isEmpty()) spec.folder = AppPaths::dataFolder();
    spec.title = QStringLiteral("Import Results");
    // The service's files start "KVR-E_" (as its instructions say); older ones "KVRE_".
    if (forRVO)
        spec.filters = {QStringLiteral("RVO Result files (KVR-E_*.txt KVRE_*.txt)"), QStringLiteral("All files (*)")};
    else
        spec.filters = {QStringLiteral("Result files (*.ov3 *.zip *.px2 *.kvn *.sd3)"),
                        QStringLiteral("SDIF files (*.sd3)"), QStringLiteral("All files (*)")};
    const QString chosen = prompt().openFile(spec);
    if (chosen.isEmpty()) return false;

    QString path = chosen;
    if (upperExtension(chosen) == QLatin1String(".ZIP")) {
        const QString own = QFileInfo(chosen).fileName().toUpper();
        for (const RefusedArchive& refused : refusedArchives())
            if (own.startsWith(QLatin1String(refused.prefix))) {
                MsgBox(refused.message);
                return false;
            }
        path = GetPXFileFromZIP(chosen);
        if (path.isEmpty()) return false;
    }
    m_path = path;
    m_ui->lblClfile->setText(QDir::toNativeSeparators(path));
    m_ext = upperExtension(path);
    letEventsThrough();

    if (!ReadImportFile()) {
        m_path.clear();
        return false;
    }
    if (m_ext == QLatin1String(".OV3") || m_ext == QLatin1String(".TXT")) {
        setCountsVisible(QStringLiteral("lblChecked"), false);
        m_ui->lblSDIF__0->hide();
        ShowOV3FileInfo(m_state, *this, m_lines.value(0));
        ShowOV3MeetInfo(*this, m_lines.value(1));
        if (ov3FileType(m_lines.value(0)) == QLatin1String("04")) {
            MsgBox(QStringLiteral("Not valid for Import."));
            return false;
        }
        setStatusText(QStringLiteral(" Import File Checked - Click OK to ") +
                      (forReports ? QStringLiteral("Print") : QStringLiteral("Import")));
        return true;
    }
    if (m_ext == QLatin1String(".PX2") || m_ext == QLatin1String(".SD3")) {
        if (ShowSDIFFileInfo(m_state, *this) == kNoValidForImport) return false;
        const bool checked = SDIFCheck(m_state, m_lines, forReports, *this);
        // The meet of the file, as the check pass loaded it.
        const B1Record& meet = m_state.B1Rec;
        if (checked && !meet.MeetName.trimmed().isEmpty()) {
            setInfo(2, meet.MeetName.trimmed());
            if (meet.Start.isValid() && meet.Start != kNoDate && meet.Start != kBlankFileDate)
                setInfo(3, validDateText(meet.Start));
        }
        return checked;
    }
    if (m_ext == QLatin1String(".KVN")) {
        // Individual results and splits only; no meet on the header, no relays.
        setCountsVisible(QStringLiteral("lblChecked"), false);
        setCountsVisible(QStringLiteral("lblImported"), false);
        setCountsVisible(QStringLiteral("lblRecs"), false);
        for (int i : {2, 4}) {
            label(QStringLiteral("lblRecs"), i)->setVisible(true);
            label(QStringLiteral("lblImported"), i)->setVisible(true);
        }
        m_ui->lblSDIF__0->hide();
        m_ui->SSChkImport__4->hide();
        setInfo(0, QStringLiteral("Orvane's ROSTAVEL II"));
        setInfo(1, QStringLiteral("Individual Results"));
        for (int i : {3, 4}) {
            label(QStringLiteral("lbPrompt"), i)->hide();
            label(QStringLiteral("lblInfo"), i - 1)->hide();
        }
        return true;
    }
    return true;
}

bool frmImpPX::ReadImportFile() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatusText(QStringLiteral("Initial File Check... "));
    struct Restore {
        frmImpPX* window;
        ~Restore() {
            window->setStatusText(QString());
            QApplication::restoreOverrideCursor();
        }
    } restore{this};

    const Session& s = m_ws.session();
    CurrentSwimmer swimmer;
    swimmer.Athlete = s.gAthlete;
    swimmer.First = s.gAthleteFirst;
    swimmer.Last = s.gAthleteLast;
    swimmer.Pref = s.gAthletePref;
    swimmer.Sex = s.gAthleteSex;
    // The user ticks "Import All Family Members in this File" after the file is read: the check
    // matches the whole family, and OK reads the box.
    BeginImportFile(m_state, swimmer, true, LoadFamily(m_ws.database()), m_path);

    QString unread;
    const QByteArray data = readResultsFile(m_path, &unread);
    if (!unread.isEmpty()) {
        MsgBox(QStringLiteral("Error reading file; ") + unread);
        return false;
    }
    if (data.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Error reading file; ") + QStringLiteral("Input past end of file"));
        return false;
    }

    if (m_ext == QLatin1String(".KVN")) {
        // A swimmer's own results file: imported, never reported.
        if (forReports) return false;
        const LineRead read = readKvnLines(data);
        m_lines = read.lines;
        return !m_lines.isEmpty() && RightSwimmer(m_lines.first(), swimmer);
    }
    FileKind kind = kindFromName(m_path);
    const LineRead read = readImportData(data, kind);
    if (!read.ok()) {
        if (read.problem.startsWith(QLatin1String("Line length error")))
            basErrors::ShowProgramError(read.problem);
        else if (read.problem == kPX2IntegrityText || read.problem == kOV3IntegrityText)
            MsgBox(read.problem);
        else
            MsgBox(QStringLiteral("Error reading file; ") + read.problem);
        return false;
    }
    m_lines = read.lines;
    if (read.kind == FileKind::SDIF || read.kind == FileKind::PX2) {
        if (!AcceptSdifHeader(m_state, m_lines, read.kind == FileKind::PX2, forReports)) {
            // The reason the file is refused is shown before the window closes.
            if (!m_state.gImportProblem.isEmpty()) MsgBox(m_state.gImportProblem);
            return false;
        }
    } else if (read.kind == FileKind::OV3) {
        if (!CheckOV3Header(m_state, m_lines.value(0), forReports)) {
            if (!m_state.gImportProblem.isEmpty()) MsgBox(m_state.gImportProblem);
            return false;
        }
    }
    return true;
}

QString frmImpPX::GetPXFileFromZIP(const QString& archivePath) {
    const QString folder = basUtil::WorkFolder(basUtil::kTempFolder, true);
    if (folder.isEmpty()) {
        MsgBox(QStringLiteral("There was an error extracting from your ZIP file.  Error: ") +
               QStringLiteral("the work folder cannot be made") + QLatin1Char('\r'));
        return QString();
    }
    archive::ZipReader reader(archivePath);
    const archive::ArchiveResult opened = reader.open();
    if (!opened.ok()) {
        MsgBox(QStringLiteral("There was an error extracting from your ZIP file.  Error: ") + opened.text +
               QLatin1Char('\r'));
        return QString();
    }
    QString problem;
    const QStringList extracted = extractImportArchive(archivePath, folder, &problem);
    if (!problem.isEmpty()) {
        MsgBox(QStringLiteral("There was an error extracting from your ZIP file.  Error: ") + problem + QLatin1Char('\r'));
        return QString();
    }
    QStringList usable;
    bool ov3Archive = false, px2Found = false;
    for (const QString& file : extracted) {
        const QString ext = upperExtension(file);
        if (ext == QLatin1String(".PX2") || ext == QLatin1String(".OV3") || ext == QLatin1String(".SD3")) usable << file;
        if (ext == QLatin1String(".OV3")) ov3Archive = true;
        if (ext == QLatin1String(".PX2")) px2Found = true;
    }
    // An archive with a PX2 file (the program's own results archive) offers it first: only it
    // carries the splits.
    if (px2Found) ov3Archive = false;
    if (usable.isEmpty()) {
        MsgBox(QStringLiteral("No import files found in the selected Zip file."));
        return QString();
    }
    // Only the members that can be chosen stay in the work folder.
    for (const QString& file : extracted) {
        const QString ext = upperExtension(file);
        const bool keep = usable.contains(file) && (forReports || !ov3Archive || ext == QLatin1String(".OV3"));
        if (!keep) QFile::remove(file);
    }
    QString text = QStringLiteral("The files inside the selected zip file have been unzipped to ") +
                   QDir::toNativeSeparators(folder) + QStringLiteral(".\r\r") +
                   QStringLiteral("These unzipped files will be listed after you click OK.") +
                   QStringLiteral("After the list is displayed, double click on the file you wish to ");
    if (forReports) {
        text += QStringLiteral("report.\r\r");
    } else {
        text += QStringLiteral("import.\r\r");
        text += ov3Archive ? QStringLiteral("Note that since this file contains Orvane specific ov3 files, only those "
                                            "files will be displayed.")
                           : QStringLiteral("Note that only *.px2 and *.sd3 files will be displayed.");
    }
    MsgBox(text);

    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Results");
    spec.folder = folder;
    if (forReports)
        spec.filters = {QStringLiteral("Reportable files (*.ov3 *.px2)"), QStringLiteral("SDIF files (*.sd3)")};
    else if (ov3Archive)
        spec.filters = {QStringLiteral("Result/Roster files (*.ov3)"), QStringLiteral("Parvex files (*.px2)"),
                        QStringLiteral("SDIF files (*.sd3)")};
    else // the PX2 filter comes first: it is the one shown
        spec.filters = {QStringLiteral("Parvex files (*.px2)"), QStringLiteral("Result/Roster files (*.ov3)"),
                        QStringLiteral("SDIF files (*.sd3)")};
    const QString chosen = prompt().openFile(spec);
    const QString ext = upperExtension(chosen);
    if (ext == QLatin1String(".PX2") || ext == QLatin1String(".OV3") || ext == QLatin1String(".SD3")) return chosen;
    return QString();
}

ImportOptions frmImpPX::options() const {
    ImportOptions o;
    o.overlayResults = m_ui->SSChkImport__0->isChecked();
    o.importSplits = m_ui->SSChkImport__3->isChecked();
    o.saveLeadOff = m_ui->SSChkImport__4->isChecked();
    o.familyMode = m_ui->chkImportAll->isChecked();
    return o;
}

void frmImpPX::cmdImp_Click(int index) {
    if (index == 1) {
        if (m_state.gBusy) {
            if (MsgBox(kStopQuestion, mb::YesNo | mb::Question, kStopTitle) == MsgResult::Yes) {
                m_stop = true;
                m_state.gBusy = false;
            }
            return;
        }
        QDialog::reject();
        return;
    }
    if (m_path.isEmpty()) return;
    const ImportOptions o = options();
    if (!forReports && m_ext != QLatin1String(".KVN") && !o.familyMode && !m_state.gCurrentSwimmerFound) {
        // Only other members of the family are in the file: nothing to import without the family box.
        TellNoResults(m_state);
        return;
    }
    setStatusText(forReports ? QStringLiteral(" Building Report... ") : QStringLiteral(" Importing File... "));
    cmdImp(0)->setEnabled(false);
    m_stop = false;
    Session& session = m_ws.session();
    if (forReports) {
        const bool ov3 = m_ext == QLatin1String(".OV3") || m_ext == QLatin1String(".TXT");
        const bool ok = ov3 ? OV3Report(m_state, m_lines, session, *this)
                                                        : SDIFReport(m_state, m_lines, session, *this);
        if (!ok) {
            m_state.gImportProblem = QStringLiteral("Error creating report.");
            basErrors::ShowProgramError(m_state.gImportProblem);
        }
        return;
    }
    if (o.familyMode && m_state.gFamily.isEmpty()) m_state.gFamily = LoadFamily(m_ws.database());
    m_state.gFamilyMode = o.familyMode;
    ImportOutcome outcome;
    if (m_ext == QLatin1String(".TXT") || m_ext == QLatin1String(".OV3"))
        outcome = OV3Import(m_state, m_lines, m_ws.database(), session, *this, o);
    else if (m_ext == QLatin1String(".SD3") || m_ext == QLatin1String(".PX2"))
        outcome = SDIFImport(m_state, m_lines, m_ws.database(), session, *this, o);
    else if (m_ext == QLatin1String(".KVN"))
        outcome = ImportKVNFile(m_state, m_lines, m_ws.database(), session, *this);
    else
        return;
    if (outcome.ok) {
        m_imported = true;
        m_ws.notifyMeetsChanged();
        if (outcome.exceptionReportWanted) PrintExceptionReport(m_state, session);
    } else if (!outcome.nothingToImport) {
        m_state.gImportProblem = QStringLiteral("Not all records were imported.");
        basErrors::ShowProgramError(m_state.gImportProblem);
    }
    // The pass may have been stopped by Cancel: the button closes the window from now on.
    m_state.gBusy = false;
}

void frmImpPX::reject() {
    // A running pass uses the window: Esc, Alt+C and the close box only offer to stop it.
    if (m_state.gBusy) {
        cmdImp_Click(1);
        return;
    }
    QDialog::reject();
}

void frmImpPX::closeEvent(QCloseEvent* event) {
    if (m_state.gBusy) {
        event->ignore();
        cmdImp_Click(1);
        return;
    }
    QDialog::closeEvent(event);
}

void frmImpPX::setCountsVisible(const QString& name, bool visible) {
    for (int i = 0; i < 5; ++i)
        if (QLabel* l = label(name, i)) l->setVisible(visible);
}

void frmImpPX::setProgressVisible(bool visible) { m_ui->SSPProgress->setVisible(visible); }

void frmImpPX::setFloodPercent(int percent) { m_ui->SSPProgress->setValue(std::clamp(percent, 0, 100)); }

void frmImpPX::setStatusText(const QString& text) {
    m_statusPanel->setText(text);
    m_statusPanel->repaint();
    // A pass or stage that starts lets events through at its first records (a Cancel waiting, the
    // first counts), then every kEventsEveryMs.
    m_eventsAtStart = kEventsAtStart;
}

void frmImpPX::setInfo(int index, const QString& text) {
    if (QLabel* l = labelAt(m_lblInfo, index)) l->setText(text);
}

void frmImpPX::setRecsCaption(int index, const QString& text) {
    if (QLabel* l = labelAt(m_lblRecs, index)) l->setText(text);
}

void frmImpPX::showCheckedCount(int index, int count) {
    if (QLabel* l = labelAt(m_lblChecked, index)) l->setText(QString::number(count));
}

void frmImpPX::showImportedCount(int index, int count) {
    if (QLabel* l = labelAt(m_lblImported, index)) l->setText(QString::number(count));
}

void frmImpPX::setRankVisible(bool visible) {
    m_ui->lblRank->setVisible(visible);
}

void frmImpPX::setCancelEnabled(bool enabled) { cmdImp(1)->setEnabled(enabled); }

void frmImpPX::setCancelCaption(const QString& caption) { cmdImp(1)->setText(caption); }

bool frmImpPX::letEventsThrough() {
    if (m_eventsAtStart > 0 || !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs) {
        if (m_eventsAtStart > 0) --m_eventsAtStart;
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    if (m_stop) m_state.gBusy = false;
    return !m_stop;
}

} // namespace kvr
