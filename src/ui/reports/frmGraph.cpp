#include "ui/reports/frmGraph.h"

#include "ui/app/InstalledPrinters.h"

#include "core/app/basUtil.h"
#include "core/session/SqlClauses.h"
#include "core/session/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/ComboLoaders.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/ToolButtons.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace kvr {

namespace {

constexpr quint32 kFormFlag = 1u << 6;

// The lists the window shows when the session has not loaded its own.
QStringList orDefault(const QStringList& list, const QStringList& fallback) {
    return list.size() >= fallback.size() ? list : fallback;
}

QVariantList variants(const QStringList& list) {
    QVariantList out;
    for (const QString& s : list) out << s;
    return out;
}

// Categories of an axis must differ: a repeated date gets trailing blanks, which do not show.
QStringList uniqueLabels(const QStringList& labels) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& l : labels) {
        QString label = l;
        while (seen.contains(label)) label += QLatin1Char(' ');
        seen.insert(label);
        out << label;
    }
    return out;
}

// Every how many points a date label is written, so that at most about 24 show.
int labelStep(int rows) {
    return std::max(1, (rows + 23) / 24);
}

const QColor kSeriesColours[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(20, 150, 60), QColor(180, 110, 0)};

QColor seriesColour(int s) {
    return kSeriesColours[s % int(std::size(kSeriesColours))];
}

} // namespace

