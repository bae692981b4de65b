/*
 * Reads a swimmer's race results or health records for the chosen filters and draws them as lines
 * or bars. GraphResults and GraphHealth fill m_data and set m_timeAxis, which decides the value
 * axis, the units and the bar layout; they must do so before drawChart, which builds a new chart
 * and swaps it into the view. Mouse, keys and code pick a point through selectPoint, which stores
 * the selection, marks it through showSelection and fills the two detail panels. Rotation only
 * changes the brushes and pens in applyLook, while the legend's place is kept as a share of the
 * chart, so that it outlives both resizing and redrawing.
 */
#include "ui/reports/frmGraph.h"

#include "core/services/Workspace.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSet>
#include <QValueAxis>
#include <QtMath>

#include <cmath>

// The graph's data, read for the chosen filters, and its chart: series, axes, look and the
// highlighted point.
namespace kvr {

namespace {

// Categories of an axis must differ: a repeated date gets trailing blanks, which do not show.
QStringList uniqueLabels(const QStringList& labels) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& l : labels) {
        // Order and count stay as they were, so an index into the result is still the row number.
        // Three equal dates "d" come out as "d", "d" with one blank and "d" with two.
        QString label = l;
        while (seen.contains(label)) label += QLatin1Char(' ');
        seen.insert(label);
        out << label;
    }
    return out;
}

// Every how many points a date label is written, so that at most about 24 show.
int labelStep(int rows) {
    // Division rounded up: 24 rows give 47 / 24 = 1, so each row is labelled; 25 rows give 48 / 24
    // = 2, so 13 labels are written. No rows would give 0, which is raised to 1.
    return std::max(1, (rows + 23) / 24);
}

const QColor kSeriesColours[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(20, 150, 60), QColor(180, 110, 0)};

// The selected point or bar.
const QColor kSelectedColour(255, 150, 0);

// The colours repeat after the last one: with four of them series 4 looks like series 0. The
// number must not be negative, or the index would be too.
QColor seriesColour(int s) {
    return kSeriesColours[s % int(std::size(kSeriesColours))];
}

} // namespace

QString frmGraph::GetFootNote() const {
    return graphs::resultsFootNote(m_swimmerName, m_distance->currentText(), m_stroke->currentText(), SinceDate,
                                   QDate::currentDate());
}

void frmGraph::GraphResults() {
    if (m_fillingCombos) return;
    // Handlers of waiting events run here and may change the filters or the workspace, which is
    // why the open check and all reading of the boxes come after this call.
    QApplication::processEvents();
    if (!m_ws.isOpen()) return;
    graphs::ResultsGraphFilter f;
    f.athlete = m_ws.currentSwimmer();
    f.nonLeadLegs = resultsList.nonLeadLegs;
    f.meet = resultsList.meet;
    if (f.meet > 0) m_ws.setCurrentMeet(f.meet);
    // The combo boxes count from 0 and the filter from 1, so the first entry is sent as 1.
    f.courseIndex = m_course->currentIndex() + 1;
    f.stroke = m_stroke->currentIndex() + 1;
    f.distance = graphs::graphDistance(m_distance->currentIndex() + 1);
    // Entry 0 sets no meet type, and the filter keeps its default.
    if (CSCboMeetType->currentIndex() > 0) f.meetType = CSCboMeetType->currentData().toString();
    const QDate box = SSDateSince->date();
    // Today's date in the box counts as no choice: then SinceDate is passed on and the window flag
    // is false. Any other valid date in the box takes precedence over SinceDate.
    const bool window = box.isValid() && box != QDate::currentDate();
    const QDate since = window ? box : SinceDate;
    const auto g = graphs::GraphResults(m_ws.database(), f, window, since);
    if (!g) {
        // The chart keeps what it showed; a first graph with too few results opens nothing.
        if (m_loading) m_closeOnActivate = true;
        return;
    }
    m_title = CSCboMeetType->currentIndex() > 0
                  ? QStringLiteral("Meet Type: ") + CSCboMeetType->currentText() + QLatin1Char(' ')
                  : QString();
    // The blank first entry makes the names count from 1, as fastestPoint does; selectPoint
    // therefore looks up position + 1.
    m_meetNames = QStringList{QString()};
    for (const graphs::ResultPoint& p : g->points) m_meetNames << p.meetName;
    m_fastestPoint = g->fastestPoint;
    // Must be stored before GetFootNote is called below, since the footnote's text reads
    // SinceDate.
    SinceDate = g->since;
    // The former value is put back rather than false, because this method may itself run while the
    // window is loading and the flag must then stay set.
    const bool loading = m_loading;
    m_loading = true; // setting the box is no change by the user
    SSDateSince->setDate(g->since);
    m_loading = loading;
    m_data = g->data;
    m_timeAxis = true;
    m_axis = g->axis;
    m_footnote->setText(GetFootNote());
    drawChart();
    // Comes after drawChart because the marking is done on the chart now in the view; it also
    // replaces whatever selection drawChart carried over.
    HighLightPoint(m_fastestPoint);
}

