#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QTextBrowser;

namespace kvr {

// Shows the program's HTML help (Help/index.html in the program folder) at its contents page.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

    // The one help window of the program, created on first use. While a modal window is up the help
    // lives over it, where it can be read and used; it goes back to its own window when that one hides.
    static HelpWindow* instance(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes host the window the help is kept over, keeping its place and whether it shows.
    void moveOver(QWidget* host);

    QTextBrowser* m_browser;
    QPointer<QWidget> m_home; // the window the help belongs to when no modal window is up
};

} // namespace kvr

namespace kvr::basErrors {
// Opens the help over the given window (F1 and the Help menu items) at the page of the nearest
// window that has one, else at the table of contents. A window's page is help/<its name>.html, or
// the page its property kHelpPageProperty names (two programs' windows may share a name).
void ShowHelpTopic(QWidget* form);
inline constexpr const char* kHelpPageProperty = "helpPage";
// Opens the help over the given window at the named page (help/<page>.html), else at the contents.
void ShowHelpPage(QWidget* form, const QString& page);
} // namespace kvr::basErrors
