/*
 * Shows a list of named favourites, each a meet type and a course, and keeps one of them as the
 * session's default. The constructor builds the menu, the tool bar and a stack that holds either
 * the list or the edit frame, then reads the rows from the database. Add and Edit turn the stack
 * to the frame, and Save stores the fields, reads the rows again and turns back to the list. The
 * default's name lives in the session; the model keeps a copy to colour its row, and the label
 * repeats it, so a change of default has to reach all three.
 */
#include "ui/widgets/ToolButtons.h"
#include "ui/meets/frmFav.h"
#include "ui/widgets/ControlRoom.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/DialogKeys.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmFav.h"

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kvr {

namespace {

// A red heart, the picture of the button that sets the default favourite.
QIcon heartIcon() {
    // The outline starts at the bottom tip, goes up the left side to the dip at (20, 11) and comes
    // down the right side. Both halves mirror each other about x = 20, so a control point at x = 4
    // has its partner at x = 36; move them in pairs.
    QPixmap picture(40, 40);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath heart;
    heart.moveTo(20, 36);
    heart.cubicTo(4, 24, 0, 14, 6, 8);
    heart.cubicTo(11, 3, 18, 5, 20, 11);
    heart.cubicTo(22, 5, 29, 3, 34, 8);
    heart.cubicTo(40, 14, 36, 24, 20, 36);
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.setBrush(QColor(220, 20, 40));
    p.drawPath(heart);
    return QIcon(picture);
}

} // namespace

// The order must follow the Column enum, because data() casts the column index to it. The function
// is static since its result goes to the base class constructor, before the model's own members
// exist. Widths are in twips, 1440 to the inch: 1500 twips are 100 pixels at 96 dpi.
QList<GridColumn> FavoriteListModel::columns() {
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    QList<GridColumn> c = {GridColumn(QStringLiteral("Name"), FavName, 1500),
                           GridColumn(QStringLiteral("Meet\nType"), FavMeetType, 700, centre),
                           GridColumn(QStringLiteral("Course"), FavCourse, 900, centre), GridColumn(QString(), Spare, 200)};
    for (GridColumn& column : c) column.headingAlignment = Qt::AlignCenter;
    return c;
}

// Gives the row of a favourite, or a negative number when there is none. Case and outer blanks do
// not count, so " winter " finds "Winter". An empty name is turned away first, which lets callers
// pass an empty string for "no particular row".
int FavoriteListModel::rowOf(const QString& name) const {
    if (name.isEmpty()) return -1;
    return rowWhere([&](const meets::FavoriteRow& r) {
        return r.FavName.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

QVariant FavoriteListModel::data(const QModelIndex& index, int role) const {
    const meets::FavoriteRow* row = rowAt(index);
    if (!row) return {};
    const meets::FavoriteRow& r = *row;
    // With no default set, the empty name must not match a row, so it is tested first.
    const bool isDefault = !m_default.isEmpty() && r.FavName.compare(m_default, Qt::CaseInsensitive) == 0;
    switch (role) {
    case Qt::DisplayRole:
        switch (Column(index.column())) {
        case FavName: return r.FavName;
        case FavMeetType: return r.FavMeetType;
        case FavCourse: return r.FavCourse;
        default: return {};
        }
    case Qt::TextAlignmentRole: return cellAlignment(index.column());
    // An invalid QVariant leaves the view to its normal colours, so only the default's row gets
    // white on blue.
    case Qt::BackgroundRole: return isDefault ? QVariant(QBrush(QColor(0, 0, 0xC0))) : QVariant();
    case Qt::ForegroundRole: return isDefault ? QVariant(QBrush(Qt::white)) : QVariant();
    default: return {};
    }
}

// Keeps a reference to the workspace, which must therefore outlive the dialog. The order of the
// steps matters: the model is set before the columns are sized, and the rows are read before the
// default is looked up among them.
frmFav::frmFav(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmFav) {
    setWindowIcon(ProgramIcon());

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would move it to a shared bar, such as
    // macOS.
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(menu, this, "mnuDelete", "&Delete", [this] { DeleteOneFavorite(); });
    addCommand(menu, this, "mnuSetDefault", "&Set Default", [this] { SetFavorite(true); });
    addCommand(menu, this, "mnuClearDefault", "&Clear Default", [this] { SetFavorite(false); });
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Favorite", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Favorite", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Favorite", QStyle::SP_TrashIcon, [this] { DeleteOneFavorite(); }},
               {3, "Default", "Set Current Favorite as Default", QStyle::SP_DialogApplyButton, [this] { SetFavorite(true); }},
               {4, "Clear", "Clear Default", QStyle::SP_DialogResetButton, [this] { SetFavorite(false); }},
               {5, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { reject(); }, true}});

    // The default is set with the heart, as the closing question says.
    toolbar->findChild<QToolButton*>(QStringLiteral("SSCTool(3)"))->setIcon(heartIcon());

    // The list and, in its place while adding or editing, the edit frame.
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);
    m_stack = m_ui->stack;
    TDBGFav = m_ui->TDBGFav;
    m_model = new FavoriteListModel(this);
    TDBGFav->setModel(m_model);
    connect(TDBGFav, &QTableView::doubleClicked, this, [this] { Edit(); });
    SSFFav = m_ui->SSFFav;
    txtFavorite = m_ui->txtFavorite;
    CSCboMeetType = m_ui->CSCboMeetType;
    CSCboCourse = m_ui->CSCboCourse;
    // Button 0 stores the fields; another button of the array goes back to the list and drops what
    // was typed.
    ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) {
        if (i == 0)
            Save();
        else
            HideGrid(true);
    });
    lblFavorite = m_ui->lblFavorite;

    // Wide enough for the whole menu bar: a layout does not count a menu bar's width.
    setMinimumWidth(menu->sizeHint().width() + 12);
    installHelpKey(this);
    // Enter in a field of the edit frame presses its OK.
    acceptOnEnter(findChild<QPushButton*>(QStringLiteral("cmdSave(0)")));
    // While the edit frame is up, the key must not delete the favourite that is still current in
    // the hidden list.
    keyRuns(this, QKeySequence(Qt::Key_Delete), [this] {
        if (m_stack->currentWidget() == TDBGFav) DeleteOneFavorite();
    });

    // Opening.
    ConfigureFavoriteGrid();
    // The empty item stays at index 0 and stands for "no meet type"; Save and ClearFields rely on
    // that position.
    CSCboMeetType->addItem(QString(), QString());
    if (m_ws.isOpen()) {
        if (const auto types = sessions::LoadMeetTypeCombo(m_ws.database())) {
            // Starts at 1, so the first entry of the loaded list is left out. An entry "AB;Some
            // text" is shown as "AB  Some text" and carries "AB" as its data, which is what gets
            // stored and looked up later.
            for (qsizetype i = 1; i < types->size(); ++i) {
                const QString abbr = types->at(i).section(QLatin1Char(';'), 0, 0);
                CSCboMeetType->addItem(abbr + QStringLiteral("  ") + types->at(i).section(QLatin1Char(';'), 1), abbr);
            }
        }
    }
    for (const QString& c : sessions::LoadCourseCombo(m_ws.session())) CSCboCourse->addItem(c);
    // The empty name matches no row, so the first one becomes current; ShowFavorite then moves to
    // the default if there is one.
    read(QString());
    if (!m_ws.session().gFavorite.isEmpty()) ShowFavorite();
    HideGrid(true);
    // The keyboard starts in the list, not on the tool bar.
    startsAt(TDBGFav);
}