// Takes its period from SinceDate and EndDate, not from the date box. An invalid start stays
// invalid and leaves the box alone, while an invalid end is replaced by the end of the data found,
// so the next call uses that end. Without data the old chart stays, and during loading the window
// is told to close. No point is highlighted here: a former selection survives if the new data has
// a value at the same place.
void frmGraph::GraphHealth(bool hr, bool sleep, bool weight, bool wellness) {
    if (m_fillingCombos) return;
    if (!m_ws.isOpen()) return;
    const QDate since = SinceDate;
    const QDate end = EndDate;
    const auto g = graphs::GraphHealth(m_ws.database(), m_ws.currentSwimmer(), {hr, sleep, weight, wellness}, since, end);
    if (!g) {
        if (m_loading) m_closeOnActivate = true;
        return;
    }
    if (since.isValid()) SinceDate = g->since;
    if (!EndDate.isValid()) EndDate = g->end;
    m_title.clear();
    m_data = g->data;
    m_timeAxis = false;
    m_axisMin = g->axisMin;
    m_axisMax = g->axisMax;
    m_footnote->setText(graphs::healthFootNote(m_ws.swimmer().name, GraphType, graphs::shortDateText(SinceDate),
                                               graphs::shortDateText(EndDate)));
    drawChart();
    const bool loading = m_loading;
    m_loading = true;
    if (since.isValid()) SSDateSince->setDate(g->since);
    m_loading = loading;
}