frmGraph::frmGraph(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Graphing"));
    resize(900, 600);

    auto* menu = new QMenuBar(this);
    QMenu* mnuCharts = menu->addMenu(QStringLiteral("Chart Type"));
    mnuCharts->setObjectName(QStringLiteral("mnuCharts"));
    QAction* line = mnuCharts->addAction(QStringLiteral("&Line Chart"));
    line->setObjectName(QStringLiteral("mnuChart(0)"));
    connect(line, &QAction::triggered, this, [this] { SSCTool_Click(0); });
    QAction* bar = mnuCharts->addAction(QStringLiteral("&Bar Chart"));
    bar->setObjectName(QStringLiteral("mnuChart(1)"));
    connect(bar, &QAction::triggered, this, [this] { SSCTool_Click(1); });
    QMenu* mnuDs = menu->addMenu(QStringLiteral("&3D/2D"));
    mnuDs->setObjectName(QStringLiteral("mnuDs"));
    QAction* d3 = mnuDs->addAction(QStringLiteral("&3D"));
    d3->setObjectName(QStringLiteral("mnuD(0)"));
    connect(d3, &QAction::triggered, this, [this] { SSCTool_Click(2); });
    QAction* d2 = mnuDs->addAction(QStringLiteral("&2D"));
    d2->setObjectName(QStringLiteral("mnuD(1)"));
    connect(d2, &QAction::triggered, this, [this] { SSCTool_Click(3); });
    mnuRefresh = menu->addAction(QStringLiteral("&Refresh"));
    mnuRefresh->setObjectName(QStringLiteral("mnuRefresh"));
    connect(mnuRefresh, &QAction::triggered, this, [this] { SSCTool_Click(8); });

    auto tool = [this](int i, const char* caption, const char* tip, QStyle::StandardPixmap icon, bool sep = false) {
        return ToolCommand{i, QString::fromLatin1(caption), QString::fromLatin1(tip), icon,
                           [this, i] { SSCTool_Click(i); }, sep};
    };
    m_tools = makeToolButtons(this, {
        tool(0, "Line", "Line Graph", QStyle::SP_FileDialogDetailedView),
        tool(1, "Bar", "Bar Graph", QStyle::SP_FileDialogListView),
        tool(2, "3D", "Show in 3D", QStyle::SP_TitleBarMaxButton, true),
        tool(3, "2D", "Show in 2D", QStyle::SP_TitleBarNormalButton),
        tool(4, "Left", "Rotate Left", QStyle::SP_ArrowLeft, true),
        tool(5, "Right", "Rotate Right", QStyle::SP_ArrowRight),
        tool(6, "Up", "Rotate Up", QStyle::SP_ArrowUp),
        tool(7, "Down", "Rotate Down", QStyle::SP_ArrowDown),
        tool(8, "Refresh", "Refresh Graph", QStyle::SP_BrowserReload, true),
        tool(10, "Help", "Help", QStyle::SP_DialogHelpButton, true),
        tool(11, "Print", "Print", QStyle::SP_FileDialogContentsView),
        tool(12, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, true),
    });
    m_tools->setObjectName(QStringLiteral("vsETools"));

    // The filter bar of the results graph.
    vsEFilter = new QWidget;
    vsEFilter->setObjectName(QStringLiteral("vsEFilter"));
    auto* filters = new QHBoxLayout(vsEFilter);
    auto label = [](const QString& name, const QString& text) {
        auto* l = new QLabel(text);
        l->setObjectName(name);
        return l;
    };
    auto combo = [](const QString& name) {
        auto* c = new QComboBox;
        c->setObjectName(name);
        return c;
    };
    m_stroke = combo(QStringLiteral("ComboArray(4)"));
    m_distance = combo(QStringLiteral("ComboArray(1)"));
    m_course = combo(QStringLiteral("ComboArray(3)"));
    CSCboMeetType = combo(QStringLiteral("CSCboMeetType"));
    CSCboMeetType->setMinimumContentsLength(12);
    SSDateSince = new DateBox;
    SSDateSince->setObjectName(QStringLiteral("SSDateSince"));
    TextStroke = new QLineEdit;
    TextStroke->setObjectName(QStringLiteral("TextStroke"));
    TextStroke->setVisible(false);
    filters->addWidget(label(QStringLiteral("LabelArray(4)"), QStringLiteral("Stroke:")));
    filters->addWidget(m_stroke);
    filters->addWidget(label(QStringLiteral("LabelArray(1)"), QStringLiteral("Distance:")));
    filters->addWidget(m_distance);
    filters->addWidget(label(QStringLiteral("LabelArray(3)"), QStringLiteral("Course:")));
    filters->addWidget(m_course);
    filters->addWidget(label(QStringLiteral("LabelArray(0)"), QStringLiteral("Meet Type:")));
    filters->addWidget(CSCboMeetType);
    filters->addWidget(label(QStringLiteral("txtToolbar"), QStringLiteral("Start Date:")));
    filters->addWidget(SSDateSince);
    filters->addWidget(TextStroke);
    filters->addStretch();
    vsEFilter->setVisible(false);

    RVChart = new QChartView;
    RVChart->setObjectName(QStringLiteral("RVChart"));
    RVChart->setRenderHint(QPainter::Antialiasing);
    RVChart->setMinimumSize(600, 380);
    RVChart->setChart(new QChart);
    m_footnote = new QLabel;
    m_footnote->setObjectName(QStringLiteral("Footnote"));
    m_footnote->setAlignment(Qt::AlignRight);

    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    m_panel1 = new QLabel(QStringLiteral("Date"));
    m_panel1->setObjectName(QStringLiteral("StatusBar(1)"));
    m_panel1->setMinimumWidth(120);
    m_panel2 = new QLabel(QStringLiteral("Data"));
    m_panel2->setObjectName(QStringLiteral("StatusBar(2)"));
    m_panel2->setMinimumWidth(320);
    m_panel3 = new QToolButton;
    m_panel3->setObjectName(QStringLiteral("StatusBar(3)"));
    m_panel3->setText(QStringLiteral("The Graph needs to be Refreshed"));
    m_panel3->setAutoRaise(true);
    m_panel3->setStyleSheet(QStringLiteral("color: red"));
    connect(m_panel3, &QToolButton::clicked, this, [this] {
        RefreshChart(m_chartKind);
        m_panel3->setVisible(false);
        toolAction(8)->setEnabled(false);
        mnuRefresh->setEnabled(false);
    });
    status->addWidget(m_panel1);
    status->addWidget(m_panel2, 1);
    status->addPermanentWidget(m_panel3);

    auto* body = new QVBoxLayout(this);
    body->setMenuBar(menu);
    body->addWidget(m_tools);
    body->addWidget(vsEFilter);
    body->addWidget(RVChart, 1);
    body->addWidget(m_footnote);
    body->addWidget(status);

    // A click in a filter list makes the graph stale; the meet type does not.
    for (QComboBox* c : {m_stroke, m_distance, m_course})
        connect(c, &QComboBox::activated, this, [this, c] {
            if (c == m_stroke) TextStroke->setText(QString::number(m_stroke->currentIndex() + 1));
            markStale();
        });
    connect(SSDateSince, &DateBox::dateChanged, this, [this](const QDate& date) {
        if (m_loading) return;
        if (date != SinceDate) {
            SinceDate = date;
            markStale();
        }
    });
    connect(SSDateSince->lineEdit(), &QLineEdit::textEdited, this, [this] { markStale(); });

    // The first showing loads the lists and draws the graph; a health graph with too few entries
    // closes as soon as it shows.
    (new ChildWindow(this, &ws))->onActivate([this] {
        if (!m_loaded) Load();
        if (m_closeOnActivate) close();
    });
}

