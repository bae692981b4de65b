#include "ui/results/frmSplits.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/RowTableModel.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmSplits.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

namespace kvr {

// The two grid rows "Splits" and "Laps" over the editor's slots; column c shows slot c, headed by
// its distance.
class SplitsGridModel : public RowTableModel<int> {
public:
    SplitsGridModel(results::SplitsEditor& editor, std::function<void(int, int, const QString&)> edit, QObject* parent)
        : RowTableModel(slotColumns(editor.slotCount()), parent), m_editor(editor), m_edit(std::move(edit)) {
        m_rows = {0, 1};
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::TextAlignmentRole) return cellAlignment(index.column());
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        if (index.column() == 0) return index.row() == 0 ? QStringLiteral("Splits") : QStringLiteral("Laps");
        return results::SplitsEditor::displayText(m_editor.cell(index.row(), index.column())).trimmed();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() < 1) return false;
        m_edit(index.row(), index.column(), value.toString());
        refresh();
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() >= 1) f |= Qt::ItemIsEditable;
        return f;
    }
    // The columns again after the editor loaded a race or changed the split size.
    void rebuild() {
        resetRows({0, 1}, [this] { m_columns = slotColumns(m_editor.slotCount()); });
    }
    void refresh() { columnsChanged(0, columnCount() - 1); }

private:
    // The label column and one column per slot, every cell and heading to the right.
    static QList<GridColumn> slotColumns(int slotCount) {
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        QList<GridColumn> c = {GridColumn(QString(), 0, 1000, right)};
        for (int i = 1; i <= slotCount; ++i) c << GridColumn(QString::number(i * 25), i, 720, right);
        return c;
    }

    results::SplitsEditor& m_editor;
    std::function<void(int, int, const QString&)> m_edit;
};

namespace {
QPointer<frmSplits> g_open;
}

frmSplits::frmSplits(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmSplits) {
    m_ui->setupUi(this);
    nameArrays(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Kept above the main window it belongs to, without moving or resizing its windows; not above
    // the rest of the screen: the questions and windows the program opens later come over it.
    setWindowFlags(Qt::Tool);
    m_model = new SplitsGridModel(
        m_editor,
        [this](int row, int column, const QString& text) {
            basErrors::guarded(QStringLiteral("frmSplits.TDBGSplits_BeforeColUpdate"),
                               [&] { m_editor.edit(row, column, text); }, [] {});
        },
        this);
    m_ui->TDBGSplits->setModel(m_model);
    m_ui->TDBGSplits->verticalHeader()->hide();
    m_ui->TDBGSplits->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_SSOSplit = OptionArray::find(this, QStringLiteral("SSOSplit"));
    for (int i = 0; i < m_SSOSplit.size(); ++i)
        connect(m_SSOSplit[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) SSOSplit_Click(i);
        });
    m_cmdSave = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) { cmdSave_Click(i); });
    // Enter in a split (its cell left first, so the typed time counts) presses OK.
    acceptOnEnter(m_cmdSave[0]);
    // Esc and Alt+C close at once, discarding changes; F1 opens the help. The splits belong to a result
    // of the open database: another database, or the result deleted, closes the editor without saving.
    auto* child = new ChildWindow(this, &m_ws, Follow::Nothing);
    child->showsTables({QStringLiteral("RESULT")}).onChange([this](Follow) {
        if (m_ws.isOpen() && !results::ResultStored(m_ws.database(), m_editor.resultId())) {
            if (g_open == this) g_open = nullptr;
            close();
        }
    });
    // Tab goes on from the grid to the split distance and the buttons; the keyboard is framed.
    tabLeavesGrid(m_ui->TDBGSplits);
    showKeyboardFocus(this);
}

frmSplits::~frmSplits() {
    if (g_open == this) g_open = nullptr;
}


void frmSplits::Load() {
    m_loading = true;
    m_ui->lblTitle->setText(Title);
    const results::SplitsSource source{ResultID, Distance, SplitSize, Course, ResultTime};
    const auto stored = basErrors::guarded(
        QStringLiteral("frmSplits.LoadSplitArray"), [&] { return results::ReadSplits(m_ws.database(), ResultID); },
        [] { return QList<QPair<int, qint32>>(); });
    m_editor.load(source, stored);
    g_open = this;
    SplitSize = m_editor.splitSize();
    m_SSOSplit.select(SplitSize == 25 ? 0 : SplitSize == 50 ? 1 : 2);
    LoadSplitGrid();
    // A long race takes the main window's width.
    if (m_editor.slotCount() > 20 && m_owner)
        resize(m_owner->window()->width() - twipsToPixels(200, logicalDpiX()), sizeHint().height());
    m_loading = false;
}