// Builds one of three charts: results as bars (one bar set per result), health data as bars (one
// set per series, one category per row), or lines for either. The footnote label must hold its new
// text before the call, as addFootnote copies it. Each series is added to the chart before its
// axes are attached, which Qt Charts requires.
void frmGraph::drawChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    const int seriesCount = int(m_data.values.size());
    const int rows = int(m_data.rowLabels.size());
    const bool results = m_timeAxis;
    auto valueOf = [this](int s, int r) { return plotted(s, r); };

    QAbstractAxis* valueAxis = nullptr;
    if (results) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(m_axis.bottom, m_axis.top);
        const int divisions = std::max(1, m_axis.majorDivisions);
        // The loop includes both ends, so n divisions give n + 1 labels. From 60 to 70 seconds
        // with 5 divisions they stand at 60, 62, 64, 66, 68 and 70, and the label function gets
        // hundredths, 6200 for 62. The lower limit of 1 on the divisions prevents a division by
        // zero.
        for (int k = 0; k <= divisions; ++k) {
            const double seconds = m_axis.bottom + double(m_axis.top - m_axis.bottom) * k / divisions;
            axis->append(graphs::axisTimeLabel(qRound(seconds * 100)), seconds);
        }
        axis->setTitleText(QStringLiteral("Time"));
        valueAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setRange(m_axisMin, m_axisMax);
        axis->setLabelFormat(QStringLiteral("%g"));
        // A tick every 10 where that gives few enough.
        const int steps = int((m_axisMax - m_axisMin) / 10);
        // A range of 40 to 100 gives 6 steps and so 7 ticks, both ends counted. With less than one
        // step or more than ten, the axis keeps its default number of ticks.
        if (steps >= 1 && steps <= 10) axis->setTickCount(steps + 1);
        valueAxis = axis;
    }
    valueAxis->setObjectName(QStringLiteral("ValueAxis"));
    chart->addAxis(valueAxis, Qt::AlignLeft);

    const QStringList categories = uniqueLabels(m_data.rowLabels);
    if (m_barMode && results) {
        // One series per result, so that the legend lists the results by date.
        auto* series = new QBarSeries;
        for (int r = 0; r < rows; ++r) {
            auto* set = new QBarSet(m_data.rowLabels.at(r));
            *set << valueOf(0, r).value_or(0);
            // Hues advance by 37 degrees and wrap round the circle: result 9 has 333, result 10
            // has 370 - 360 = 10. Neighbouring bars thus differ clearly.
            set->setColor(QColor::fromHsv((r * 37) % 360, 160, 220));
            set->setProperty("baseColour", set->color());
            set->setSelectedColor(kSelectedColour);
            // Each set holds a single bar, so the bar index from the signal is ignored and the
            // result's row is passed as the series, with point 0. The other layouts pass the row
            // as the point; plotted, stepSelection and selectPoint depend on this difference.
            connect(set, &QBarSet::clicked, this, [this, r](int) { selectPoint(r, 0); });
            connect(set, &QBarSet::hovered, this, [this, r](bool on, int) { if (on) selectPoint(r, 0); });
            series->append(set);
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(QStringLiteral("Results"));
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        series->attachAxis(valueAxis);
    } else if (m_barMode) {
        auto* series = new QBarSeries;
        for (int s = 0; s < seriesCount; ++s) {
            auto* set = new QBarSet(m_data.seriesLabels.value(s));
            // A missing value still gets a bar, of height 0, so that the bar's index remains the
            // row number that the signals below hand to selectPoint.
            for (int r = 0; r < rows; ++r) *set << valueOf(s, r).value_or(0);
            set->setColor(seriesColour(s));
            set->setProperty("baseColour", set->color());
            set->setSelectedColor(kSelectedColour);
            connect(set, &QBarSet::clicked, this, [this, s](int r) { selectPoint(s, r); });
            connect(set, &QBarSet::hovered, this, [this, s](bool on, int r) { if (on) selectPoint(s, r); });
            series->append(set);
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(categories);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        series->attachAxis(valueAxis);
    } else {
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Half a place is left free on either side, so the first and last points do not sit on the
        // frame: 5 rows run from -0.5 to 4.5, with the points at 0 to 4.
        x->setRange(-0.5, rows - 0.5);
        const int step = labelStep(rows);
        for (int r = 0; r < rows; r += step) x->append(categories.at(r), r);
        x->setLabelsAngle(rows > 8 ? -60 : 0);
        x->setTitleText(QStringLiteral("Date"));
        chart->addAxis(x, Qt::AlignBottom);
        // A missing value breaks the line: each unbroken run is its own piece of the series.
        for (int s = 0; s < seriesCount; ++s) {
            QList<QPointF> run;
            // Turns the collected run into one piece and empties it for the next. Values at rows
            // 0, 1 and 3 with none at 2 give two pieces, rows 0 to 1 and row 3. An empty run, as
            // after two gaps in a row, adds nothing.
            auto flush = [&] {
                if (run.isEmpty()) return;
                auto* piece = new QLineSeries;
                piece->setName(m_data.seriesLabels.value(s));
                piece->setPointsVisible(rows <= 100);
                // The pieces of one series share its number, from which applyLook gives them the
                // same colour.
                piece->setProperty("series", s);
                // The signal reports a place on the line, perhaps between two points; rounding x
                // picks the nearer row, so 2.6 selects row 3.
                connect(piece, &QLineSeries::clicked, this,
                        [this, s](const QPointF& p) { selectPoint(s, qRound(p.x())); });
                connect(piece, &QLineSeries::hovered, this, [this, s](const QPointF& p, bool on) {
                    if (on) selectPoint(s, qRound(p.x()));
                });
                piece->replace(run);
                chart->addSeries(piece);
                piece->attachAxis(x);
                piece->attachAxis(valueAxis);
                run.clear();
            };
            for (int r = 0; r < rows; ++r) {
                const auto v = valueOf(s, r);
                if (v) run << QPointF(r, *v);
                else flush();
            }
            // The last run has no gap after it to end it, so it is written out here.
            flush();
        }
        // The selected point is ringed by a marker of its own, drawn over the lines.
        auto* mark = new QScatterSeries;
        // Left empty here; showSelection puts the one selected point into it.
        mark->setObjectName(QStringLiteral("SelectedPoint"));
        mark->setMarkerSize(16);
        mark->setColor(kSelectedColour);
        mark->setBorderColor(Qt::black);
        chart->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(valueAxis);
    }

    // Results in bars carry a legend at the right; lines and health graphs have none.
    QLegend* legend = chart->legend();
    legend->setVisible(m_barMode && results);
    legend->setAlignment(Qt::AlignRight);
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    for (QLegendMarker* marker : legend->markers()) {
        if (marker->series()->objectName() == QLatin1String("SelectedPoint")) marker->setVisible(false);
        connect(marker, &QLegendMarker::clicked, this, &frmGraph::selectSeries);
    }

    chart->setTitle(m_title);
    chart->setTitleBrush(QBrush(QColor(255, 0, 0)));
    addFootnote(chart);
    // The view gives up ownership of its former chart when a new one is set, so the old one is
    // deleted here, and only after the swap. Its series, axes and footnote go with it.
    QChart* old = RVChart->chart();
    RVChart->setChart(chart);
    delete old;
    if (legend->isVisible()) {
        // The legend floats over the chart: the user moves it and resizes it by its corners (dragLegend).
        legend->detachFromChart();
        connect(chart, &QGraphicsWidget::geometryChanged, this, &frmGraph::placeLegend);
        // Records a move or resize by the user as shares of the chart: at 800 pixels wide, a
        // legend at x 640 and 200 wide is stored as 0.8 and 0.25. Changes made by placeLegend
        // itself are skipped through m_placingLegend; otherwise the default place would be
        // recorded as if the user had chosen it.
        connect(legend, &QGraphicsWidget::geometryChanged, this, [this, chart, legend] {
            const QSizeF size = chart->size();
            if (m_placingLegend || legend->isAttachedToChart() || size.isEmpty()) return;
            const QRectF r = legend->geometry();
            m_legendShare = QRectF(r.x() / size.width(), r.y() / size.height(), r.width() / size.width(),
                                   r.height() / size.height());
        });
        placeLegend();
    }
    // In result bars the selected series is the row, hence the swapped arguments. A selection for
    // which the new data has no value is dropped before anything is marked.
    if (m_selSeries >= 0 && !(m_barMode && results ? plotted(0, m_selSeries) : plotted(m_selSeries, m_selPoint))) {
        m_selSeries = -1;
        m_selPoint = -1;
    }
    applyLook();
    showSelection();
}

void frmGraph::placeLegend() {
    QChart* chart = RVChart->chart();
    if (!chart) return;
    QLegend* legend = chart->legend();
    const QSizeF size = chart->size();
    // Starts from the chart's present margins, so the room addFootnote made at the bottom is kept.
    QMargins margins = chart->margins();
    margins.setRight(20);
    if (!legend->isVisible() || legend->isAttachedToChart() || size.isEmpty()) {
        chart->setMargins(margins);
        return;
    }
    // The plot ends at 0.8 of the chart's width, the legend takes the rest, unless the user moved it.
    const QRectF place = m_legendShare.isNull()
                             ? QRectF(0.8 * size.width(), 0.1 * size.height(), 0.2 * size.width() - 4,
                                      0.7 * size.height())
                             : QRectF(m_legendShare.x() * size.width(), m_legendShare.y() * size.height(),
                                      m_legendShare.width() * size.width(), m_legendShare.height() * size.height());
    // A fifth of the width stays reserved even if the user has moved the legend elsewhere. With
    // the default place on a chart of 1000 by 500, the legend stands at 800, 50 and measures 196
    // by 350.
    margins.setRight(qRound(0.2 * size.width()));
    m_placingLegend = true;
    chart->setMargins(margins);
    legend->setGeometry(place);
    legend->update();
    m_placingLegend = false;
}

// The footnote (swimmer, event and period) is drawn inside the chart at its bottom right, so that
// a print, a PDF or a copy of the chart names what it shows.
void frmGraph::addFootnote(QChart* chart) {
    // The text is a child of the chart, so it moves and is deleted with it. It is a copy: a later
    // change of the label shows only in the next chart.
    auto* note = new QGraphicsSimpleTextItem(m_footnote->text(), chart);
    note->setData(0, QStringLiteral("Footnote"));
    note->setFont(m_footnote->font());
    QMargins margins = chart->margins();
    margins.setBottom(margins.bottom() + QFontMetrics(note->font()).height());
    chart->setMargins(margins);
    // Captures the pointers by value because it runs again at each change of the chart's geometry,
    // long after this method has returned.
    auto place = [chart, note] {
        const QRectF text = note->boundingRect();
        note->setPos(chart->size().width() - text.width() - 8, chart->size().height() - text.height() - 4);
    };
    connect(chart, &QGraphicsWidget::geometryChanged, chart, place);
    place();
}

void frmGraph::applyLook() {
    QChart* chart = RVChart->chart();
    if (!chart) return;
    // 3D: the plot and the bars are shaded in depth, the light falling from the rotation's
    // direction and growing with the elevation; 2D: flat colours.
    const double angle = qDegreesToRadians(double(m_rotation));
    const QPointF dir(std::cos(angle), std::sin(angle));
    // The limits keep the lighten and darken factors between 110 and 240 percent. Elevation 0
    // gives depth 60, so 160 percent; from 80 upwards the depth stays at 140, however far the
    // elevation goes.
    const int depth = std::clamp(60 + m_elevation, 10, 140);
    auto shaded = [&](const QColor& c) {
        // The points are fractions of the shape being filled, which the bounding mode below makes
        // valid for a bar of whatever size. Rotation 0 shades from the left edge to the right, 90
        // from top to bottom.
        QLinearGradient g(QPointF(0.5, 0.5) - dir / 2, QPointF(0.5, 0.5) + dir / 2);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, c.lighter(100 + depth));
        g.setColorAt(1, c.darker(100 + depth));
        return QBrush(g);
    };
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(m_3d ? shaded(QColor(235, 238, 245)) : QBrush(Qt::white));
    int k = 0;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                // A shaded brush has no colour of its own: the set's colour is kept aside.
                const QColor c = set->property("baseColour").value<QColor>();
                set->setBrush(m_3d ? shaded(c) : QBrush(c));
                set->setPen(m_3d ? QPen(c.darker(160), 2) : QPen(c.darker(120), 1));
            }
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            const QColor c = seriesColour(line->property("series").toInt());
            line->setPen(QPen(c, m_3d ? 4 : 2));
            line->setColor(c);
            line->setMarkerSize(m_3d ? 10 : 7);
        }
        ++k;
    }
}

