/*
 * Shows the browser window, or hands the update page to the link opener when there is no browser
 * factory.
 */
#include "ui/app/MenuCommands.h"

#include "ui/app/BrowserWindows.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"

#include <QUrl>

namespace kvr::InternetMenu {

void openBrowser(frmMDI& mdi, BrowserWindows* browsers) {
    if (!browsers) {
        mdi.links().open(updatePageUrl());
        return;
    }
    // An open browser is recognised by its object name, so that name must stay the same or a
    // second window would be opened.
    for (QMdiSubWindow* sub : mdi.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmKVRBrowser"))
            return mdi.bringForward(sub->widget());
    QWidget* browser = browsers->createBrowser(mdi.workspace(), &mdi, mdi.installTargets(),
                                               [&mdi](const QString& version) { mdi.installPreparedUpdate(version); });
    // None when the browser could not be made (it has said why).
    if (browser) mdi.showChild(browser);
}

} // namespace kvr::InternetMenu
