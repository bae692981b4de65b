#include "ui/athletes/frmAthlete.h"

#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/results/Merge.h"
#include "platform/grid/Twips.h"
#include "platform/grid/XArrayTableModel.h"
#include "platform/help/HelpKey.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "core/app/StatusText.h"
#include "core/session/Workspace.h"
#include "ui/athletes/frmAthMt.h"
#include "ui/athletes/frmRecr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

// Array columns: 0 active, 1 last, 2 first, 3 initial, 4 sex, 5 birth, 6 age, 7 preferred, 8 ID.
constexpr int kColumns = 9;
const QString kDragType = QStringLiteral("application/x-kvr-athlete");

// The check pictures of the "Active" column.
QPixmap checkPicture(bool on) {
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(0, 0, 12, 12);
    if (on) {
        QPen pen(Qt::black);
        pen.setWidth(2);
        p.setPen(pen);
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return pixmap;
}

// The list's model: the column table over the array, with the check pictures in column 0.
class AthleteGridModel : public XArrayTableModel {
public:
    using XArrayTableModel::XArrayTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == 0 && role == Qt::DecorationRole) {
            static const QPixmap on = checkPicture(true);
            static const QPixmap off = checkPicture(false);
            return XArrayTableModel::data(index, Qt::EditRole).toBool() ? on : off;
        }
        return XArrayTableModel::data(index, role);
    }
};

QString properCase(const QVariant& v) {
    return basUtil::ProperCaseName(v.toString());
}

// "Medium Date": day, abbreviated month name, two-digit year.
QString mediumDate(const QVariant& v) {
    if (v.isNull() || !v.toDate().isValid()) return {};
    return QLocale::c().toString(v.toDate(), QStringLiteral("dd-MMM-yy"));
}

} // namespace

QList<GridColumn> frmAthlete::gridColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        GridColumn(QStringLiteral("Active"), 0, 700, centre, [](const QVariant&) { return QString(); }),
        GridColumn(QStringLiteral("Last Name"), 1, 1544, left, properCase),
        GridColumn(QStringLiteral("First Name"), 2, 1200, left, properCase),
        GridColumn(QStringLiteral("Mid"), 3, 400, centre),
        GridColumn(QStringLiteral("Gen"), 4, 400, centre),
        GridColumn(QStringLiteral("Birth"), 5, 975, right, mediumDate),
        GridColumn(QStringLiteral("Age"), 6, 765, right),
        GridColumn(QStringLiteral("Preferred Name"), 7, 1545, left),
        GridColumn(QStringLiteral("ID"), 8, 1500, left),
    };
}

frmAthlete::frmAthlete(Workspace& workspace, QWidget* parent) : QWidget(parent), m_workspace(workspace) {
    setObjectName(QStringLiteral("frmAthlete"));
    setWindowTitle(QStringLiteral("Athletes"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    struct Cmd {
        const char* name;
        const char* caption;
        void (frmAthlete::*slot)();
    };
    static const Cmd commands[] = {{"mnuAdd", "&Add", &frmAthlete::Add},
                                   {"mnuEdit", "&Edit", &frmAthlete::Edit},
                                   {"mnuDelete", "&Delete", &frmAthlete::DeleteOneAthlete},
                                   {"mnuRecruit", "Re&cruit", &frmAthlete::Recruit}};
    for (const Cmd& c : commands) {
        QAction* a = m_menu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        connect(a, &QAction::triggered, this, c.slot);
    }
    QAction* help = m_menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { basErrors::ShowHelpTopic(this); });

    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(20, 20));
    struct Tool {
        int index;
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
        void (frmAthlete::*slot)();
    };
    static const Tool tools[] = {
        {0, "Add", "Add New Athlete", QStyle::SP_FileDialogNewFolder, &frmAthlete::Add},
        {1, "Edit", "Edit Current Athlete", QStyle::SP_FileDialogDetailedView, &frmAthlete::Edit},
        {2, "Delete", "Delete Current Athlete", QStyle::SP_TrashIcon, &frmAthlete::DeleteOneAthlete},
        {6, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, nullptr},
    };
    for (const Tool& t : tools) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QStringLiteral("SSCTool(%1)").arg(t.index));
        button->setText(QString::fromLatin1(t.caption));
        button->setToolTip(QString::fromLatin1(t.tip));
        button->setIcon(style()->standardIcon(t.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (t.slot)
            connect(button, &QToolButton::clicked, this, t.slot);
        else
            connect(button, &QToolButton::clicked, this, &QWidget::close);
        if (t.index == 6) toolbar->addSeparator();
        toolbar->addWidget(button);
        m_tools << button;
    }

    TDBGAthlete = new QTableView(this);
    TDBGAthlete->setObjectName(QStringLiteral("TDBGAthlete"));
    m_model = new AthleteGridModel(&m_array, gridColumns(), this);
    TDBGAthlete->setModel(m_model);
    TDBGAthlete->viewport()->installEventFilter(this);
    TDBGAthlete->viewport()->setAcceptDrops(true);
    connect(TDBGAthlete->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { TDBGAthlete_RowColChange(); });
    connect(TDBGAthlete, &QTableView::doubleClicked, this, [this] { Edit(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menu);
    layout->addWidget(toolbar);
    layout->addWidget(TDBGAthlete, 1);

    installHelpKey(this);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_C)}) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, &QWidget::close);
    }
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, [this] {
        if (!m_rows.isEmpty()) DeleteOneAthlete();
    });

    // Opening.
    showStatusText(QStringLiteral("Opening Athletes..."));
    session().gFormOpen |= 1u;
    ConfigureAthleteGrid();
    GetAthletes();
    showStatusText(QString());
    resize(TDBGAthlete->horizontalHeader()->length() + 40, 300);
}