// Gives the value in the axis's units, or nothing for a missing value or a position out of range.
// Callers may pass the -1 of an empty selection, because negatives are refused before the unsigned
// casts. A stored time of 6234 comes back as 62.34.
std::optional<double> frmGraph::plotted(int series, int row) const {
    if (series < 0 || row < 0 || size_t(series) >= m_data.values.size()) return std::nullopt;
    const auto& values = m_data.values[size_t(series)];
    if (size_t(row) >= values.size() || !values[size_t(row)]) return std::nullopt;
    const double v = *values[size_t(row)];
    return m_timeAxis ? v / 100.0 : v; // times in seconds
}

// Clears the former mark first, so an empty selection leaves none. It works from the two selection
// fields alone and can be repeated at will, as drawChart does for each new chart.
void frmGraph::showSelection() {
    QChart* chart = RVChart->chart();
    if (!chart) return;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* mark = qobject_cast<QScatterSeries*>(series)) {
            mark->clear();
            if (const auto v = plotted(m_selSeries, m_selPoint)) mark->append(m_selPoint, *v);
        } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            const QList<QBarSet*> sets = bars->barSets();
            for (QBarSet* set : sets) set->deselectAllBars();
            if (m_selSeries >= 0 && m_selSeries < sets.size()) sets.at(m_selSeries)->selectBar(m_selPoint);
        }
    }
}