frmFav::~frmFav() = default;

// Sets up the list's look and its column widths. It has to run after setModel, because widths can
// only be given to columns the view already has.
void frmFav::ConfigureFavoriteGrid() {
    TDBGFav->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGFav->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGFav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGFav->verticalHeader()->setVisible(false);
    TDBGFav->horizontalHeader()->setHighlightSections(false);
    TDBGFav->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Leaves room for the two lines of the "Meet\nType" heading: a font height of 16 gives 40
    // pixels.
    TDBGFav->horizontalHeader()->setMinimumHeight(2 * TDBGFav->fontMetrics().height() + 8);
    QPalette palette = TDBGFav->palette();
    // The current row is marked by a frame only: the selection colours belong to the default.
    palette.setColor(QPalette::Highlight, QColor(0xD8, 0xE4, 0xF8));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    TDBGFav->setPalette(palette);
    const QList<GridColumn> columns = FavoriteListModel::columns();
    for (int c = 0; c < columns.size(); ++c)
        TDBGFav->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, logicalDpiX()));
    askGridRoom(TDBGFav, 6);
}

// Loads the rows again together with the default's name, then makes the named favourite current,
// or the first row when the name is empty or not found. With no open database the list stays as it
// is.
void frmFav::read(const QString& positionOn) {
    if (!m_ws.isOpen()) return;
    m_model->setRows(meets::GetFavoriteRows(m_ws.database()), m_ws.session().gFavorite);
    const int row = m_model->rowOf(positionOn);
    selectRow(row >= 0 ? row : 0);
}

