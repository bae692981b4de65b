/*
 * Brings swims timed on a handheld into the open database. When the window first becomes active,
 * Activate finds the backup folder, copies its files to the work folder m_work, converts them
 * there and checks their version; CreateImportMDB then builds the import database, finds the meet
 * and fills the grid. OK passes the rows with their marks to ImportRows and shows the statuses
 * that come back. Ranking is put off until the window closes: m_imported remembers that it is due,
 * and done() carries it out. The work files must last as long as the window, since OK still uses
 * them.
 */
#include "ui/handheld/frmPalmImport.h"

#include "ui_frmPalmImport.h"

#include "core/app/basErrors.h"
#include "core/handheld/HandheldFolders.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/Prompt.h"
#include "ui/handheld/frmPalmDirectory.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/RowTableModel.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>

namespace kvr {

namespace {

const QChar CR(u'\r');
const QString kWebAddress = QStringLiteral("www.orvane.com");

// Columns 0 to 10 of the grid, wide enough for their headers and texts (status included); the
// headings centred.
QList<GridColumn> palmColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    QList<GridColumn> c = {
        {QStringLiteral("Imp"), 0, 480, centre},      {QStringLiteral("Name"), 1, 1800, left},
        {QStringLiteral("Gen"), 2, 500, left},        {QStringLiteral("Ev#"), 3, 580, right},
        {QStringLiteral("Age"), 4, 750, right},       {QStringLiteral("Distance"), 5, 1000, right},
        {QStringLiteral("Stroke"), 6, 800, left},     {QStringLiteral("Rnd"), 7, 500, centre},
        {QStringLiteral("Time"), 8, 1000, right},     {QStringLiteral("DQ"), 9, 450, centre},
        {QString(), 10, 1300, left},
    };
    for (GridColumn& column : c) column.headingAlignment = Qt::AlignCenter;
    return c;
}

} // namespace

// The timed swims as the grid shows them: the mark as a check box, the other cells read-only; the
// heading of the column they were sorted by is yellow.
class PalmResultsModel : public RowTableModel<handheld::PalmRow> {
public:
    PalmResultsModel() : RowTableModel(palmColumns()) {}
    void setRows(QList<handheld::PalmRow> rows) { resetRows(std::move(rows)); }
    // Orders the rows by the texts of a column, keeping the order of equal ones.
    void sortBy(int column) {
        // Sorts a copy and swaps it in through resetRows, so the view learns of the new order in
        // one step. The marks are part of the rows and move with them.
        QList<handheld::PalmRow> rows = m_rows;
        std::stable_sort(rows.begin(), rows.end(), [column](const handheld::PalmRow& a, const handheld::PalmRow& b) {
            return a.values.value(column) < b.values.value(column);
        });
        markColumn(column);
        resetRows(std::move(rows));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const handheld::PalmRow* row = rowAt(index);
        if (!row) return {};
        const int c = index.column();
        // The mark column answers for its check state alone; without this it would also show text
        // beside the box.
        if (c == handheld::colMark) return role == Qt::CheckStateRole ? QVariant(row->mark ? Qt::Checked : Qt::Unchecked) : QVariant();
        const QString text = row->values.value(c);
        switch (role) {
        case Qt::DisplayRole: return text;
        case Qt::TextAlignmentRole: return cellAlignment(c);
        case Qt::BackgroundRole:
            // Colours a cell pink when its text merely contains the word, with case counting: a
            // status of "Not found" matches "No", while "no time" does not.
            if ((c == handheld::colStatus && text.contains(QLatin1String("No"))) ||
                (c == handheld::colDQ && text.contains(QLatin1String("DQ"))))
                return QColor(255, 192, 192);
            return {};
        default: return {};
        }
    }
    // No column gets the editable flag, so cells cannot be typed into; the check box needs just
    // the checkable flag.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == handheld::colMark) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.column() != handheld::colMark || role != Qt::CheckStateRole || !rowAt(index)) return false;
        // Written into m_rows itself, so the marks set in the grid are the ones OKButton_Click
        // reads through rows().
        m_rows[index.row()].mark = value.toInt() == Qt::Checked;
        emit dataChanged(index, index);
        return true;
    }
};

