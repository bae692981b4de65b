/*
 * Builds the graph window around its form, turns filters, commands, keys and mouse events into
 * chart state, and prints or copies the chart. Load fills the lists, takes over the opener's
 * values and draws first; later redraws pass through RefreshChart. Changes of depth or angle are
 * stored in members and end in applyLook instead. The opener must set GraphType and its matching
 * values before Load, which picks the graph from them.
 */
#include "ui/reports/frmGraph.h"

#include "core/app/basUtil.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/InstalledPrinters.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/ComboLoaders.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeepPlace.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmGraph.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

// The lists the window shows when the session has not loaded its own.
QStringList orDefault(const QStringList& list, const QStringList& fallback) {
    // Compares sizes only: a list is taken whole or dropped whole, never mixed. A session list of
    // three courses against the four defaults gives the four defaults, so the positions used in
    // Load exist.
    return list.size() >= fallback.size() ? list : fallback;
}

QVariantList variants(const QStringList& list) {
    QVariantList out;
    for (const QString& s : list) out << s;
    return out;
}

} // namespace

// Sets up controls and connections only. The opener fills the public fields after construction, so
// nothing that depends on them may be read here; that waits for Load.
frmGraph::frmGraph(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmGraph) {
    m_ui->setupUi(this);
    nameArrays(this);

    // The menu entries call SSCTool_Click with the same indices as the toolbar, so both ways to a
    // command run the same code.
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

    // The index is captured by value, so each button keeps its own number after this helper
    // returns. The numbers must match the cases of SSCTool_Click.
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

    // The filter bar, the chart and its footnote come from the form.
    vsEFilter = m_ui->vsEFilter;
    m_stroke = m_ui->ComboArray__4;
    m_distance = m_ui->ComboArray__1;
    m_course = m_ui->ComboArray__3;
    CSCboMeetType = m_ui->CSCboMeetType;
    SSDateSince = m_ui->SSDateSince;
    TextStroke = m_ui->TextStroke;
    RVChart = m_ui->RVChart;
    RVChart->setRenderHint(QPainter::Antialiasing);
    // The chart takes the keyboard (the arrows step from point to point) and the Ctrl drags that turn it.
    RVChart->setFocusPolicy(Qt::StrongFocus);
    // The arrows step only while there are points to step through (else they go on to the chart), and
    // the drags are the mouse's: the chart keeps its own filter for them.
    RVChart->installEventFilter(this);
    // A graphics view gets its mouse events at the viewport but its keys at the view itself, so
    // the filter sits on both and eventFilter tells them apart.
    RVChart->viewport()->installEventFilter(this);
    keyRuns(this, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copyChart(); });
    // The view starts with a chart of its own; replacing it would leave that one unowned.
    // The footnote's text is kept here and drawn inside the chart (see addFootnote).
    m_footnote = m_ui->Footnote;
    m_footnote->setVisible(false);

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
    // The notice keeps its room while hidden: the data panel beside it keeps its width when it shows.
    keepPlaceWhenHidden(m_panel3);
    connect(m_panel3, &QToolButton::clicked, this, [this] {
        RefreshChart(m_chartKind);
        // RefreshChart leaves the toolbar and menu commands enabled, so they are switched off here
        // once the graph is current.
        m_panel3->setVisible(false);
        toolAction(8)->setEnabled(false);
        mnuRefresh->setEnabled(false);
    });
    status->addWidget(m_panel1);
    status->addWidget(m_panel2, 1);
    status->addPermanentWidget(m_panel3);

    // The toolbar goes in above the form's own contents and the status bar below them. The layout
    // also gives the status bar, made without a parent, its owner.
    m_ui->body->setMenuBar(menu);
    m_ui->body->insertWidget(0, m_tools);
    m_ui->body->addWidget(status);

    // A click in a filter list makes the graph stale; the meet type does not.
    for (QComboBox* c : {m_stroke, m_distance, m_course})
        connect(c, &QComboBox::activated, this, [this, c] {
            // Rows count from 0 and strokes from 1, so the first row shows 1.
            if (c == m_stroke) TextStroke->setText(QString::number(m_stroke->currentIndex() + 1));
            markStale();
        });
    connect(SSDateSince, &DateBox::dateChanged, this, [this](const QDate& date) {
        // Load puts today's date in the box while SinceDate may hold the opener's date or be null
        // for no limit; without this test that setting could overwrite it.
        if (m_loading) return;
        if (date != SinceDate) {
            SinceDate = date;
            markStale();
        }
    });
    // Typing makes the graph stale at the first keystroke, whether or not the text is a full date
    // yet.
    connect(SSDateSince->lineEdit(), &QLineEdit::textEdited, this, [this] { markStale(); });
    // The filters apply as they change: Enter in one moves on.
    enterMovesOnIn(this);

    // The first showing loads the lists and draws the graph; a health graph with too few entries
    // closes as soon as it shows.
    (new ChildWindow(this, &ws))->onActivate([this] {
        // The openers have already run Load; this covers a window shown without it, and later
        // activations find m_loaded set.
        if (!m_loaded) Load();
        if (m_closeOnActivate) close();
    });
}

