/*
 * Takes the user from a file dialog to a checked results file held as lines. OpenPXFile asks for
 * the file, has GetPXFileFromZIP take one member out of a ZIP, lets ReadImportFile read the text
 * and test its header, then fills the labels and runs the check that suits the extension. The
 * steps share m_path, m_ext, m_lines and m_state, so the path and extension must be set before the
 * read, and the lines must be read before the labels are filled. Files unpacked from an archive
 * are noted in m_workFiles until removeWorkFiles deletes them.
 */
#include "ui/interchange/frmImpPX.h"

#include "ui_frmImpPX.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/KvnImport.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform/archive/ZipReader.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Choosing the file to import or report: a results file, or one taken out of a ZIP archive, read
// and checked before anything is stored.
namespace kvr {

using namespace import;

namespace {

// The upper-cased extension of a path with its dot; names are compared without case but the
// file is always opened by the path as given.
QString upperExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // QFileInfo::suffix() gives what follows the last dot, so "meet.results.sd3" becomes ".SD3". A
    // name without an extension gives "" and not a lone dot, and so does an empty path.
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

// Backup archives of the maker's other programs, refused by the start of their own name.
struct RefusedArchive {
    // Must be written in upper case: it is compared with the upper-cased file name.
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

bool frmImpPX::OpenPXFile() {
    // Cleared first, so that a cancelled dialog does not leave the path of an earlier choice
    // behind.
    m_path.clear();
    FileDialogSpec spec;
    // The import folder when one is set, else where the exports go (the export window's choice).
    spec.folder = sessions::GetDirectories(m_ws.session(), 0);
    if (spec.folder.isEmpty()) spec.folder = sessions::GetDirectories(m_ws.session(), 1);
    if (spec.folder.isEmpty()) spec.folder = AppPaths::dataFolder();
    spec.title = QStringLiteral("Import Results");
    // The service's files start "KVR-E_" (as its instructions say); older ones "KVRE_".
    if (forRVO)
        spec.filters = {QStringLiteral("RVO Result files (KVR-E_*.txt KVRE_*.txt)"), QStringLiteral("All files (*)")};
    else
        spec.filters = {QStringLiteral("Result files (*.ov3 *.zip *.px2 *.kvn *.sd3)"),
                        QStringLiteral("SDIF files (*.sd3)"), QStringLiteral("All files (*)")};
    const QString chosen = prompt().openFile(spec);
    // An empty path means the dialog was cancelled, which needs no message.
    if (chosen.isEmpty()) return false;

    QString path = chosen;
    if (upperExtension(chosen) == QLatin1String(".ZIP")) {
        // The archive is judged by its own file name before anything is unzipped: "swrvbk01.zip"
        // becomes "SWRVBK01.ZIP", starts with "SWRVBK" and is refused.
        const QString own = QFileInfo(chosen).fileName().toUpper();
        for (const RefusedArchive& refused : refusedArchives())
            if (own.startsWith(QLatin1String(refused.prefix))) {
                MsgBox(refused.message);
                return false;
            }
        path = GetPXFileFromZIP(chosen);
        if (path.isEmpty()) return false;
    }
    // For an archive, path is now the unzipped member, so m_ext becomes the member's extension and
    // never ".ZIP" from the archive. The choices below depend on that.
    m_path = path;
    m_ui->lblClfile->setPath(QDir::toNativeSeparators(path));
    m_ext = upperExtension(path);
    // Gives the path just set a chance to be drawn before the read keeps the thread busy. The
    // result is not looked at here.
    letEventsThrough();

    // ReadImportFile needs m_path and m_ext, both set above. A refused file leaves m_path empty,
    // just as a cancelled choice does.
    if (!ReadImportFile()) {
        m_path.clear();
        return false;
    }
    if (m_ext == QLatin1String(".OV3") || m_ext == QLatin1String(".TXT")) {
        setCountsVisible(QStringLiteral("lblChecked"), false);
        m_ui->lblSDIF__0->hide();
        ShowOV3FileInfo(m_state, *this, m_lines.value(0));
        ShowOV3MeetInfo(*this, m_lines.value(1));
        // This type is refused for reports as well as for imports, and only after its details are
        // on the labels, so the user sees what the file is beside the message.
        if (ov3FileType(m_lines.value(0)) == QLatin1String("04")) {
            MsgBox(QStringLiteral("Not valid for Import."));
            return false;
        }
        setStatusText(QStringLiteral(" Import File Checked - Click OK to ") +
                      (forReports ? QStringLiteral("Print") : QStringLiteral("Import")));
        return true;
    }
    // Three steps in a fixed order: the file's own details, which may already refuse it, then the
    // check of all its lines, then the meet. The meet is shown only when the check has passed, and
    // the result of the check is the result of the whole choice.
    if (m_ext == QLatin1String(".PX2") || m_ext == QLatin1String(".SD3")) {
        if (ShowSDIFFileInfo(m_state, *this) == kNoValidForImport) return false;
        const bool checked = SDIFCheck(m_state, m_lines, forReports, *this);
        if (checked) ShowSDIFMeetInfo(m_state, *this, m_lines);
        return checked;
    }
    if (m_ext == QLatin1String(".KVN")) {
        // Individual results and splits only; no meet on the header, no relays.
        setCountsVisible(QStringLiteral("lblChecked"), false);
        setCountsVisible(QStringLiteral("lblImported"), false);
        setCountsVisible(QStringLiteral("lblRecs"), false);
        // All the rows were hidden just above; rows 2 and 4 are brought back with their caption
        // and imported count. The checked counts stay hidden for this file type.
        for (int i : {2, 4}) {
            label(QStringLiteral("lblRecs"), i)->setVisible(true);
            label(QStringLiteral("lblImported"), i)->setVisible(true);
        }
        m_ui->lblSDIF__0->hide();
        m_ui->SSChkImport__4->hide();
        setInfo(0, QStringLiteral("Orvane's ROSTAVEL II"));
        setInfo(1, QStringLiteral("Individual Results"));
        // The prompts are numbered one higher than the texts they belong to: 3 hides lbPrompt(3)
        // with lblInfo(2), and 4 hides lbPrompt(4) with lblInfo(3).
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
    // Undoes the status text and the wait cursor on every return below. Qt keeps override cursors
    // on a stack, so the one set above must be taken off exactly once; a new early return needs no
    // clean-up of its own.
    struct Restore {
        frmImpPX* window;
        ~Restore() {
            window->setStatusText(QString());
            QApplication::restoreOverrideCursor();
        }
    } restore{this};

    const basUtil::SwimmerValues current = m_ws.swimmer();
    // This copy is used twice: it starts the import state below, and a KVN file is compared with
    // it by RightSwimmer.
    CurrentSwimmer swimmer;
    swimmer.Athlete = current.key;
    swimmer.First = current.first;
    swimmer.Last = current.last;
    swimmer.Pref = current.pref;
    swimmer.Sex = current.sex;
    swimmer.Birth = current.birth;
    swimmer.DayStart = current.dayStart;
    swimmer.DayEnd = current.dayEnd;
    // The user ticks "Import All Family Members in this File" after the file is read: the check
    // matches the whole family, and OK reads the box.
    BeginImportFile(m_state, swimmer, true, LoadFamily(m_ws.database()), m_path);

    // A text in unread marks a failed read; an empty result alone does not, and is dealt with
    // separately below.
    QString unread;
    const QByteArray data = readResultsFile(m_path, &unread);
    if (!unread.isEmpty()) {
        MsgBox(QStringLiteral("Error reading file; ") + unread);
        return false;
    }
    // Trimming makes a file of nothing but spaces and line breaks count as empty: "\r\n\r\n" is
    // refused here like a file of zero bytes.
    if (data.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Error reading file; ") + QStringLiteral("Input past end of file"));
        return false;
    }

    // A KVN file is recognised by its extension alone and has its own reader, so it leaves before
    // the kinds and header tests further down.
    if (m_ext == QLatin1String(".KVN")) {
        // A swimmer's own results file: imported, never reported.
        if (forReports) return false;
        const LineRead read = readKvnLines(data);
        m_lines = read.lines;
        // The order matters: first() may not be called on an empty list, so the empty test has to
        // stay on the left of the &&.
        return !m_lines.isEmpty() && RightSwimmer(m_lines.first(), swimmer);
    }
    // The name only gives the kind to start from. The decisions after the read go by read.kind,
    // the kind the reader reports.
    FileKind kind = kindFromName(m_path);
    const LineRead read = readImportData(data, kind);
    // Any notice is shown first, then the problem in one of three forms: a line length error with
    // the exclamation icon, an integrity text as it stands, and the rest behind "Error reading
    // file; ". The form is chosen by comparing the wording, so changing a reader's text can change
    // how it is shown.
    if (!read.ok()) {
        if (!read.notice.isEmpty()) MsgBox(read.notice);
        // A file of the wrong kind is refused, not a program error.
        if (read.problem.startsWith(QLatin1String("Line length error")))
            MsgBox(read.problem, mb::OKOnly | mb::Exclamation);
        else if (read.problem == kPX2IntegrityText || read.problem == kOV3IntegrityText)
            MsgBox(read.problem);
        else
            MsgBox(QStringLiteral("Error reading file; ") + read.problem);
        return false;
    }
    m_lines = read.lines;
    // SDIF and PX2 share one header test, told apart by its third argument; OV3 has its own. Both
    // leave their reason in m_state.gImportProblem, which may be empty, and then no message
    // appears.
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

// Unzips into the work folder, keeps the members that can be chosen and lets the user pick one.
// Each way out without a choice returns "", which OpenPXFile takes as no file.
QString frmImpPX::GetPXFileFromZIP(const QString& archivePath) {
    const QString folder = sessions::WorkFolder(sessions::kTempFolder, true);
    if (folder.isEmpty()) {
        MsgBox(QStringLiteral("There was an error extracting from your ZIP file.  Error: ") +
               QStringLiteral("the work folder cannot be made") + QLatin1Char('\r'));
        return QString();
    }
    // Opening the archive here first gives the reader's own error text before anything is
    // unpacked. The extraction below starts again from the path and does not use this reader.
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
    // forReports takes part in the sorting, so the same archive can offer different members for a
    // report and for an import.
    const ArchiveMembers members = sortArchiveMembers(extracted, forReports);
    const bool ov3Archive = members.ov3Archive;
    // m_workFiles is not set yet, so removeWorkFiles would not know these files; they must be
    // deleted here.
    if (members.usable.isEmpty()) {
        for (const QString& file : extracted) QFile::remove(file);
        MsgBox(QStringLiteral("No import files found in the selected Zip file."));
        return QString();
    }
    // Only the members that can be chosen stay in the work folder.
    for (const QString& file : members.removed)
        QFile::remove(file);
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
    // This test also catches a cancelled dialog: an empty path has an empty extension, matches
    // none of the three and falls through to the removal below.
    const QString ext = upperExtension(chosen);
    if (ext == QLatin1String(".PX2") || ext == QLatin1String(".OV3") || ext == QLatin1String(".SD3")) {
        // All the usable members are noted, not just the chosen one, so that removeWorkFiles later
        // clears the whole set.
        m_workFiles = members.usable;
        return chosen;
    }
    // Nothing chosen: nothing of the archive stays in the work folder.
    for (const QString& file : members.usable) QFile::remove(file);
    return QString();
}

void frmImpPX::removeWorkFiles() {
    // A file that is already gone only makes remove() return false, which is ignored. With the
    // list emptied afterwards, a second call does nothing.
    for (const QString& file : std::as_const(m_workFiles)) QFile::remove(file);
    m_workFiles.clear();
}

} // namespace kvr
