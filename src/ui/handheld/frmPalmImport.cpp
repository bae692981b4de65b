#include "ui/handheld/frmPalmImport.h"

#include "ui_frmPalmImport.h"

#include "core/app/basErrors.h"
#include "core/handheld/HandheldFolders.h"
#include "core/session/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/Prompt.h"
#include "ui/handheld/frmPalmDirectory.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>

namespace kvr {

namespace {

const QChar CR(u'\r');
const QString kWebAddress = QStringLiteral("www.orvane.com");

struct GridColumn {
    const char* caption;
    int twips;
    Qt::Alignment align;
};
// Columns 0 to 10 of the grid, wide enough for their headers and texts (status included).
const GridColumn kColumns[] = {
    {"Imp", 480, Qt::AlignCenter},     {"Name", 1800, Qt::AlignLeft},    {"Gen", 500, Qt::AlignLeft},
    {"Ev#", 580, Qt::AlignRight},      {"Age", 750, Qt::AlignRight},     {"Distance", 1000, Qt::AlignRight},
    {"Stroke", 800, Qt::AlignLeft},    {"Rnd", 500, Qt::AlignCenter},    {"Time", 1000, Qt::AlignRight},
    {"DQ", 450, Qt::AlignCenter},      {"", 1300, Qt::AlignLeft},
};
constexpr int kShownColumns = 11;

} // namespace

// The timed swims as the grid shows them: the mark as a check box, the other cells read-only.
class PalmResultsModel : public QAbstractTableModel {
public:
    explicit PalmResultsModel(QList<handheld::PalmRow>& rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kShownColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        const handheld::PalmRow& row = m_rows.at(index.row());
        const int c = index.column();
        if (c == handheld::colMark) return role == Qt::CheckStateRole ? QVariant(row.mark ? Qt::Checked : Qt::Unchecked) : QVariant();
        const QString text = row.values.value(c);
        switch (role) {
        case Qt::DisplayRole: return text;
        case Qt::TextAlignmentRole: return QVariant(kColumns[c].align | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if ((c == handheld::colStatus && text.contains(QLatin1String("No"))) ||
                (c == handheld::colDQ && text.contains(QLatin1String("DQ"))))
                return QColor(255, 192, 192);
            return {};
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole) return QString::fromLatin1(kColumns[section].caption);
        if (role == Qt::BackgroundRole && section == m_sortColumn && m_sorted) return QColor(255, 255, 0);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == handheld::colMark) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.column() != handheld::colMark || role != Qt::CheckStateRole) return false;
        m_rows[index.row()].mark = value.toInt() == Qt::Checked;
        emit dataChanged(index, index);
        return true;
    }
    void reload() {
        beginResetModel();
        endResetModel();
    }
    void setSortColumn(int column) {
        m_sortColumn = column;
        m_sorted = true;
        emit headerDataChanged(Qt::Horizontal, 0, kShownColumns - 1);
    }

private:
    QList<handheld::PalmRow>& m_rows;
    int m_sortColumn = 1;
    bool m_sorted = false;
};


frmPalmImport::frmPalmImport(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmPalmImport>()),
      m_model(std::make_unique<PalmResultsModel>(m_rows)), m_work(handheld::ImportFolder()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys and runs the start-up sequence once the window shows.
    (new ChildWindow(this, nullptr, Follow::Nothing))->onActivate([this] {
        if (!m_activated && !Activate()) reject();
    });
    m_ui->TDBGPalm->setModel(m_model.get());
    connect(m_ui->OKButton, &QPushButton::clicked, this, &frmPalmImport::OKButton_Click);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &frmPalmImport::CancelButton_Click);
    connect(m_ui->cmdDirectory, &QPushButton::clicked, this, &frmPalmImport::cmdDirectory_Click);
    connect(m_ui->TDBGPalm->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmPalmImport::sortBy);
    ConfigurePalmGrid();
}

frmPalmImport::~frmPalmImport() { handheld::CleanUpMDBs(m_work); }

QString frmPalmImport::DefaultPalmRoot() { return QDir::home().filePath(QStringLiteral("Palm")); }

void frmPalmImport::status(const QString& text) {
    // The texts' line breaks are carriage returns; the label breaks lines at new-line characters.
    m_ui->SSPanel1->setText(QString(text).replace(CR, QLatin1Char('\n')));
    m_ui->SSPanel1->repaint();
}

