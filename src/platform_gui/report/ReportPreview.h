#pragma once

#include "platform_gui/report/Layout.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kvr::report {

// The preview window of a report: one page at a time, with page navigation, zoom, printing on the
// run's printer and saving as a PDF file. Asked for while a modal window is open, it belongs to
// that window and is modal itself, so it comes up in front and takes the input.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Document doc, const QString& printerName = QString(), QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Work to run once the first page has been painted on the screen (or as the window goes, when
    // it never was).
    void whenFirstPageShown(std::function<void()> work);

public slots:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_doc.pageCount() - 1); }
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    bool print();     // false when printing failed (the reason was shown)
    bool saveAsPdf(); // false when cancelled or failed

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(double zoom);
    void render();
    void updateControls();
    void runAfterShown();

    Document m_doc;
    QString m_printerName;
    int m_page = 0;
    double m_zoom = 1.0; // 1 = actual size on a 96 dpi screen
    std::function<void()> m_afterShown;
    // The first showing took the zoom that shows the page's whole width and painted the page; until
    // then the view is only sized.
    bool m_widthFitted = false;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_zoomFit = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_savePdf = nullptr;
    QPushButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
};

} // namespace kvr::report