frmAthlete::~frmAthlete() = default;

void frmAthlete::ConfigureAthleteGrid() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    TDBGAthlete->setFont(font);
    TDBGAthlete->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGAthlete->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGAthlete->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGAthlete->verticalHeader()->setVisible(false);
    TDBGAthlete->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    TDBGAthlete->setAlternatingRowColors(false);
    QPalette palette = TDBGAthlete->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 0xC0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 0xC0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    TDBGAthlete->setPalette(palette);
    const double dpi = logicalDpiX();
    const QList<GridColumn> columns = gridColumns();
    for (int c = 0; c < columns.size(); ++c)
        TDBGAthlete->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, dpi));
    TDBGAthlete->horizontalHeader()->setStretchLastSection(false);
}

void frmAthlete::fillArray() {
    m_array.redim(0, int(m_rows.size()) - 1, 0, kColumns - 1);
    for (int r = 0; r < m_rows.size(); ++r) {
        const athletes::AthleteRow& a = m_rows[r];
        const int age = athletes::AgeToday(a);
        const QVariant values[kColumns] = {a.key == session().gAthlete, a.last, a.first, a.initial, a.sex, a.birth,
                                           age < 0 ? QVariant(QString()) : QVariant(age), a.pref, a.idNo};
        for (int c = 0; c < kColumns; ++c)
            m_array.setValue(r, c, values[c]);
    }
    m_model->reload();
}

void frmAthlete::GetAthletes() {
    const bool ok = basErrors::guarded(
        QStringLiteral("frmAthlete.GetAthletes"),
        [&] {
            m_rows = athletes::GetAthletes();
            return true;
        },
        [] { return false; });
    if (!ok) {
        // Leave: the window unloads.
        if (session().gErrResult == basErrors::Leave) QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    fillArray();
    if (session().gAthlete > 0 && !m_rows.isEmpty()) positionOn(session().gAthlete);
}

void frmAthlete::positionOn(qint32 key) {
    int row = 0;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].key == key) row = r;
    const int column = TDBGAthlete->currentIndex().isValid() ? TDBGAthlete->currentIndex().column() : 1;
    // Positioning moves the selection only; the current swimmer stays.
    const QSignalBlocker block(TDBGAthlete->selectionModel());
    TDBGAthlete->setCurrentIndex(m_model->index(row, column == 0 ? 1 : column));
    TDBGAthlete->selectRow(row);
    TDBGAthlete->viewport()->update();
}

int frmAthlete::selectedRow() const {
    const QModelIndex i = TDBGAthlete->currentIndex();
    return i.isValid() && i.row() < m_rows.size() ? i.row() : -1;
}

void frmAthlete::selectCell(int row, int column) {
    TDBGAthlete->setCurrentIndex(m_model->index(row, column));
}

void frmAthlete::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_activationHooked) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        m_activationHooked = true;
        connect(sub, &QMdiSubWindow::aboutToActivate, this,
                [this] { QTimer::singleShot(0, this, &frmAthlete::Form_Activate); });
    }
}

void frmAthlete::Form_Activate() {
    if (m_rows.isEmpty() && !m_adding) Add();
}

bool frmAthlete::listEmptyMessage() {
    if (!m_rows.isEmpty()) return false;
    MsgBox(QStringLiteral("No Athletes have been added yet."));
    return true;
}

void frmAthlete::Add() {
    if (m_rows.size() >= athletes::kMaxAthletes) {
        MsgBox(QStringLiteral("KVR-E allows a maximum of 4 Athletes."));
        return;
    }
    m_adding = true;
    {
        frmAthMt record(this);
        record.ForEdit = false;
        record.exec();
    }
    GetAthletes();
    // The activation that follows the record window's closing does not open it again.
    QTimer::singleShot(0, this, [this] { m_adding = false; });
}

void frmAthlete::Edit() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    {
        frmAthMt record(this);
        record.ForEdit = true;
        record.setAthlete(m_rows[row].key);
        record.exec();
    }
    // A merge in the record window may have removed the row; read the list again.
    const qint32 key = m_rows[row].key;
    GetAthletes();
    positionOn(key);
    // The current swimmer's values follow an edit of its names.
    if (session().gAthlete != 0) athletes::ChooseCurrentAthlete(session().gAthlete);
    syncMainWindow();
}

