#include "platform_gui/report/ReportPreview.h"

#include "platform/prompt/Prompt.h"
#include "platform_gui/report/ReportPainter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace kvr::report {

namespace {

constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr double kScreenDpi = 96.0;

QPushButton* button(const QString& objectName, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

// The window the preview belongs to: the modal window that asked for it when one is open (a
// preview owned by another window would stay behind it and take no input until it closed).
QWidget* previewOwner(QWidget* parent) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent;
}

} // namespace

ReportPreview::ReportPreview(Document doc, const QString& printerName, QWidget* parent)
    : QDialog(previewOwner(parent)), m_doc(std::move(doc)), m_printerName(printerName) {
    // Over a modal window the preview is modal too: in front of it and taking the input.
    if (QApplication::activeModalWidget()) setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc.title);
    setSizeGripEnabled(true);

    m_first = button(QStringLiteral("cmdFirst"), QStringLiteral("|<"), this);
    m_previous = button(QStringLiteral("cmdPrevious"), QStringLiteral("<"), this);
    m_next = button(QStringLiteral("cmdNext"), QStringLiteral(">"), this);
    m_last = button(QStringLiteral("cmdLast"), QStringLiteral(">|"), this);
    m_first->setToolTip(QStringLiteral("First page"));
    m_previous->setToolTip(QStringLiteral("Previous page"));
    m_next->setToolTip(QStringLiteral("Next page"));
    m_last->setToolTip(QStringLiteral("Last page"));
    // The page arrows take the width of their marks, so that the button row fits a small screen.
    for (QPushButton* arrow : {m_first, m_previous, m_next, m_last})
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(QStringLiteral(">|")) * 2 + 24);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomOut = button(QStringLiteral("cmdZoomOut"), QStringLiteral("Zoom Out"), this);
    m_zoomIn = button(QStringLiteral("cmdZoomIn"), QStringLiteral("Zoom In"), this);
    m_zoomFit = button(QStringLiteral("cmdZoomFit"), QStringLiteral("Fit Page"), this);
    m_print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    m_savePdf = button(QStringLiteral("cmdSavePdf"), QStringLiteral("Save as PDF"), this);
    m_close = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    // The buttons may narrow to their texts (below the style's usual width) on a small screen.
    for (QPushButton* b : {m_zoomOut, m_zoomIn, m_zoomFit, m_print, m_savePdf, m_close}) {
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 16);
    }

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(m_zoomOut);
    bar->addWidget(m_zoomIn);
    bar->addWidget(m_zoomFit);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_savePdf);
    bar->addWidget(m_close);

    m_view = new QLabel;
    m_view->installEventFilter(this); // its first paint is the first page shown
    m_view->setObjectName(QStringLiteral("lblPageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QPushButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    connect(m_zoomIn, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    connect(m_zoomFit, &QPushButton::clicked, this, &ReportPreview::zoomToFit);
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(m_savePdf, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(m_close, &QPushButton::clicked, this, &ReportPreview::close);
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this, &ReportPreview::nextPage);
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this, &ReportPreview::previousPage);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this), &QShortcut::activated, this, &ReportPreview::firstPage);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this), &QShortcut::activated, this, &ReportPreview::lastPage);

    // A page at full size where the screen has room; never taller or wider than the screen's work
    // area, leaving room for the window manager's frame.
    const QRect area = screen()->availableGeometry();
    resize(std::min(900, area.width() - 40), std::min(1000, area.height() - 60));
    render(); // sized only: the page is painted once, at the zoom of the first showing
    updateControls();
}

