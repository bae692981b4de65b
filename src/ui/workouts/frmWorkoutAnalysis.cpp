/*
 * Shows a finished analysis table in a read-only grid inside a dialog. The caller passes the table
 * to setAnalArray(), which copies it, reloads the model that reads the copy and sizes the window
 * by the number of rows. Showing the dialog then sets the column widths and centres it, so the
 * table belongs before the show.
 */
#include "ui/workouts/frmWorkoutAnalysis.h"

#include "platform/grid/Twips.h"
#include "platform/grid/XArrayTableModel.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutAnalysis.h"

#include <QBoxLayout>
#include <QBrush>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace kvr {

namespace {

// Rows coloured by their kind in column 6.
class AnalysisModel : public XArrayTableModel {
public:
    using XArrayTableModel::XArrayTableModel;
    // Only the background is decided here; other roles, and kinds other than the three listed, go
    // to the base model. The row is mapped by arrayRow() because array rows need not start at 0 as
    // model rows do.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && index.isValid() && array()) {
            const QString kind = array()->value(arrayRow(index.row()), 6).toString();
            if (kind == QLatin1String("X")) return QBrush(QColor(255, 255, 192));
            if (kind == QLatin1String("Y")) return QBrush(QColor(192, 255, 255));
            if (kind == QLatin1String(" ")) return QBrush(Qt::white);
        }
        return XArrayTableModel::data(index, role);
    }
};

// Widths are in twips. Column 6 of the array is left out, so the kind colours a row without being
// shown.
QList<GridColumn> analysisColumns() {
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QString(), 0, 2000}, {QString(), 1, 1000, right}, {QString(), 2, 1000, right},
            {QString(), 3, 1000, right}, {QString(), 4, 1000, right}, {QString(), 5, 100}};
}

} // namespace

frmWorkoutAnalysis::frmWorkoutAnalysis(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmWorkoutAnalysis) {
    QToolBar* tools = makeToolButtons(this, {{6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"),
                                              QStyle::SP_DialogCloseButton, [this] { reject(); }}});
    m_ui->setupUi(this);
    // The layout exists only after setupUi(), and must be a box layout for the tool bar to go in
    // at the top.
    qobject_cast<QBoxLayout*>(layout())->insertWidget(0, tools);
    TDBGridAnal = m_ui->TDBGridAnal;
    StyleWorkoutGrid(TDBGridAnal);
    TDBGridAnal->setSelectionMode(QAbstractItemView::NoSelection);
    // The model is given the address of m_table, so new data must be assigned into that member, as
    // setAnalArray() does, followed by a reload.
    m_model = new AnalysisModel(&m_table, analysisColumns(), this);
    TDBGridAnal->setModel(m_model);
    // The keyboard starts in the analysis (the arrows scroll it), then Tab goes on to Exit.
    setKeyboardOrder({TDBGridAnal}, tools);
    installHelpKey(this);
}

frmWorkoutAnalysis::~frmWorkoutAnalysis() = default;

void frmWorkoutAnalysis::setAnalArray(const XArray& table) {
    m_table = table;
    m_model->reload();
    const int rows = m_table.isEmpty() ? 0 : m_table.count(XArray::Rows);
    // Tall enough for every row under the tool bar, but never taller than the screen allows.
    int height = std::max(twipsToPixels(250 * rows + 1000), rows * 20 + 110);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = std::min(height, screen->availableGeometry().height() - twipsToPixels(500));
    // The floor of 120 comes last, so it holds even against the screen limit; with no rows the
    // pixel estimate is only 110.
    resize(twipsToPixels(6600) + 40, std::max(height, 120));
}

void frmWorkoutAnalysis::ConfigAnalysisGrid() {
    m_model->reload();
    const QList<GridColumn> columns = analysisColumns();
    for (int c = 0; c < columns.size(); ++c)
        TDBGridAnal->setColumnWidth(c, twipsToPixels(columns.at(c).widthTwips));
    // Fitting to the contents replaces the width set in the loop, so the next line restores 2000
    // twips as the minimum; long names can still widen the column.
    TDBGridAnal->resizeColumnToContents(0);
    TDBGridAnal->setColumnWidth(0, std::max(TDBGridAnal->columnWidth(0), twipsToPixels(2000)));
}

void frmWorkoutAnalysis::showEvent(QShowEvent* event) {
    ConfigAnalysisGrid();
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

} // namespace kvr
