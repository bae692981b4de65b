// The results list's grid: its columns, their widths fitted to the rows shown, and the row chosen.
#include "ui/results/frmResults.h"

#include "platform/grid/Twips.h"
#include "ui/results/ResultCells.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/GridFit.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/KeyHandling.h"

#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <utility>

namespace kvr {

void frmResults::setUpGrid() {
    // The grid; its rows have no headings of their own.
    TDBGResults->setHorizontalHeader(new GridHeader(Qt::Horizontal, TDBGResults));
    TDBGResults->setVerticalHeader(new RowHeader(TDBGResults));
    m_model = new ResultsGridModel(m_ws.session(), this);
    TDBGResults->setModel(m_model);
    TDBGResults->setItemDelegate(new ResultCells(TDBGResults));
    TDBGResults->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TDBGResults->horizontalHeader()->setSectionsClickable(true);
    // The refit after each read measures as many rows as the window's own fit, not a thousand of a
    // family's 25,000 at every click.
    TDBGResults->horizontalHeader()->setResizeContentsPrecision(kGridFitRows);
    const QList<GridColumn> cols = ResultsGridModel::columns();
    {
        const QSignalBlocker unshown(unshownColumns());
        const int dpi = logicalDpiX();
        for (int c = 0; c < cols.size(); ++c) TDBGResults->setColumnWidth(c, twipsToPixels(cols[c].widthTwips, dpi));
        TDBGResults->setColumnHidden(ResultsGridModel::Standard, true);
        TDBGResults->setColumnHidden(ResultsGridModel::Converted, true);
    }
    connect(TDBGResults->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmResults::HeadClick);
    // The distance, stroke, date and meet headings sort; Ctrl+1 to Ctrl+4 do so too.
    sortsByKeys(TDBGResults, {ResultsGridModel::Distance, ResultsGridModel::Stroke, ResultsGridModel::StartDate,
                              ResultsGridModel::Meet});
    connect(TDBGResults, &QWidget::customContextMenuRequested, this, [this] { SSCTool_Click(5); });
    connect(TDBGResults->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [] { frmSplits::CloseOpen(); });
}

void frmResults::fitColumns() {
    // The twips widths of the layout, widened where the font needs more for the headings or texts.
    const QList<GridColumn> cols = ResultsGridModel::columns();
    QHeaderView* header = TDBGResults->horizontalHeader();
    const QFontMetrics fm = TDBGResults->fontMetrics();
    // The widths of the texts measured, kept for the process in the grid's font: the lists repeat
    // their strokes, courses, meets and times from one opening to the next.
    static QString widthsFont;
    static QHash<QString, int> widths;
    static QHash<QChar, qreal> advances;
    const int dpi = logicalDpiX();
    const QString font = TDBGResults->font().key() + QLatin1Char('@') + QString::number(TDBGResults->logicalDpiX());
    if (font != widthsFont || widths.size() > 20000) {
        widths.clear();
        advances.clear();
        widthsFont = font;
    }
    // The most a text can take: its characters' own advances, and one average character more for
    // kerning and rounding. Texts beyond the Latin letters, or with marks that join the letter before
    // them, are shaped in ways no sum of advances bounds: they are always measured. The texts new to
    // the fit are measured (laid out) the widest first, and only while they can still widen their column.
    const QFontMetricsF fmf(TDBGResults->font(), TDBGResults);
    const qreal slack = fmf.averageCharWidth();
    const auto mostOf = [&](const QString& text) {
        qreal most = slack;
        for (const QChar ch : text) {
            if (ch.unicode() >= 0x0250 || ch.isMark()) return qreal(std::numeric_limits<int>::max() / 2);
            auto advance = advances.constFind(ch);
            if (advance == advances.cend()) advance = advances.insert(ch, fmf.horizontalAdvance(ch));
            most += *advance;
        }
        return most;
    };
    const QSignalBlocker unshown(unshownColumns());
    // The rows a new list shows at its top: those the grid can hold at its screen's height.
    const int sample = std::min(gridRowsInView(TDBGResults), m_model->rowCount());
    QList<std::pair<int, QString>> unmeasured;
    for (int c = 0; c < cols.size(); ++c) {
        const int base = twipsToPixels(cols[c].widthTwips, dpi);
        int wanted = std::max(base, header->sectionSizeHint(c));
        unmeasured.clear();
        for (int r = 0; r < sample; ++r) {
            QString text = m_model->text(r, c);
            if (text.isEmpty()) continue;
            if (const auto width = widths.constFind(text); width != widths.cend())
                wanted = std::max(wanted, *width + 12);
            else
                unmeasured.append({qCeil(mostOf(text)), std::move(text)});
        }
        std::sort(unmeasured.begin(), unmeasured.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [most, text] : unmeasured) {
            if (most + 12 <= wanted) break;
            auto width = widths.constFind(text);
            if (width == widths.cend()) width = widths.insert(text, fm.horizontalAdvance(text));
            wanted = std::max(wanted, *width + 12);
        }
        TDBGResults->setColumnWidth(c, wanted);
    }
    // Fitted to these rows: the window's showing measures them no second time.
    markGridFitted(TDBGResults);
}

QHeaderView* frmResults::unshownColumns() const {
    // The grid repaints the columns resized a moment later, after its first paint when it is about to
    // show; a grid not yet shown is laid out and painted whole at its showing, with the widths of now.
    return TDBGResults->isVisible() || !TDBGResults->testAttribute(Qt::WA_PendingResizeEvent)
               ? nullptr
               : TDBGResults->horizontalHeader();
}

void frmResults::ShowMeetDetails(bool on) {
    for (int c = ResultsGridModel::MeetEvent; c <= ResultsGridModel::Meet; ++c) TDBGResults->setColumnHidden(c, !on);
    TDBGResults->horizontalHeader()->setMinimumHeight(on ? 2 * fontMetrics().height() + 8 : 0);
}

int frmResults::currentRow() const {
    const QModelIndex i = TDBGResults->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmResults::selectRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const int column = std::max(0, TDBGResults->currentIndex().column());
    TDBGResults->setCurrentIndex(m_model->index(row, column));
}

} // namespace kvr