void ReportPreview::showPage(int index) {
    const int page = std::clamp(index, 0, std::max(0, m_doc.pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    render();
    updateControls();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(double zoom) {
    zoom = std::clamp(zoom, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    render();
    updateControls();
}

void ReportPreview::zoomIn() {
    for (double step : kZoomSteps)
        if (step > m_zoom + 1e-9) {
            setZoom(step);
            return;
        }
}

void ReportPreview::zoomOut() {
    for (int i = int(std::size(kZoomSteps)) - 1; i >= 0; --i)
        if (kZoomSteps[i] < m_zoom - 1e-9) {
            setZoom(kZoomSteps[i]);
            return;
        }
}

void ReportPreview::zoomToFit() {
    const QSize area = m_scroll->viewport()->size() - QSize(8, 8);
    const double pageWidth = m_doc.page.pageWidth() * kScreenDpi / 1440.0;
    const double pageHeight = m_doc.page.pageHeight() * kScreenDpi / 1440.0;
    if (area.width() <= 0 || area.height() <= 0)
        return;
    setZoom(std::min(area.width() / pageWidth, area.height() / pageHeight));
}

ReportPreview::~ReportPreview() { runAfterShown(); }

void ReportPreview::whenFirstPageShown(std::function<void()> work) { m_afterShown = std::move(work); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // Once the page's paint is through (and on the screen), not during it.
    if (watched == m_view && event->type() == QEvent::Paint && m_afterShown)
        QTimer::singleShot(0, this, &ReportPreview::runAfterShown);
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::runAfterShown() {
    if (m_afterShown) std::exchange(m_afterShown, {})();
}

void ReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_widthFitted) return;
    m_widthFitted = true;
    // Opened in a room narrower than the page, it zooms out to the page's width (beside the scroll
    // bar of a page taller than its room), so that nothing is cut at the right.
    if (layout()) layout()->activate();
    const double pageWidth = m_doc.page.pageWidth() * kScreenDpi / 1440.0;
    const double pageHeight = m_doc.page.pageHeight() * kScreenDpi / 1440.0;
    const QSize room = m_scroll->maximumViewportSize() - QSize(8, 8);
    if (pageWidth > 0 && pageHeight > 0 && room.width() > 0) {
        double zoom = room.width() / pageWidth;
        if (pageHeight * std::min(zoom, m_zoom) > room.height())
            zoom = (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / pageWidth;
        if (zoom < m_zoom) m_zoom = std::clamp(zoom, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    }
    // The first page painted now, once, before the window's first paint.
    render();
    updateControls();
}

void ReportPreview::render() {
    const double dpi = kScreenDpi * m_zoom;
    const int width = int(std::lround(m_doc.page.pageWidth() * dpi / 1440.0));
    const int height = int(std::lround(m_doc.page.pageHeight() * dpi / 1440.0));
    if (!m_widthFitted) {
        // Not shown yet: the view takes the page's size; the showing picks the zoom and paints it.
        m_view->resize(std::max(width, 1), std::max(height, 1));
        return;
    }
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    if (m_page < m_doc.pageCount()) {
        QPainter painter(&image);
        paintPage(painter, m_doc, m_page);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    m_view->resize(image.size());
}

void ReportPreview::updateControls() {
    const int count = m_doc.pageCount();
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(count > 0 ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    m_zoomIn->setEnabled(m_zoom < kZoomSteps[std::size(kZoomSteps) - 1] - 1e-9);
    m_zoomOut->setEnabled(m_zoom > kZoomSteps[0] + 1e-9);
}

bool ReportPreview::print() {
    QString error;
    if (printDocument(m_doc, m_printerName, &error))
        return true;
    kvr::MsgBox(QStringLiteral("Error: ") + error, kvr::mb::OKOnly);
    return false;
}

bool ReportPreview::saveAsPdf() {
    QString name = m_doc.title.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.replace(unsafe, QStringLiteral(" "));
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save as PDF");
    spec.folder = QDir::homePath();
    spec.fileName = (name.isEmpty() ? QStringLiteral("Report") : name.simplified()) + QStringLiteral(".pdf");
    spec.filters = {QStringLiteral("PDF Files (*.pdf)")};
    QString path = kvr::prompt().saveFile(spec);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    if (writePdf(m_doc, path, &error))
        return true;
    kvr::MsgBox(QStringLiteral("Error: ") + error, kvr::mb::OKOnly);
    return false;
}

} // namespace kvr::report