frmGraph::~frmGraph() {
    m_ws.session().gFormOpen &= ~kFormFlag;
}

void frmGraph::showResultsGraph(Workspace& ws, const ResultsListChoice& choice, QWidget* parent) {
    frmGraph window(ws, parent);
    if (choice.useSinceDate) window.SinceDate = choice.sinceDate;
    window.GraphType = 0;
    window.resultsList = choice;
    // Too few results: the message has been shown and no window opens.
    window.Load();
    if (!window.closeOnActivate()) window.exec();
}

void frmGraph::showHealthGraph(Workspace& ws, const QDate& since, const QDate& end, bool hr, bool sleep,
                               bool weight, bool wellness, QWidget* parent) {
    frmGraph window(ws, parent);
    window.SinceDate = since;
    window.EndDate = end;
    window.GraphType = 99;
    window.Hr = hr;
    window.Sleep = sleep;
    window.Weight = weight;
    window.Wellness = wellness;
    window.Load();
    if (!window.closeOnActivate()) window.exec();
}

QAction* frmGraph::toolAction(int index) const {
    auto* button = m_tools->findChild<QToolButton*>(QStringLiteral("SSCTool(%1)").arg(index));
    for (QAction* a : m_tools->actions())
        if (m_tools->widgetForAction(a) == button) return a;
    return nullptr;
}

bool frmGraph::refreshPending() const {
    return !m_panel3->isHidden();
}

QChart* frmGraph::chart() const {
    return RVChart->chart();
}

QString frmGraph::footnote() const {
    return m_footnote->text();
}

QString frmGraph::panelText(int panel) const {
    return panel == 1 ? m_panel1->text() : panel == 2 ? m_panel2->text() : m_panel3->text();
}