// Moves the selection by an arrow key, Home or End, passing over missing values. Returns true if
// the key is one of these, even when the selection cannot move, and false to leave other keys to
// the caller.
bool frmGraph::stepSelection(int key) {
    // Results in bars are one series per result; otherwise the points of a series run along the rows
    // and the series lie across them.
    const bool resultBars = m_barMode && m_timeAxis;
    const int rows = int(m_data.rowLabels.size());
    const int seriesCount = int(m_data.values.size());
    int along = resultBars ? m_selSeries : m_selPoint;
    int across = resultBars ? 0 : std::max(0, m_selSeries);
    auto shown = [&](int a, int c) { return resultBars ? plotted(0, a).has_value() : plotted(c, a).has_value(); };
    auto select = [&](int a, int c) {
        if (resultBars) selectPoint(a, 0);
        else selectPoint(c, a);
    };
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // End searches backwards from the last row and Home forwards from the first, so both land
        // on the outermost point with a value: of 5 rows with the last missing, End tries 4 and
        // takes 3. With nothing selected, Left begins at the end and Right at the start.
        const bool back = key == Qt::Key_Left || key == Qt::Key_End;
        int a = key == Qt::Key_Home ? 0 : key == Qt::Key_End ? rows - 1 : along < 0 ? (back ? rows - 1 : 0)
                                                                                    : along + (back ? -1 : 1);
        while (a >= 0 && a < rows && !shown(a, across)) a += back ? -1 : 1;
        // A search that runs off either side leaves the selection where it was.
        if (a >= 0 && a < rows) select(a, across);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (resultBars) return true;
        if (along < 0) return stepSelection(Qt::Key_Home);
        const int step = key == Qt::Key_Down ? 1 : -1;
        // Stays on the same row and takes the next series with a value there, so series missing at
        // this row are skipped.
        for (int c = across + step; c >= 0 && c < seriesCount; c += step)
            if (shown(along, c)) {
                select(along, c);
                break;
            }
        return true;
    }
    default: return false;
    }
}