// Gives the current row, or -1 when there is none, so the result can index rows() once it has been
// checked for -1.
int frmFav::selectedRow() const {
    const QModelIndex i = TDBGFav->currentIndex();
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

// Ignores a row outside the list, which lets callers pass 0 or -1 for an empty list. The current
// index is set because selectedRow reads it.
void frmFav::selectRow(int row) {
    if (row < 0 || row >= rows().size()) return;
    TDBGFav->setCurrentIndex(m_model->index(row, 0));
    TDBGFav->selectRow(row);
}

// Brings the label, the coloured row and the current row in line with the session's default. A
// default that is not in the list shows as "None", and the session keeps its value.
void frmFav::ShowFavorite() {
    const QString& name = m_ws.session().gFavorite;
    const int row = m_model->rowOf(name);
    if (row < 0) {
        lblFavorite->setText(QStringLiteral("None"));
        return;
    }
    m_model->setDefault(name);
    selectRow(row);
    lblFavorite->setText(name);
}

// Sets the current favourite as the default, or clears the default. The label and the model follow
// from the session's value after the call, not from the row, and a refused set leaves both
// unchanged.
void frmFav::SetFavorite(bool set) {
    if (rows().isEmpty() || !m_ws.isOpen()) return;
    Session& s = m_ws.session();
    if (set) {
        int row = selectedRow();
        // Without a current row the first favourite is taken.
        if (row < 0) row = 0;
        if (!meets::SetFavorite(m_ws.database(), s, rows()[row].FavName)) return;
        lblFavorite->setText(s.gFavorite);
    } else {
        // There is nothing to clear, so the database is not written.
        if (s.gFavorite.isEmpty()) return;
        meets::SetFavorite(m_ws.database(), s, QString());
        lblFavorite->setText(QStringLiteral("None"));
    }
    m_model->setDefault(s.gFavorite);
}

// True brings up the list and false the edit frame, the reverse of what the name suggests.
void frmFav::HideGrid(bool showGrid) { m_stack->setCurrentWidget(showGrid ? static_cast<QWidget*>(TDBGFav) : SSFFav); }

void frmFav::ClearFields() {
    txtFavorite->clear();
    CSCboMeetType->setCurrentIndex(0);
    CSCboCourse->setCurrentIndex(0);
}

// Fills the edit frame from the current row. Stored codes are matched to the items without regard
// to case or outer blanks; a code that matches no item leaves its box on the first one.
void frmFav::LoadFields() {
    const int row = selectedRow();
    if (row < 0) return;
    const meets::FavoriteRow& f = rows()[row];
    // An empty stored value shows as the empty first item, not the favourite shown before.
    ClearFields();
    txtFavorite->setText(f.FavName);
    if (!f.FavMeetType.trimmed().isEmpty()) {
        const int i = CSCboMeetType->findData(f.FavMeetType.trimmed(), Qt::UserRole, Qt::MatchFixedString);
        if (i >= 0) CSCboMeetType->setCurrentIndex(i);
    }
    if (!f.FavCourse.trimmed().isEmpty()) {
        const int i = CSCboCourse->findText(f.FavCourse.trimmed(), Qt::MatchFixedString);
        if (i >= 0) CSCboCourse->setCurrentIndex(i);
    }
    // Keeps the name as it was before editing. When "Spring" is retyped as "Summer", Save passes
    // "Spring" as the old name and "Summer" as the new one.
    m_editedName = f.FavName;
}

// An empty m_editedName and m_editing = false make the next Save add a favourite instead of
// changing one.
void frmFav::Add() {
    HideGrid(false);
    m_editing = false;
    m_editedName.clear();
    ClearFields();
    txtFavorite->setFocus();
}

// Leaves the list in view when no row is current, so LoadFields has a row to read once the frame
// is up.
void frmFav::Edit() {
    if (rows().isEmpty() || selectedRow() < 0) return;
    HideGrid(false);
    m_editing = true;
    LoadFields();
    txtFavorite->setFocus();
}

void frmFav::Save() {
    if (!m_ws.isOpen()) return;
    // Takes the code from the item's data, since its text also holds the description. Index 0, the
    // empty item, and -1 both give an empty type.
    const QString type = CSCboMeetType->currentIndex() > 0 ? CSCboMeetType->currentData().toString() : QString();
    const meets::Outcome outcome =
        meets::StoreFavorite(m_ws.database(), m_ws.session(), m_editing ? m_editedName : QString(), txtFavorite->text(),
                             type.trimmed(), CSCboCourse->currentText().trimmed());
    // A refusal keeps the frame open with the typed values, and the keyboard returns to the name.
    if (!outcome.ok) {
        if (!outcome.message.isEmpty()) MsgBox(outcome.message);
        txtFavorite->setFocus();
        return;
    }
    // The rows are read again and the favourite just stored is found by its name, wherever it now
    // stands in the list.
    read(txtFavorite->text().trimmed());
    // An edit may have renamed the default, so the label is written again from the session.
    if (m_editing && m_model->rowOf(m_ws.session().gFavorite) >= 0) lblFavorite->setText(m_ws.session().gFavorite);
    HideGrid(true);
}

void frmFav::DeleteOneFavorite() {
    const int row = selectedRow();
    if (rows().isEmpty() || row < 0) return;
    // The second button, No, is preset, so a stray Enter does not delete.
    if (MsgBox(meets::deleteFavoriteQuestion(), mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Favorite")) !=
        MsgResult::Yes)
        return;
    const QString name = rows()[row].FavName;
    // The fallback returns false, so a failed delete ends here with the list unchanged.
    const bool deleted = basErrors::guarded(
        QStringLiteral("frmFav.DeleteOneFavorite"),
        [&] { return meets::DeleteOneFavorite(m_ws.database(), m_ws.session(), name); }, [] { return false; });
    if (!deleted) return;
    read(QString());
    // Stays near the deleted row: after deleting row 2 of rows 0 to 2, min(2, 1) picks row 1. An
    // emptied list gives -1, which selectRow ignores.
    selectRow(std::min(row, int(rows().size()) - 1));
    if (m_ws.session().gFavorite.isEmpty() && lblFavorite->text() != u"none") lblFavorite->setText(QStringLiteral("None"));
}

// Answering Yes to the question keeps the dialog open; another answer closes it. The question is
// skipped when the database is not open.
void frmFav::reject() {
    if (m_ws.isOpen() && meets::needsClosingQuestion(m_ws.database(), m_ws.session()) &&
        MsgBox(meets::closingQuestion(), mb::YesNo) == MsgResult::Yes)
        return;
    QDialog::reject();
}

} // namespace kvr