void frmGraph::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        copyChart();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmGraph::Load() {
    m_loaded = true;
    m_fillingCombos = true;
    m_loading = true;
    m_barMode = false;
    m_closeOnActivate = false;
    m_chartKind = 0;
    Session& s = m_ws.session();
    s.gFormOpen |= kFormFlag;

    const QStringList strokes = orDefault(
        s.gStrokes, {"", "Free", "Back", "Breast", "Fly", "IM", "Free R", "Medley R"});
    const QStringList distances = orDefault(s.gDistances, {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800",
                                                           "1000", "1500", "1650", "1 Meter", "3 Meter", "Platform"});
    const QStringList courses = orDefault(s.gCourses, {"", "Yards", "SCM", "LCM"});
    basUtil::LoadComboFromArray(m_stroke, variants(strokes), 1, 7);
    basUtil::LoadComboFromArray(m_distance, variants(distances), 1, int(distances.size()) - 1);
    basUtil::LoadComboFromArray(m_course, variants(courses), 1, int(courses.size()) - 1);
    CSCboMeetType->clear();
    CSCboMeetType->addItem(QString(), QString());
    if (m_ws.isOpen())
        if (const auto types = basUtil::LoadMeetTypeCombo(m_ws.database()))
            for (const QString& entry : *types) {
                const QString code = entry.section(QLatin1Char(';'), 0, 0);
                if (code.isEmpty()) continue;
                CSCboMeetType->addItem(code + QStringLiteral("  ") + entry.section(QLatin1Char(';'), 1), code);
            }
    m_fillingCombos = false;

    SSDateSince->setDate(QDate::currentDate());

    switch (GraphType) {
    case 0: {
        const ResultsListChoice& r = resultsList;
        if (r.useSinceDate) {
            SinceDate = r.sinceDate;
            SSDateSince->setDate(r.sinceDate);
        } else {
            SinceDate = QDate();
        }
        m_stroke->setCurrentIndex(r.stroke - 1);
        TextStroke->setText(QString::number(m_stroke->currentIndex() + 1));
        // Diving boards follow the swimming distances in the list.
        const int position = r.distance >= 9991 && r.distance <= 9993 ? r.distance - 9981
                                                                        : basUtil::DistanceIndex(r.distance);
        m_distance->setCurrentIndex(position);
        m_swimmerName = r.last + QStringLiteral(", ") + r.first + QLatin1Char(' ') + r.initial;
        const QString c = r.course.left(1).toUpper();
        if (c == QLatin1String("Y")) m_course->setCurrentIndex(0);
        else if (c == QLatin1String("S")) m_course->setCurrentIndex(1);
        else if (c == QLatin1String("L")) m_course->setCurrentIndex(2);
        vsEFilter->setVisible(true);
        GraphResults();
        break;
    }
    case 1: GraphHealth(true, false, false, false); break;
    case 2: GraphHealth(false, true, false, false); break;
    case 3: GraphHealth(false, false, true, false); break;
    case 4: GraphHealth(false, false, false, true); break;
    case 99: GraphHealth(Hr, Sleep, Weight, Wellness); break;
    default: break;
    }
    m_panel3->setVisible(false);
    toolAction(8)->setEnabled(false);
    mnuRefresh->setEnabled(false);
    m_loading = false;
}

void frmGraph::markStale() {
    if (m_loading || m_fillingCombos) return;
    m_panel3->setVisible(true);
    toolAction(8)->setEnabled(true);
    mnuRefresh->setEnabled(true);
}

void frmGraph::ShowRotationButtons(bool show) {
    for (int i = 4; i <= 7; ++i) toolAction(i)->setVisible(show);
}

void frmGraph::RefreshChart(int kind) {
    if (kind != 0 && kind != 1) return;
    m_panel3->setVisible(false);
    SinceDate = SSDateSince->date();
    ShowRotationButtons(true);
    m_elevation = 0;
    if (kind == 1) {
        if (!m_barMode) m_rotation -= 90;
        m_barMode = true;
    } else {
        if (m_barMode) m_rotation += 90;
        m_barMode = false;
    }
    m_3d = true;
    if (GraphType == 0) GraphResults();
    else drawChart();
}