// The common way to select, by click, hover, key or code. Negative positions are ignored and leave
// the former selection and panels untouched.
void frmGraph::selectPoint(int series, int point) {
    if (series < 0 || point < 0) return;
    m_selSeries = series;
    m_selPoint = point;
    showSelection();
    if (!m_timeAxis) {
        if (series >= int(m_data.values.size()) || point >= m_data.rowLabels.size()) return;
        const auto& v = m_data.values[size_t(series)][size_t(point)];
        const graphs::PointDetails d = graphs::healthPointDetails(m_data.rowLabels.at(point),
                                                                  m_data.seriesLabels.value(series), v.value_or(0));
        m_panel1->setText(d.panel1);
        m_panel2->setText(d.panel2);
        return;
    }
    const int at = m_barMode ? series : point; // the result's position
    if (m_data.values.empty() || at >= m_data.rowLabels.size()) return;
    // The details take the stored hundredths, not the seconds that plotted returns for the axis.
    const qint32 time = qint32(std::llround(m_data.values[0][size_t(at)].value_or(0)));
    const graphs::PointDetails d =
        graphs::resultsPointDetails(m_data.rowLabels.at(at), time, m_meetNames.value(at + 1));
    m_panel1->setText(d.panel1);
    m_panel2->setText(d.panel2);
}

void frmGraph::selectSeries() {
    m_selSeries = -1;
    m_selPoint = -1;
    showSelection();
    m_panel1->clear();
    m_panel2->clear();
}

