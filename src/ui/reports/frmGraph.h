#pragma once

#include "core/reports/graphs/HealthGraph.h"
#include "core/reports/graphs/ResultsGraph.h"

#include <QDate>
#include <QPoint>
#include <QRectF>
#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPagedPaintDevice;
class QToolBar;
class QToolButton;
class QWidget;

namespace Ui {
class frmGraph;
}

namespace kvr {

class DateBox;
class Workspace;

// What the results list hands the graph window about the row and filters it shows.
struct ResultsListChoice {
    bool useSinceDate = false; // its "Use Since Date" filter
    QDate sinceDate;           // the date of its since date box
    int stroke = 1;            // stroke, distance and course of the chosen result row
    int distance = 100;
    QString course;            // "Y", "S" or "L"
    QString last, first, initial;
    bool nonLeadLegs = false;  // its "Show Non-Lead Relay Legs" filter
    qint32 meet = 0;           // its meet choice (0 all meets)
};

// "Graphing": one graph at a time, either the current swimmer's times in one stroke, distance and
// course, or the swimmer's health values. Lines or bars, flat (2D) or shaded in depth (3D); a
// selected or hovered point shows its details in the status bar.
class frmGraph : public QDialog {
    Q_OBJECT
public:
    explicit frmGraph(Workspace& ws, QWidget* parent = nullptr);
    ~frmGraph() override;

    // Set by the opener before the window is shown.
    QDate SinceDate; // the first and last day of the graph; null: from the first (to the last) entry
    QDate EndDate;
    int GraphType = 0; // 0 results; 1-4 one health value; 99 the values flagged below
    bool Hr = false, Sleep = false, Weight = false, Wellness = false;
    ResultsListChoice resultsList;

    // Fills the lists and draws the graph; runs once, when the window is first shown. The openers
    // run it before showing the window, which then does not show when there is too little to graph.
    void Load();
    // Load found too little to graph (the message has been shown): the window closes as it shows.
    bool closeOnActivate() const { return m_closeOnActivate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshChart(int kind);
    void ShowRotationButtons(bool show);
    void HighLightPoint(int index);
    void SSCTool_Click(int index);
    // Paints the chart onto a page as the print command does (landscape, the middle half).
    void printChart(QPagedPaintDevice& device);
    // Puts the chart's picture on the clipboard.
    void copyChart();
    // Shows the details of series s (0-based) at point p (0-based) as a selection does.
    void selectPoint(int series, int point);
    // A click on a whole series (its legend entry): the details are emptied.
    void selectSeries();
    // The value drawn for series s at row r (results in seconds); none where the point is missing.
    std::optional<double> plotted(int series, int row) const;
    // Marks the selected point or bar on the chart.
    void showSelection();
    // The arrow, Home and End keys on the chart step the selection from point to point.
    bool stepSelection(int key);
    // Ctrl and a drag of the mouse over a 3D chart turn it as the rotation buttons do.
    bool rotateByMouse(QEvent* event);
    // The keys in place of those drags on the chart: Ctrl and an arrow turn a 3D chart as a rotation
    // button does, Shift and an arrow move the legend, Ctrl+Shift and an arrow size it by its corner.
    bool turnOrMoveByKey(int key, Qt::KeyboardModifiers modifiers);
    // The legend of the bar layout sits in the right fifth of the chart until the user moves it.
    void placeLegend();
    // A drag on the legend moves it, a drag at one of its corners resizes it; a click without a drag
    // reaches the legend's entries as before.
    bool dragLegend(QEvent* event);
    void markStale();
    void GraphResults();
    void GraphHealth(bool hr, bool sleep, bool weight, bool wellness);
    void drawChart();
    void addFootnote(QChart* chart);
    void applyLook();
    QString GetFootNote() const;
    QAction* toolAction(int index) const;

    Workspace& m_ws;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_fillingCombos = false;
    bool m_closeOnActivate = false;
    bool m_barMode = false;
    bool m_3d = true;
    int m_chartKind = 0;
    int m_rotation = 0;
    int m_elevation = 0;
    int m_fastestPoint = 0;
    int m_selSeries = -1; // the selected point (0-based), as selectPoint takes it
    int m_selPoint = -1;
    bool m_rotating = false; // a Ctrl drag is turning the chart
    QPoint m_rotateFrom;
    int m_rotateBase = 0, m_elevateBase = 0;
    QRectF m_legendShare; // where the user put the legend, in shares of the chart's size
    bool m_placingLegend = false;
    enum class LegendDrag { None, Pending, Move, Resize };
    LegendDrag m_legendDrag = LegendDrag::None;
    QPoint m_legendPress;        // where the press on the legend was, in the view
    QPointF m_legendGrab;        // and in the chart
    QRectF m_legendFrom;         // the legend's place when it was pressed
    Qt::Corner m_legendCorner{}; // the corner a resize drags
    bool m_replaying = false;    // a click on the legend is handed on to its entries
    QStringList m_meetNames; // position 1 = first point
    QString m_swimmerName;
    // The data on the chart.
    graphs::ChartData m_data;
    bool m_timeAxis = false;
    graphs::TimeAxis m_axis;
    double m_axisMin = 0, m_axisMax = 0;
    QString m_title;

    std::unique_ptr<Ui::frmGraph> m_ui;
    QChartView* RVChart = nullptr;
    QToolBar* m_tools = nullptr;
    QComboBox* m_stroke = nullptr;   // ComboArray(4)
    QComboBox* m_distance = nullptr; // ComboArray(1)
    QComboBox* m_course = nullptr;   // ComboArray(3)
    QComboBox* CSCboMeetType = nullptr;
    DateBox* SSDateSince = nullptr;
    QLineEdit* TextStroke = nullptr;
    QWidget* vsEFilter = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QToolButton* m_panel3 = nullptr;
    QLabel* m_footnote = nullptr;
    QAction* mnuRefresh = nullptr;
};

} // namespace kvr
