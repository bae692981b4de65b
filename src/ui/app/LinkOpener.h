#pragma once

#include <QString>
#include <QUrl>

namespace kvr {

// Hands work to what lies outside the program: web addresses to a browser, and the system's other
// programs (the converter) started on their own. The main window holds one; tests give it a
// recording one.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the address was handed on.
    virtual bool open(const QUrl& url) = 0;
    // The file of the system's program name: beside the running program.
    virtual QString programPath(const QString& name) const;
    // Starts the program at path on its own (no shell); true when it started.
    virtual bool startProgram(const QString& path);
};

// Hands the address to the desktop's web browser.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override;
};

// The product's update page, which the update reminder offers.
QUrl updatePageUrl();

} // namespace kvr