bool frmPalmImport::Activate() {
    m_activated = true;
    if (!m_ws.isOpen()) return false;
    db::Database& database = m_ws.database();
    try {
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
                PalmBackupPath = handheld::GetSavedPalmDirectory(database);
                if (PalmBackupPath.isEmpty()) return false;
            }
            handheld::SavePalmDirectory(database, PalmBackupPath);
        }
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
        if (!handheld::CopyPalmFilesToRVDirectory(PalmBackupPath, m_work)) {
            status(QStringLiteral("Error trying to copy Palm files."));
            MsgBox(QStringLiteral("Unable to copy files from Palm backup directory."), mb::OKOnly);
            return false;
        }
        QString why;
        const int failed = handheld::ConvertToMDB(m_work, &why);
        if (failed >= 0) {
            MsgBox(QStringLiteral("Problem Converting: ") + QDir(m_work).filePath(handheld::HandheldFileNames().at(failed)) +
                       QStringLiteral(" TO ") + QDir(m_work).filePath(handheld::ConvertedFileNames().at(failed)) + CR + why,
                   mb::OKOnly);
            status(QStringLiteral("No data retrieved."));
            MsgBox(QStringLiteral("Unable to get import information from Palm backup."), mb::OKOnly);
            return false;
        }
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
        return CreateImportMDB();
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.Activate"), basErrors::toError(e), false);
        return false;
    }
}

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
    m_rows = handheld::GetPalmResults(m_work);
    m_model->reload();
    status(QStringLiteral("   Retrieving Palm Data"));
    if (m_rows.isEmpty())
        MsgBox(QStringLiteral("No results available.") + CR +
                   QStringLiteral("If you did not use Brenlow to time any events, not results will be returned."),
               mb::OKOnly);
    ConfigurePalmGrid();
    return true;
}

void frmPalmImport::ConfigurePalmGrid() {
    QHeaderView* header = m_ui->TDBGPalm->horizontalHeader();
    for (int c = 0; c < kShownColumns; ++c) m_ui->TDBGPalm->setColumnWidth(c, twipsToPixels(kColumns[c].twips));
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    m_ui->TDBGPalm->verticalHeader()->setVisible(false);
}

void frmPalmImport::sortBy(int column) {
    if (column != handheld::colName && column != handheld::colEvent) return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const handheld::PalmRow& a, const handheld::PalmRow& b) {
        return a.values.value(column) < b.values.value(column);
    });
    m_model->setSortColumn(column);
    m_model->reload();
}

void frmPalmImport::OKButton_Click() {
    if (!m_meet || m_rows.isEmpty()) return;
    try {
        if (handheld::ImportRows(m_ws.database(), *m_meet, m_rows, m_ui->chkOverwrite->isChecked(),
                                 m_ui->chkSplits->isChecked(), m_work))
            m_imported = true;
        m_ws.setCurrentMeet(m_meet->meet);
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.SavePalmResult"), basErrors::toError(e), false);
    }
    m_model->reload();
}

void frmPalmImport::RankImportedRecords() {
    m_ui->SSPProgress->setVisible(true);
    m_ui->OKButton->setEnabled(false);
    m_ui->chkOverwrite->setVisible(false);
    m_ui->chkSplits->setVisible(false);
    m_ui->lblRank->setVisible(true);
    m_ui->lblRank->repaint();
    try {
        handheld::RankImportedRecords(m_ws.database(), m_ws.session().gUseLeadOff);
        m_imported = false;
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmImport.RankImportedRecords"), basErrors::toError(e), false);
    }
    m_ui->lblRank->setVisible(false);
    m_ui->SSPProgress->setValue(0);
    m_ui->SSPProgress->setVisible(false);
}

void frmPalmImport::CancelButton_Click() { accept(); }

void frmPalmImport::done(int result) {
    // Every way of closing brings the ranks up to date after an import.
    if (m_imported) RankImportedRecords();
    QDialog::done(result);
}

void frmPalmImport::cmdDirectory_Click() {
    frmPalmDirectory(m_ws, PalmBackupPath, this).exec();
    // The start-up runs again with the folder now saved; the import database is rebuilt afresh.
    if (!Activate()) reject();
}

} // namespace kvr
