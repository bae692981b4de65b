#pragma once

#include <QUrl>

namespace kvr {

// Opens a web address outside the program. The main window holds one; tests give it a recording one.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the address was handed on.
    virtual bool open(const QUrl& url) = 0;
};

// Hands the address to the desktop's web browser.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override;
};

// The product's update page, which the update reminder offers.
QUrl updatePageUrl();

} // namespace kvr