void frmGraph::SSCTool_Click(int index) {
    switch (index) {
    case 0:
    case 1:
        RefreshChart(index);
        m_panel3->setVisible(false);
        toolAction(8)->setEnabled(false);
        mnuRefresh->setEnabled(true);
        m_chartKind = index;
        break;
    case 2:
        m_panel3->setVisible(false);
        m_elevation = 0;
        m_rotation = m_barMode ? 10 : 100;
        m_3d = true;
        ShowRotationButtons(true);
        applyLook();
        break;
    case 3:
        m_panel3->setVisible(false);
        m_3d = false;
        ShowRotationButtons(false);
        applyLook();
        break;
    case 4: m_rotation -= 10; applyLook(); break;
    case 5: m_rotation += 10; applyLook(); break;
    case 6: m_elevation -= 10; applyLook(); break;
    case 7: m_elevation += 10; applyLook(); break;
    case 8:
        RefreshChart(m_chartKind);
        m_panel3->setVisible(false);
        toolAction(8)->setEnabled(false);
        mnuRefresh->setEnabled(false);
        break;
    case 10:
        if (m_barMode)
            MsgBox(QStringLiteral("Click on a Bar to show details.\r\nYou can move the legend by clicking on it and "
                                  "dragging it where you want it.  You can resize it by dragging the corners.\r\n\r\n"
                                  "3D graphs can be rotated by holding down the Ctrl key then using the mouse."));
        else
            MsgBox(QStringLiteral("Click on a Point to show details.\r\n3D graphs can be rotated by holding down the "
                                  "Ctrl key then using the mouse."));
        break;
    case 11: {
        // Straight to the printer: the clipboard keeps what the user put there.
        if (installedPrinters().isEmpty()) {
            // Without a printer the graph can still be kept as a PDF file.
            if (MsgBox(QStringLiteral("No printer is installed.  Save the graph as a PDF file?"), mb::YesNo) !=
                MsgResult::Yes)
                break;
            FileDialogSpec spec;
            spec.title = QStringLiteral("Save as PDF");
            spec.folder = QDir::homePath();
            spec.fileName = QStringLiteral("Graph.pdf");
            spec.filters = {QStringLiteral("PDF Files (*.pdf)")};
            QString path = prompt().saveFile(spec);
            if (path.isEmpty()) break;
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
            QPdfWriter pdf(path);
            pdf.setResolution(300);
            printChart(pdf);
            break;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = ui::ReportRunner::reportPrinter(m_ws.session());
        if (!name.isEmpty()) printer.setPrinterName(name);
        printChart(printer);
        break;
    }
    case 12: reject(); break;
    default: break;
    }
}

void frmGraph::printChart(QPagedPaintDevice& device) {
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&device);
    const QRect page = painter.viewport();
    const QRect target(1, page.height() / 4, page.width(), page.height() / 2);
    RVChart->render(&painter, target);
}

void frmGraph::copyChart() {
    QApplication::clipboard()->setPixmap(RVChart->grab());
}

QString frmGraph::GetFootNote() const {
    return graphs::resultsFootNote(m_swimmerName, m_distance->currentText(), m_stroke->currentText(), SinceDate,
                                   QDate::currentDate());
}

void frmGraph::GraphResults() {
    if (m_fillingCombos) return;
    QApplication::processEvents();
    if (!m_ws.isOpen()) return;
    Session& s = m_ws.session();
    graphs::ResultsGraphFilter f;
    f.athlete = s.gAthlete;
    f.nonLeadLegs = resultsList.nonLeadLegs;
    f.meet = resultsList.meet;
    if (f.meet > 0) m_ws.setCurrentMeet(f.meet);
    f.courseIndex = m_course->currentIndex() + 1;
    f.stroke = m_stroke->currentIndex() + 1;
    f.distance = graphs::graphDistance(m_distance->currentIndex() + 1);
    if (CSCboMeetType->currentIndex() > 0) f.meetType = CSCboMeetType->currentData().toString();
    const QDate box = SSDateSince->date();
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
    m_meetNames = QStringList{QString()};
    for (const graphs::ResultPoint& p : g->points) m_meetNames << p.meetName;
    m_fastestPoint = g->fastestPoint;
    SinceDate = g->since;
    const bool loading = m_loading;
    m_loading = true; // setting the box is no change by the user
    SSDateSince->setDate(g->since);
    m_loading = loading;
    m_data = g->data;
    m_timeAxis = true;
    m_axis = g->axis;
    m_footnote->setText(GetFootNote());
    drawChart();
    HighLightPoint(m_fastestPoint);
}

void frmGraph::GraphHealth(bool hr, bool sleep, bool weight, bool wellness) {
    if (m_fillingCombos) return;
    if (!m_ws.isOpen()) return;
    Session& s = m_ws.session();
    const QDate since = SinceDate;
    const QDate end = EndDate;
    const auto g = graphs::GraphHealth(m_ws.database(), s.gAthlete, {hr, sleep, weight, wellness}, since, end);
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
    m_footnote->setText(graphs::healthFootNote(s.gAthleteName, GraphType, graphs::shortDateText(SinceDate),
                                               graphs::shortDateText(EndDate)));
    drawChart();
    const bool loading = m_loading;
    m_loading = true;
    if (since.isValid()) SSDateSince->setDate(g->since);
    m_loading = loading;
}