frmPalmImport::frmPalmImport(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmPalmImport>()),
      m_model(std::make_unique<PalmResultsModel>()), m_work(handheld::ImportFolder()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys and runs the start-up sequence once the window shows.
    (new ChildWindow(this, nullptr, Follow::Nothing))->onActivate([this] {
        // The flag keeps later activations, such as the return from a message box, from running
        // the start-up again. A false result closes the window.
        if (!m_activated && !Activate()) reject();
    });
    // The view does not take ownership of a model; m_model keeps it.
    m_ui->TDBGPalm->setModel(m_model.get());
    connect(m_ui->OKButton, &QPushButton::clicked, this, &frmPalmImport::OKButton_Click);
    acceptOnEnter(m_ui->OKButton);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &frmPalmImport::CancelButton_Click);
    connect(m_ui->cmdDirectory, &QPushButton::clicked, this, &frmPalmImport::cmdDirectory_Click);
    connect(m_ui->TDBGPalm->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmPalmImport::sortBy);
    // The name and event headings sort; Ctrl+1 and Ctrl+2 do so too.
    sortsByKeys(m_ui->TDBGPalm, {handheld::colName, handheld::colEvent});
    ConfigurePalmGrid();
}

// Cleaning up waits until here because ImportRows is given m_work each time OK is pressed.
frmPalmImport::~frmPalmImport() { handheld::CleanUpMDBs(m_work); }

QString frmPalmImport::DefaultPalmRoot() { return QDir::home().filePath(QStringLiteral("Palm")); }

void frmPalmImport::status(const QString& text) {
    // The texts' line breaks are carriage returns; the label breaks lines at new-line characters.
    m_ui->SSPanel1->setText(QString(text).replace(CR, QLatin1Char('\n')));
    // Draws at once, as the start-up holds the thread and an ordinary update would wait until it
    // ends.
    m_ui->SSPanel1->repaint();
}

