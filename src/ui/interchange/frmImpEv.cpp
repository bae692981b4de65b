/*
 * Reads a meet-event file in two stages. When the window first becomes active, the file is chosen,
 * unpacked if it is a ZIP, split into m_lines and its header read into m_meet; a step that fails
 * closes the window. The events themselves are parsed from m_lines only when the import button is
 * pressed, and are then added with the meet. ProcessMeet must therefore have succeeded before
 * cmdImport_Click can import.
 */
#include "ui/interchange/frmImpEv.h"

#include "ui_frmImpEv.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform/archive/ZipReader.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "platform/text/DateOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>

namespace kvr {

using namespace import;

frmImpEv::frmImpEv(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmImpEv>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmImpEv"));
    for (int i = 0; i < 2; ++i) {
        auto* button = findChild<QPushButton*>(arrayName(QStringLiteral("cmdImport"), i));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdImport_Click(i); });
    }
    // A modal window: the helper gives its keys and runs the file choice once the window shows.
    (new ChildWindow(this, nullptr, Follow::Nothing))->onActivate([this] {
        if (!m_activated && !Activate()) done(QDialog::Rejected);
    });
}

frmImpEv::~frmImpEv() = default;

bool frmImpEv::Activate() {
    // Set before the file dialog opens, because the window may become active again when that
    // dialog or a message closes, and the steps must not start a second time.
    m_activated = true;
    // The order matters: OpenEventFile sets the m_path that ProcessMeet reads, and a cancelled
    // choice skips the reading.
    return OpenEventFile() && ProcessMeet();
}

bool frmImpEv::OpenEventFile() {
    FileDialogSpec spec;
    spec.folder = sessions::GetDirectories(m_ws.session(), 0);
    spec.title = QStringLiteral("Import Events");
    spec.filters = {QStringLiteral("Event files (*.ovv *.zip)")};
    const QString chosen = prompt().openFile(spec);
    if (chosen.isEmpty()) return false;
    // Names are compared without case; the file is opened by the path as given.
    const QString suffix = QFileInfo(chosen).suffix().toUpper();
    if (suffix == QLatin1String("OVV")) {
        m_path = chosen;
    } else if (suffix == QLatin1String("ZIP")) {
        m_path = GetOVVFileFromZIP(chosen);
        if (m_path.isEmpty()) return false;
    } else {
        MsgBox(QStringLiteral("Not a valid filename") + chosen);
        return false;
    }
    m_ui->lblFileName->setText(QDir::toNativeSeparators(m_path));
    return true;
}

QString frmImpEv::GetOVVFileFromZIP(const QString& archivePath) {
    const QString folder = sessions::WorkFolder(sessions::kTempFolder, true);
    archive::ZipReader reader(archivePath);
    // Without a work folder nothing is extracted; the made-up failure takes the same error path as
    // an unreadable archive.
    const archive::ArchiveResult result =
        folder.isEmpty() ? archive::ArchiveResult::failure(archive::code::BadArchive)
                         : reader.extract(folder, {QStringLiteral("*.ovv")}, false);
    // Tested ahead of the general failure so that an archive with no event file gets its own
    // message instead of an error number.
    if (result.code == archive::code::NoMatch) {
        MsgBox(QStringLiteral("No meet event files were found in the selected Zip file."));
        return QString();
    }
    if (!result.ok()) {
        MsgBox(QStringLiteral("There was an error extracting from your ZIP file.  Error: ") +
               QString::number(result.code) + QLatin1Char('\r'));
        return QString();
    }
    MsgBox(QStringLiteral("The files inside the selected zip file have been unzipped to ") +
           QDir::toNativeSeparators(folder) + QStringLiteral(".\r\r") +
           QStringLiteral("These unzipped files will be listed after you click OK.") +
           QStringLiteral("After the list is displayed, double click on the file you wish to import.\r\r"));
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Events");
    spec.folder = folder;
    spec.filters = {QStringLiteral("Meet Event files (*.ovv)")};
    const QString chosen = prompt().openFile(spec);
    // A cancelled dialog gives an empty path, whose suffix is empty too, so it returns an empty
    // string like a file of another type, and the caller gives up.
    return QFileInfo(chosen).suffix().toUpper() == QLatin1String("OVV") ? chosen : QString();
}

bool frmImpEv::ProcessMeet() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Error: Invalid file format."));
        return false;
    }
    m_lines.clear();
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        m_lines << codepage::fromWindows1252(line);
    }
    QString problem;
    if (!ReadOvvHeader(m_lines.value(0), m_meet, problem)) {
        MsgBox(problem);
        return false;
    }
    // A failed check value only warns, and reading goes on; a bad header or a problem with an
    // existing meet ends it.
    if (!m_meet.checkValueOk)
        MsgBox(QStringLiteral("Warning: The meet event file ") + QDir::toNativeSeparators(m_path) +
               QStringLiteral(" failed the integrity test. Check the meet and its events after the import."));
    // Tested before the meet is shown, so a refused meet never reaches the import button.
    problem = ExistingMeetProblem(m_ws.database(), m_meet);
    if (!problem.isEmpty()) {
        MsgBox(problem);
        return false;
    }
    m_ui->lblMeetName->setText(m_meet.name);
    m_ui->lblStartDate->setText(kvr::dates::numericText(m_meet.start));
    m_ui->lblCourse->setText(m_meet.course);
    return true;
}

void frmImpEv::cmdImport_Click(int index) {
    // Button 0 imports, provided a file was chosen and its header gave a valid start date;
    // otherwise the click just closes the window.
    if (index == 0 && !m_path.isEmpty() && m_meet.start.isValid()) {
        try {
            const basUtil::SwimmerValues swimmer = m_ws.swimmer();
            // ReadOvvEvents is given the whole file, header line included. The count is shown only
            // if the import returns without throwing.
            const int added =
                ImportOvvMeet(m_ws.database(), m_meet, ReadOvvEvents(m_lines), swimmer.dayStart, swimmer.dayEnd);
            MsgBox(QStringLiteral("Events imported: ") + QString::number(added));
        } catch (const std::exception& e) {
            // The transaction has rolled back: the database is as it was.
            basErrors::HandleAtExit(QStringLiteral("frmImpEv.ImportEvents"), basErrors::toError(e), false);
        }
    }
    // Reached after a successful import, a failed one and a cancel alike, so the dialog's result
    // does not tell the caller whether events were added.
    QDialog::reject();
}

} // namespace kvr