// Defined here because the form class is complete only in this place; the header merely declares
// it, and the unique_ptr needs the full type to delete it.
frmGraph::~frmGraph() = default;

// Goes from the button's object name to the toolbar action that shows it, because a toolbar's
// widgets are shown and hidden through their actions. Gives null when no action matches; callers
// use the result untested, so they must pass an index that has a button.
QAction* frmGraph::toolAction(int index) const {
    auto* button = m_tools->findChild<QToolButton*>(QStringLiteral("SSCTool(%1)").arg(index));
    for (QAction* a : m_tools->actions())
        if (m_tools->widgetForAction(a) == button) return a;
    return nullptr;
}

bool frmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RVChart && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag also comes with arrow keys on macOS and with keys of the numeric pad, so
        // it is masked out before asking whether the key is plain.
        const auto plain = key->modifiers() & ~Qt::KeypadModifier;
        if (plain == Qt::NoModifier && stepSelection(key->key())) return true;
        if (plain != Qt::NoModifier && turnOrMoveByKey(key->key(), plain)) return true;
    } else if (watched == RVChart->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        // Rotation is asked first, and an event it takes never reaches the legend code. An event
        // that neither takes goes on to the chart view.
        case QEvent::MouseButtonDblClick: return rotateByMouse(event) || dragLegend(event);
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order matters: lists first, then the date box, then the rows of the opener's choice, then
// the drawing. All of it runs with m_loading set, so none of these settings marks the graph stale.
void frmGraph::Load() {
    // Set before any work, so an activation that comes while Load is still running does not start
    // it again.
    m_loaded = true;
    m_fillingCombos = true;
    m_loading = true;
    m_barMode = false;
    m_closeOnActivate = false;
    m_chartKind = 0;
    Session& s = m_ws.session();

    const QStringList strokes = orDefault(
        s.gStrokes, {"", "Free", "Back", "Breast", "Fly", "IM", "Free R", "Medley R"});
    const QStringList distances = orDefault(s.gDistances, {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800",
                                                           "1000", "1500", "1650", "1 Meter", "3 Meter", "Platform"});
    const QStringList courses = orDefault(s.gCourses, {"", "Yards", "SCM", "LCM"});
    // Loading starts at entry 1, past the blank one, so a row is one less than its array position:
    // "Free" is entry 1 and row 0. Strokes stop at entry 7 even when the session's list is longer;
    // the other two lists run to their ends.
    kvr::LoadComboFromArray(m_stroke, variants(strokes), 1, 7);
    kvr::LoadComboFromArray(m_distance, variants(distances), 1, int(distances.size()) - 1);
    kvr::LoadComboFromArray(m_course, variants(courses), 1, int(courses.size()) - 1);
    CSCboMeetType->clear();
    // The blank row comes first and is the only one when no database is open or no types could be
    // loaded.
    CSCboMeetType->addItem(QString(), QString());
    if (m_ws.isOpen())
        if (const auto types = sessions::LoadMeetTypeCombo(m_ws.database()))
            for (const QString& entry : *types) {
                // Splits at the first semicolon: "A;Open" is shown as "A  Open" and keeps "A" as
                // its data.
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
        // Stroke 3 selects row 2, and the text box then shows 3 again, taken from the row really
        // selected.
        m_stroke->setCurrentIndex(r.stroke - 1);
        TextStroke->setText(QString::number(m_stroke->currentIndex() + 1));
        // Diving boards follow the swimming distances in the list.
        const int position = r.distance >= 9991 && r.distance <= 9993 ? r.distance - 9981
                                                                        : basUtil::DistanceIndex(r.distance);
        // In the default list 1650 is row 9, so the boards 9991 to 9993 land on rows 10 to 12:
        // 9992 - 9981 = 11, "3 Meter".
        m_distance->setCurrentIndex(position);
        m_swimmerName = r.last + QStringLiteral(", ") + r.first + QLatin1Char(' ') + r.initial;
        const QString c = r.course.left(1).toUpper();
        // One letter decides, in either case: "scm" gives S and row 1. Any other course leaves the
        // row as the loading left it.
        if (c == QLatin1String("Y")) m_course->setCurrentIndex(0);
        else if (c == QLatin1String("S")) m_course->setCurrentIndex(1);
        else if (c == QLatin1String("L")) m_course->setCurrentIndex(2);
        vsEFilter->setVisible(true);
        GraphResults();
        break;
    }
    // Types 1 to 4 each set one flag, in the order of GraphHealth's parameters, so 3 asks for
    // weight alone. Type 99 passes on the opener's flags.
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
    // Cleared last: from here on a change in the filters counts as the user's.
    m_loading = false;
}

// Shows the notice and enables both refresh commands together, but does not redraw; the old graph
// stays until the user asks. Changes made while Load runs are ignored.
void frmGraph::markStale() {
    if (m_loading || m_fillingCombos) return;
    m_panel3->setVisible(true);
    toolAction(8)->setEnabled(true);
    mnuRefresh->setEnabled(true);
}

// Indices 4 to 7 are the four rotation buttons, which are of use only while the chart has depth.
void frmGraph::ShowRotationButtons(bool show) {
    for (int i = 4; i <= 7; ++i) toolAction(i)->setVisible(show);
}

// Draws lines for 0 and bars for 1; any other kind returns before anything changes. Each redraw
// goes back to 3D with no elevation. Remembering the kind and switching the refresh commands is
// left to the callers.
void frmGraph::RefreshChart(int kind) {
    if (kind != 0 && kind != 1) return;
    m_panel3->setVisible(false);
    SinceDate = SSDateSince->date();
    ShowRotationButtons(true);
    m_elevation = 0;
    if (kind == 1) {
        // The quarter turn is applied only when the kind really changes, so drawing bars twice
        // does not add up. From 100, a change to bars gives 10 and the way back gives 100, the
        // same pair the 3D command sets.
        if (!m_barMode) m_rotation -= 90;
        m_barMode = true;
    } else {
        if (m_barMode) m_rotation += 90;
        m_barMode = false;
    }
    m_3d = true;
    // The filters choose among results, so those are gathered again; a health graph is redrawn
    // without going back to GraphHealth.
    if (GraphType == 0) GraphResults();
    else drawChart();
}

// The single place where toolbar and menu commands arrive. Cases that change the graph's kind or
// content go through RefreshChart; those that change only the view set members and call applyLook.
void frmGraph::SSCTool_Click(int index) {
    switch (index) {
    case 0:
    case 1:
        RefreshChart(index);
        m_panel3->setVisible(false);
        toolAction(8)->setEnabled(false);
        mnuRefresh->setEnabled(true);
        // Kept for the Refresh command and the notice, which redraw the kind chosen last.
        m_chartKind = index;
        break;
    case 2:
        m_panel3->setVisible(false);
        m_elevation = 0;
        // Drops earlier turning and returns to the starting angle of the current layout.
        m_rotation = m_barMode ? 10 : 100;
        m_3d = true;
        ShowRotationButtons(true);
        applyLook();
        break;
    case 3:
        m_panel3->setVisible(false);
        // The angles stay in their members while the chart is flat; the 3D command sets both
        // afresh.
        m_3d = false;
        ShowRotationButtons(false);
        applyLook();
        break;
    // Left and Right change the rotation, Up and Down the elevation. Nine presses of 10 make the
    // 90 that separates lines from bars.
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
            // An empty path means the dialog was cancelled, and nothing is written.
            if (path.isEmpty()) break;
            // "Graph" becomes "Graph.pdf", while a name that already has a suffix, such as
            // "Graph.v2", stays as typed.
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
            QPdfWriter pdf(path);
            // Must come before printChart, which takes the page's size in dots from the painter.
            pdf.setResolution(300);
            printChart(pdf);
            break;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = ui::ReportRunner::reportPrinter(m_ws.session());
        // With an empty name the printer object stays on the system's default printer.
        if (!name.isEmpty()) printer.setPrinterName(name);
        printChart(printer);
        break;
    }
    case 12: reject(); break;
    default: break;
    }
}

// Serves the printer and the PDF writer alike through their common base class. The orientation has
// to be set before the painter starts, because starting it opens the first page with the layout of
// that moment.
void frmGraph::printChart(QPagedPaintDevice& device) {
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&device);
    const QRect page = painter.viewport();
    // A page 3000 wide and 2000 high gives a target 1000 high that starts 500 down, leaving a
    // quarter free above and below.
    const QRect target(1, page.height() / 4, page.width(), page.height() / 2);
    // By default the view keeps its proportions when rendered, so the chart is fitted into the
    // target and not stretched to fill it.
    RVChart->render(&painter, target);
}

// Takes the view as it appears on screen, so the picture has the window's current size, unlike a
// print, which is scaled to the page.
void frmGraph::copyChart() {
    QApplication::clipboard()->setPixmap(RVChart->grab());
}

} // namespace kvr