// Runs the whole retrieval, each step relying on the one before. False tells the caller to close
// the window. True keeps it open, also when the marker or control file is missing, so that the
// user can read the advice and choose another folder with the button.
bool frmPalmImport::Activate() {
    // Set before any message box opens, since closing one can activate the window again while this
    // call is still running.
    m_activated = true;
    if (!m_ws.isOpen()) return false;
    // Every run of the start-up, also after the folder button, starts from this text.
    status(QStringLiteral("   Retrieving Palm Data"));
    db::Database& database = m_ws.database();
    try {
        // The folder comes from the first source that has one: the saved option, a search below
        // the Palm folder in the home folder, or the user's own choice.
        PalmBackupPath = handheld::GetSavedPalmDirectory(database);
        if (PalmBackupPath.isEmpty()) {
            PalmBackupPath = handheld::FindBackupFolder(DefaultPalmRoot());
            if (PalmBackupPath.isEmpty()) {
                status(QStringLiteral("Error trying to find Palm files."));
                if (MsgBox(QStringLiteral("Unable to find KVR-E files in Palm backup directory.") + CR + CR +
                               QStringLiteral("Do you want to select your Palm OS Handheld backup directory yourself ?"),
                           mb::YesNo) != MsgResult::Yes)
                    return false;
                frmPalmDirectory(m_ws, PalmBackupPath, this).exec();
                // The dialog's result code says nothing about saving, so the option is read again;
                // if it is still empty, the user set no folder.
                PalmBackupPath = handheld::GetSavedPalmDirectory(database);
                if (PalmBackupPath.isEmpty()) return false;
            }
            // Saves what the search found, so the next start-up takes it from the options without
            // searching.
            handheld::SavePalmDirectory(database, PalmBackupPath);
        }
        // Checked for a saved folder as well, because its files may have been moved or deleted
        // since it was saved.
        if (handheld::FindNoCase(PalmBackupPath, handheld::MarkerFileName()).isEmpty()) {
            status(QStringLiteral("  KVR-E cannont find any Brenlow meet results - two suggestions.") + CR + CR +
                   QStringLiteral("  1. Please make sure you have hot synced over new meet results that you have entered") + CR +
                   QStringLiteral("     into Quellin.") + CR +
                   QStringLiteral("  2. Click on the 'Set Brenlow Import Directory' button and make sure that you have") + CR +
                   QStringLiteral("     selected the right directory that contains the hot synced data."));
            MsgBox(QStringLiteral("'Brenlow for Palm OS' files could not be found."), mb::OKOnly);
            return true;
        }
        if (handheld::FindNoCase(PalmBackupPath, handheld::ControlFileName()).isEmpty()) {
            status(QStringLiteral("  KVR-E cannot find required Control file.") + CR + CR +
                   QStringLiteral("  KVR-E cannont find any required Control File: ZRB051700_KVRCONTROL.PDB") + CR + CR +
                   QStringLiteral("Please reinstall your KVR-E Mobile software."));
            MsgBox(QStringLiteral("KVR-E Mobile Control file could not be found."), mb::OKOnly);
            return true;
        }
        QDir().mkpath(m_work);
        // From here on the steps work in m_work, on the copies and not in the handheld's backup
        // folder.
        if (!handheld::CopyPalmFilesToRVDirectory(PalmBackupPath, m_work)) {
            status(QStringLiteral("Error trying to copy Palm files."));
            MsgBox(QStringLiteral("Unable to copy files from Palm backup directory."), mb::OKOnly);
            return false;
        }
        QString why;
        const int failed = handheld::ConvertToMDB(m_work, &why);
        // The result is the position of the file that failed, and a negative value means success.
        // Position 0 is thus a failure of the first file, and the same position picks the matching
        // names from both lists.
        if (failed >= 0) {
            MsgBox(QStringLiteral("Problem Converting: ") + QDir(m_work).filePath(handheld::HandheldFileNames().at(failed)) +
                       QStringLiteral(" TO ") + QDir(m_work).filePath(handheld::ConvertedFileNames().at(failed)) + CR + why,
                   mb::OKOnly);
            status(QStringLiteral("No data retrieved."));
            MsgBox(QStringLiteral("Unable to get import information from Palm backup."), mb::OKOnly);
            return false;
        }
        // Can be asked only after the conversion, as the version is read from the work folder.
        // Version 2 passes, version 1 ends the start-up.
        if (handheld::GetQuellinVersion(m_work) < 2) {
            MsgBox(QStringLiteral("In order to import results back from Brenlow, you must be running") + CR +
                       QStringLiteral("Brenlow version 2.0 or later.  Please go to the Orvane web site at:") + CR +
                       kWebAddress + QStringLiteral(" and download and install that update."),
                   mb::OKOnly);
            return false;
        }
        if (!handheld::GetCopyRight(m_work)) {
            MsgBox(QStringLiteral("The software on your Palm OS handheld is not compatible with KVR-E.") + CR + CR +
                       QStringLiteral("Compatible software is on the Orvane web site at: ") + kWebAddress + CR +
                       QStringLiteral("Orvane's Brenlow for Palm OS will allow you to interface your handheld to KVR-E."),
                   mb::OKOnly);
            return false;
        }
        // Called inside the try block, so an exception while building or reading the import
        // database is reported here too and closes the window.
        return CreateImportMDB();
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.Activate"), basErrors::toError(e), false);
        return false;
    }
}

// Builds the import database, then looks for its meet in the open database, and lists the swims
// once a meet is found. Without a match m_meet is empty, the grid is not refilled and false closes
// the window. A meet with no swims still returns true.
bool frmPalmImport::CreateImportMDB() {
    handheld::BuildImportDatabase(m_work);
    m_meet = handheld::GetMeetInfo(m_ws.database(), m_work);
    if (!m_meet) {
        MsgBox(QStringLiteral("KVR-E was not able to find the meet that was hot-synced to Quellin in this database.") + CR +
                   QStringLiteral("You may have the wrong database open."),
               mb::OKOnly);
        return false;
    }
    m_ui->lblMeet->setText(m_meet->name);
    m_ui->lblMeetDate->setText(m_meet->dateText);
    m_ui->lblCourse->setText(m_meet->courseWord);
    m_model->setRows(handheld::GetPalmResults(m_work));
    // The retrieval is over: the panel says what it brought.
    const qsizetype swims = rows().size();
    // For example, 1 swim gives "1 timed swim listed." and 3 give "3 timed swims listed."; the
    // second argument supplies the plural s.
    status(swims == 0 ? QStringLiteral("   No results available.")
                      : QStringLiteral("   Palm Data Retrieved: %1 timed swim%2 listed.")
                            .arg(swims)
                            .arg(swims == 1 ? QString() : QStringLiteral("s")));
    if (rows().isEmpty())
        MsgBox(QStringLiteral("No results available.") + CR +
                   QStringLiteral("If you did not use Brenlow to time any events, not results will be returned."),
               mb::OKOnly);
    ConfigurePalmGrid();
    return true;
}