bool frmGraph::rotateByMouse(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier) || !m_3d) return false;
        m_rotating = true;
        m_rotateFrom = mouse->position().toPoint();
        // The angles at the press are kept and each move is reckoned from them. Adding up single
        // moves would lose the halves: three moves of one pixel would each give 1 / 2 = 0, whereas
        // 3 / 2 from the start gives 1.
        m_rotateBase = m_rotation;
        m_elevateBase = m_elevation;
        return true;
    case QEvent::MouseMove: {
        if (!m_rotating) return false;
        // A degree for every two pixels: across turns, down and up tilt, as the rotation buttons do.
        const QPoint moved = mouse->position().toPoint() - m_rotateFrom;
        m_rotation = m_rotateBase + moved.x() / 2;
        m_elevation = m_elevateBase + moved.y() / 2;
        applyLook();
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // While rotating, the release of another button is swallowed but does not end the
        // rotation.
        if (!m_rotating) return false;
        if (mouse->button() == Qt::LeftButton) m_rotating = false;
        return true;
    default: return false;
    }
}

// Ctrl with an arrow turns or tilts the 3D look, Shift moves the legend, and both together resize
// it by its right and bottom edges. Returns false if the key was not used, as in 2D or without a
// floating legend.
bool frmGraph::turnOrMoveByKey(int key, Qt::KeyboardModifiers modifiers) {
    const int across = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int down = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    if (across == 0 && down == 0) return false;
    if (modifiers == Qt::ControlModifier) {
        // Right turns and Down tilts as the mouse dragged right or down does, by a rotation button's step.
        if (!m_3d) return false;
        m_rotation += 10 * across;
        m_elevation += 10 * down;
        applyLook();
        return true;
    }
    const bool move = modifiers == Qt::ShiftModifier;
    if (!move && modifiers != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    QChart* chart = RVChart->chart();
    QLegend* legend = chart ? chart->legend() : nullptr;
    if (!legend || !legend->isVisible() || legend->isAttachedToChart()) return false;
    // Ten pixels a key, the legend kept on the chart as a drag keeps it.
    const QRectF room(QPointF(0, 0), chart->size());
    QRectF r = legend->geometry();
    if (move) {
        // The inner maximum keeps the upper limit from falling below 0 when the legend is larger
        // than the chart, as clamp needs ordered limits. A legend at left 3 moved left goes to 0,
        // not -7.
        r.moveTopLeft(QPointF(std::clamp(r.left() + 10 * across, 0.0, std::max(0.0, room.width() - r.width())),
                              std::clamp(r.top() + 10 * down, 0.0, std::max(0.0, room.height() - r.height()))));
    } else {
        const qreal least = 30;
        r.setRight(std::clamp(r.right() + 10 * across, r.left() + least, std::max(r.left() + least, room.width())));
        r.setBottom(std::clamp(r.bottom() + 10 * down, r.top() + least, std::max(r.top() + least, room.height())));
    }
    // The geometry handler set up in drawChart records the new place as the user's choice.
    legend->setGeometry(r);
    legend->update();
    return true;
}

bool frmGraph::dragLegend(QEvent* event) {
    QChart* chart = RVChart->chart();
    QLegend* legend = chart ? chart->legend() : nullptr;
    // The replayed press and release pass through here too; refusing them lets them reach the
    // legend's entries instead of starting another drag.
    if (m_replaying || !legend) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const QPointF inChart = chart->mapFromScene(RVChart->mapToScene(at));
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier || !legend->isVisible() ||
            legend->isAttachedToChart() || !legend->geometry().contains(inChart))
            return false;
        // A press is only held back at first: it becomes a move or a resize once the pointer has
        // gone far enough, and otherwise a click on release.
        m_legendDrag = LegendDrag::Pending;
        m_legendPress = at;
        m_legendGrab = inChart;
        m_legendFrom = legend->geometry();
        return true;
    }
    case QEvent::MouseMove: {
        if (m_legendDrag == LegendDrag::None) return false;
        if (m_legendDrag == LegendDrag::Pending) {
            if ((at - m_legendPress).manhattanLength() < QApplication::startDragDistance()) return true;
            // Within a corner's reach the drag resizes from that corner, elsewhere it moves the legend.
            const qreal reach = 10;
            const QRectF r = m_legendFrom;
            // Both a side and a top or bottom must be within reach for a resize; a grab at the
            // middle of an edge moves the legend. For a left edge at 640, x below 650 counts as
            // left.
            const bool left = m_legendGrab.x() < r.left() + reach, right = m_legendGrab.x() > r.right() - reach;
            const bool top = m_legendGrab.y() < r.top() + reach, bottom = m_legendGrab.y() > r.bottom() - reach;
            m_legendDrag = (left || right) && (top || bottom) ? LegendDrag::Resize : LegendDrag::Move;
            m_legendCorner = top ? (left ? Qt::TopLeftCorner : Qt::TopRightCorner)
                                 : (left ? Qt::BottomLeftCorner : Qt::BottomRightCorner);
        }
        const QRectF room(QPointF(0, 0), chart->size());
        const QPointF moved = inChart - m_legendGrab;
        QRectF r = m_legendFrom;
        if (m_legendDrag == LegendDrag::Move) {
            // The whole legend stays on the chart.
            r.moveTopLeft(QPointF(std::clamp(r.left() + moved.x(), 0.0, std::max(0.0, room.width() - r.width())),
                                  std::clamp(r.top() + moved.y(), 0.0, std::max(0.0, room.height() - r.height()))));
        } else {
            // The corner follows the pointer's movement, kept on the chart.
            const QPointF corner = m_legendCorner == Qt::TopLeftCorner    ? r.topLeft()
                                   : m_legendCorner == Qt::TopRightCorner ? r.topRight()
                                   : m_legendCorner == Qt::BottomLeftCorner ? r.bottomLeft()
                                                                            : r.bottomRight();
            // Reckoned from the geometry at the press, so a pointer that left the chart and
            // returns finds the corner under it again.
            const QPointF to(std::clamp(corner.x() + moved.x(), 0.0, room.width()),
                             std::clamp(corner.y() + moved.y(), 0.0, room.height()));
            const qreal least = 30;
            switch (m_legendCorner) {
            case Qt::TopLeftCorner:
                // The opposite corner stays fixed, and the dragged one stops 30 short of it, so
                // the rectangle can never turn inside out.
                r.setTopLeft(QPointF(std::min(to.x(), r.right() - least), std::min(to.y(), r.bottom() - least)));
                break;
            case Qt::TopRightCorner:
                r.setTopRight(QPointF(std::max(to.x(), r.left() + least), std::min(to.y(), r.bottom() - least)));
                break;
            case Qt::BottomLeftCorner:
                r.setBottomLeft(QPointF(std::min(to.x(), r.right() - least), std::max(to.y(), r.top() + least)));
                break;
            case Qt::BottomRightCorner:
                r.setBottomRight(QPointF(std::max(to.x(), r.left() + least), std::max(to.y(), r.top() + least)));
                break;
            }
        }
        legend->setGeometry(r);
        legend->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_legendDrag == LegendDrag::None || mouse->button() != Qt::LeftButton) return false;
        const bool click = m_legendDrag == LegendDrag::Pending;
        // Reset before the replay below, so that no drag is pending while the click is handled.
        m_legendDrag = LegendDrag::None;
        if (click) {
            // No drag: the press and release go to the legend's entries, as a click on them.
            m_replaying = true;
            const QPointF global = RVChart->viewport()->mapToGlobal(QPointF(m_legendPress));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(m_legendPress), global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_legendPress), global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so the local events are still alive and m_replaying is
            // still set while the legend handles them.
            QApplication::sendEvent(RVChart->viewport(), &press);
            QApplication::sendEvent(RVChart->viewport(), &release);
            m_replaying = false;
        }
        return true;
    }
    default: return false;
    }
}

// Counts from 1: index 3 selects the result at row 2, as the series in bars and as the point on a
// line. Index 0 becomes -1, which selectPoint ignores.
void frmGraph::HighLightPoint(int index) {
    if (m_barMode) selectPoint(index - 1, 0);
    else selectPoint(0, index - 1);
}

} // namespace kvr