void frmSplits::LoadSplitGrid() {
    m_model->rebuild();
    QTableView* g = m_ui->TDBGSplits;
    const double dpi = logicalDpiX();
    // Twips widths of the layout, widened where the font needs more for a time or a label.
    const QFontMetrics fm = g->fontMetrics();
    g->setColumnWidth(0, std::max(twipsToPixels(1000, dpi), fm.horizontalAdvance(QStringLiteral("Splits")) + 16));
    const int timeWidth = std::max(twipsToPixels(720, dpi), fm.horizontalAdvance(QStringLiteral("00:00.00")) + 12);
    for (int c = 1; c <= m_editor.slotCount(); ++c) {
        g->setColumnWidth(c, timeWidth);
        g->setColumnHidden(c, !m_editor.columnVisible(c));
    }
    // Two rows, the headings and room for the horizontal scroll bar of a long race.
    g->setWordWrap(false);
    g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() + 2 * g->verticalHeader()->defaultSectionSize() +
                        g->horizontalScrollBar()->sizeHint().height() + 2 * g->frameWidth() + 2);
    g->setMaximumHeight(g->minimumHeight());
}

void frmSplits::SSOSplit_Click(int index) {
    if (m_loading) return;
    const int size = index == 0 ? 25 : index == 1 ? 50 : 100;
    if (size == m_editor.splitSize()) return;
    m_editor.setSplitSize(size);
    SplitSize = size;
    LoadSplitGrid();
}

bool frmSplits::SaveSplits() {
    const qint32 key = m_editor.resultId(); // always the result that was loaded
    return basErrors::guarded(
        QStringLiteral("frmSplits.SaveSplits"),
        [&] {
            results::WriteSplits(m_ws.database(), key, m_editor.slotsToSave());
            return true;
        },
        [] { return false; });
}

void frmSplits::cmdSave_Click(int index) {
    if (index == 0) {
        if (IsDirty()) SaveSplits();
        close();
        return;
    }
    if (IsDirty()) {
        const MsgResult answer = MsgBox(QStringLiteral("Do you want to save the changes you made?"), mb::YesNoCancel,
                                        QStringLiteral("Save Split Changes ?"));
        if (answer == MsgResult::Cancel) return;
        if (answer == MsgResult::Yes) SaveSplits();
    }
    close();
}

void frmSplits::closeEvent(QCloseEvent* event) {
    if (g_open == this) g_open = nullptr;
    event->accept();
}

void frmSplits::startTyping() {
    // The keyboard goes to the first split shown, ready to be typed.
    activateWindow();
    QTableView* g = m_ui->TDBGSplits;
    g->setFocus();
    for (int c = 1; c < m_model->columnCount(); ++c)
        if (!g->isColumnHidden(c)) {
            g->setCurrentIndex(m_model->index(0, c));
            break;
        }
}


void frmSplits::keepOnScreen() {
    QWidget* main = m_owner ? m_owner->window() : nullptr;
    QScreen* screen = main ? main->screen() : this->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // Over the main window where it is on the screen and leaves room enough; else the whole screen.
    QRect area = available;
    const QSize least = minimumSizeHint();
    if (main) {
        const QRect over = main->frameGeometry() & available;
        if (over.width() >= least.width() && over.height() >= least.height()) area = over;
    }
    // The window manager's frame, once there is one.
    const QRect inner = geometry(), outer = frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : sizeHint().expandedTo(least);
    const QSize size = wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(least);
    resize(size);
    const QSize framed = size.grownBy(frame);
    int x = area.left() + (area.width() - framed.width()) / 2;
    int y = area.top() + (area.height() - framed.height()) / 2;
    x = std::max(available.left(), std::min(x, available.right() + 1 - framed.width()));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - framed.height()));
    move(x, y);
}

frmSplits* frmSplits::Open(Workspace& ws, const results::SplitsSource& source, const QString& title,
                           const QString& caption, QWidget* owner) {
    if (frmSplits* open = g_open.data()) {
        if (open->loadedResult() == source.ResultID) {
            open->setWindowTitle(caption);
            open->raise();
            open->activateWindow();
            return open;
        }
        CloseOpen();
    }
    auto* window = new frmSplits(ws, owner ? owner->window() : nullptr);
    window->m_owner = owner;
    window->SplitSize = source.SplitSize;
    window->ResultID = source.ResultID;
    window->Title = title;
    window->Course = source.Course;
    window->Distance = source.Distance;
    window->ResultTime = source.ResultTime;
    window->setWindowTitle(caption);
    window->Load();
    g_open = window;
    window->keepOnScreen();
    window->show();
    // Placed again once the window manager has given it a frame.
    window->keepOnScreen();
    window->startTyping();
    return window;
}

void frmSplits::CloseOpen() {
    if (frmSplits* open = g_open.data()) {
        g_open = nullptr;
        open->close();
    }
}

} // namespace kvr