// Called from the constructor, so the grid is laid out before there is data, and again after each
// load, which puts columns the user has resized back to their set widths.
void frmPalmImport::ConfigurePalmGrid() {
    QHeaderView* header = m_ui->TDBGPalm->horizontalHeader();
    const QList<GridColumn> columns = m_model->gridColumns();
    // Widths are kept in twips, 1440 to the inch: the 1800 of Name is an inch and a quarter. The
    // last column is stretched over the space left, so its own width does not hold.
    for (int c = 0; c < columns.size(); ++c) m_ui->TDBGPalm->setColumnWidth(c, twipsToPixels(columns[c].widthTwips));
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    m_ui->TDBGPalm->verticalHeader()->setVisible(false);
}

void frmPalmImport::sortBy(int column) {
    // The header reports clicks on every column; those other than name and event are ignored here.
    if (column != handheld::colName && column != handheld::colEvent) return;
    m_model->sortBy(column);
}

void frmPalmImport::OKButton_Click() {
    // Without a meet there is nothing to import into; that is the case when a first start-up
    // stopped at a missing file and left the window open.
    if (!m_meet || rows().isEmpty()) return;
    // The import marks each row's status; the grid shows them afterwards, also after a failure.
    QList<handheld::PalmRow> palmRows = m_model->rows();
    try {
        // m_imported is set on success and not cleared otherwise, so an earlier import in the same
        // window still gets its ranking when a later one brings nothing.
        if (handheld::ImportRows(m_ws.database(), *m_meet, palmRows, m_ui->chkOverwrite->isChecked(),
                                 m_ui->chkSplits->isChecked(), m_work))
            m_imported = true;
        // Follows whenever ImportRows returns, also with false; an exception skips it and the
        // current meet stays.
        m_ws.setCurrentMeet(m_meet->meet);
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.SavePalmResult"), basErrors::toError(e), false);
    }
    m_model->setRows(std::move(palmRows));
}

const QList<handheld::PalmRow>& frmPalmImport::rows() const { return m_model->rows(); }

// Called by done() as the window closes, so OK stays disabled and the two options stay hidden
// afterwards.
void frmPalmImport::RankImportedRecords() {
    m_ui->SSPProgress->setVisible(true);
    m_ui->OKButton->setEnabled(false);
    m_ui->chkOverwrite->setVisible(false);
    m_ui->chkSplits->setVisible(false);
    m_ui->lblRank->setVisible(true);
    m_ui->lblRank->repaint();
    try {
        handheld::RankImportedRecords(m_ws.database(), m_ws.session().gUseLeadOff);
        // Cleared only when the ranking has gone through. A failure is reported and leaves the
        // flag set, but done() goes on to close the window.
        m_imported = false;
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.RankImportedRecords"), basErrors::toError(e), false);
    }
    m_ui->lblRank->setVisible(false);
    m_ui->SSPProgress->setValue(0);
    m_ui->SSPProgress->setVisible(false);
}

// Leaves swims already imported in place; accept() goes through done(), which ranks them.
void frmPalmImport::CancelButton_Click() { accept(); }

void frmPalmImport::done(int result) {
    // Every way of closing brings the ranks up to date after an import.
    if (m_imported) RankImportedRecords();
    // Comes last, so the window is still on screen to show the progress while the ranking runs.
    QDialog::done(result);
}

void frmPalmImport::cmdDirectory_Click() {
    // The result is ignored, because Activate reads the folder from the options. Closing the
    // dialog without setting one therefore repeats the retrieval with the old folder, and the
    // grid's marks are replaced by freshly read rows.
    frmPalmDirectory(m_ws, PalmBackupPath, this).exec();
    // The start-up runs again with the folder now saved; the import database is rebuilt afresh.
    if (!Activate()) reject();
}

} // namespace kvr