void frmGraph::drawChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    const int seriesCount = int(m_data.values.size());
    const int rows = int(m_data.rowLabels.size());
    const bool results = m_timeAxis;
    auto valueOf = [&](int s, int r) -> std::optional<double> {
        const auto& v = m_data.values[size_t(s)][size_t(r)];
        if (!v) return std::nullopt;
        return results ? *v / 100.0 : *v; // times in seconds
    };

    QAbstractAxis* valueAxis = nullptr;
    if (results) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(m_axis.bottom, m_axis.top);
        const int divisions = std::max(1, m_axis.majorDivisions);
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
            set->setColor(QColor::fromHsv((r * 37) % 360, 160, 220));
            set->setProperty("baseColour", set->color());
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
            for (int r = 0; r < rows; ++r) *set << valueOf(s, r).value_or(0);
            set->setColor(seriesColour(s));
            set->setProperty("baseColour", set->color());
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
        x->setRange(-0.5, rows - 0.5);
        const int step = labelStep(rows);
        for (int r = 0; r < rows; r += step) x->append(categories.at(r), r);
        x->setLabelsAngle(rows > 8 ? -60 : 0);
        x->setTitleText(QStringLiteral("Date"));
        chart->addAxis(x, Qt::AlignBottom);
        // A missing value breaks the line: each unbroken run is its own piece of the series.
        for (int s = 0; s < seriesCount; ++s) {
            QList<QPointF> run;
            auto flush = [&] {
                if (run.isEmpty()) return;
                auto* piece = new QLineSeries;
                piece->setName(m_data.seriesLabels.value(s));
                piece->setPointsVisible(rows <= 100);
                piece->setProperty("series", s);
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
            flush();
        }
    }

    // Results in bars carry a legend at the right; lines and health graphs have none.
    QLegend* legend = chart->legend();
    legend->setVisible(m_barMode && results);
    legend->setAlignment(Qt::AlignRight);
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    for (QLegendMarker* marker : legend->markers())
        connect(marker, &QLegendMarker::clicked, this, &frmGraph::selectSeries);

    chart->setTitle(m_title);
    chart->setTitleBrush(QBrush(QColor(255, 0, 0)));
    QChart* old = RVChart->chart();
    RVChart->setChart(chart);
    delete old;
    applyLook();
}

void frmGraph::applyLook() {
    QChart* chart = RVChart->chart();
    if (!chart) return;
    // 3D: the plot and the bars are shaded in depth, the light falling from the rotation's
    // direction and growing with the elevation; 2D: flat colours.
    const double angle = qDegreesToRadians(double(m_rotation));
    const QPointF dir(std::cos(angle), std::sin(angle));
    const int depth = std::clamp(60 + m_elevation, 10, 140);
    auto shaded = [&](const QColor& c) {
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

void frmGraph::selectPoint(int series, int point) {
    if (series < 0 || point < 0) return;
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
    const qint32 time = qint32(std::llround(m_data.values[0][size_t(at)].value_or(0)));
    const graphs::PointDetails d =
        graphs::resultsPointDetails(m_data.rowLabels.at(at), time, m_meetNames.value(at + 1));
    m_panel1->setText(d.panel1);
    m_panel2->setText(d.panel2);
}

void frmGraph::selectSeries() {
    m_panel1->clear();
    m_panel2->clear();
}

void frmGraph::HighLightPoint(int index) {
    if (m_barMode) selectPoint(index - 1, 0);
    else selectPoint(0, index - 1);
}

QStringList frmGraph::valueAxisLabels() const {
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical))
        if (auto* c = qobject_cast<QCategoryAxis*>(a)) return c->categoriesLabels();
    return {};
}

double frmGraph::valueAxisMin() const {
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical)) {
        if (auto* c = qobject_cast<QCategoryAxis*>(a)) return c->min();
        if (auto* v = qobject_cast<QValueAxis*>(a)) return v->min();
    }
    return 0;
}

double frmGraph::valueAxisMax() const {
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical)) {
        if (auto* c = qobject_cast<QCategoryAxis*>(a)) return c->max();
        if (auto* v = qobject_cast<QValueAxis*>(a)) return v->max();
    }
    return 0;
}

} // namespace kvr