void frmAthlete::DeleteOneAthlete() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const athletes::AthleteRow target = m_rows[row];
    if (MsgBox(athletes::DeleteQuestion(target), mb::YesNo, QStringLiteral("Remove Athlete")) != MsgResult::Yes)
        return;
    if (!basUtil::RemoveOneAthletesRecords(target.key)) return;
    GetAthletes();
    if (m_rows.isEmpty()) {
        athletes::ClearCurrentAthlete();
    } else {
        // The next row, or the new last row; it becomes the current swimmer when the deleted one was.
        const int next = std::min(row, int(m_rows.size()) - 1);
        const bool wasCurrent = session().gAthlete == target.key;
        if (wasCurrent || !athletes::ChooseCurrentAthlete(session().gAthlete))
            athletes::SetCurrentAthlete(m_rows[next]);
        fillArray();
        positionOn(m_rows[next].key);
    }
    syncMainWindow();
}

void frmAthlete::Recruit() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    frmRecr recruiting(this);
    recruiting.theAthlete = m_rows[row].key;
    recruiting.exec();
}

void frmAthlete::TDBGAthlete_RowColChange() {
    if (m_rows.isEmpty()) {
        session().gAthlete = 0;
        return;
    }
    const QModelIndex current = TDBGAthlete->currentIndex();
    if (!current.isValid() || current.column() != 0 || current.row() >= m_rows.size()) return;
    athletes::SetCurrentAthlete(m_rows[current.row()]);
    fillArray();
    const QSignalBlocker block(TDBGAthlete->selectionModel());
    TDBGAthlete->setCurrentIndex(current);
    syncMainWindow();
}

void frmAthlete::TDBGAthlete_DragStart(int row, int column) {
    if (row < 0 || row >= m_rows.size()) return;
    selectCell(row, column);
    const athletes::AthleteRow& a = m_rows[row];
    m_dragKey = a.key;
    m_dragSex = a.sex;
    m_dragDescription = athletes::MergeDescription(a, false);
}

void frmAthlete::TDBGAthlete_DragDrop(int row) {
    // A drop below the last row, or without a drag, offers no merge.
    if (row < 0 || row >= m_rows.size() || m_dragKey == 0) return;
    const QModelIndex current = TDBGAthlete->currentIndex();
    {
        const QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(m_model->index(row, current.isValid() && current.column() > 0 ? current.column() : 1));
    }
    const athletes::AthleteRow target = m_rows[row];
    const qint32 source = m_dragKey;
    m_dragKey = 0;
    if (target.key == source) return;
    if (target.sex != m_dragSex) {
        MsgBox(QStringLiteral("Can't merge with swimmer of a different sex."));
        return;
    }
    const QString question = QStringLiteral("Operation is not reversible!  Backup is recommended first.") +
                             QStringLiteral("\r\r") + QStringLiteral("Merge all Athlete info, results and entries for : ") +
                             QLatin1Char('\r') + m_dragDescription + QLatin1Char('\r') + QStringLiteral("into : ") +
                             QLatin1Char('\r') + athletes::MergeDescription(target, true);
    if (MsgBox(question, mb::YesNo) != MsgResult::Yes) return;
    if (basUtil::MergeAthlete(source, target.key)) {
        athletes::ChooseCurrentAthlete(target.key);
        GetAthletes();
        positionOn(target.key);
        syncMainWindow();
    } else {
        MsgBox(QStringLiteral("Merge Failed."));
    }
}

bool frmAthlete::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TDBGAthlete->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QModelIndex i = TDBGAthlete->indexAt(e->position().toPoint());
            m_pressPos = e->position().toPoint();
            m_pressRow = i.isValid() ? i.row() : -1;
            m_pressColumn = i.isValid() ? i.column() : -1;
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!(e->buttons() & Qt::LeftButton) || m_pressRow < 0) break;
            if ((e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) break;
            TDBGAthlete_DragStart(m_pressRow, m_pressColumn);
            m_pressRow = -1;
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            mime->setData(kDragType, QByteArray::number(m_dragKey));
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasFormat(kDragType)) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData()->hasFormat(kDragType)) break;
            e->acceptProposedAction();
            const QModelIndex i = TDBGAthlete->indexAt(e->position().toPoint());
            const int row = i.isValid() ? i.row() : -1;
            QTimer::singleShot(0, this, [this, row] { TDBGAthlete_DragDrop(row); });
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The swimmers or the current swimmer may have changed: the windows that follow them are told.
void frmAthlete::syncMainWindow() {
    m_workspace.notifySwimmersChanged();
    m_workspace.notifySwimmerChanged();
}

void frmAthlete::closeEvent(QCloseEvent* event) {
    Session& s = session();
    s.gFormOpen &= ~1u;
    // The main window follows the swimmer the list leaves current (menus, caption, picture).
    m_workspace.notifySwimmerChanged();
    event->accept();
}

} // namespace kvr
