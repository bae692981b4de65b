#pragma once

#include "core/backup/UpdateInstall.h"
#include "core/backup/WebFavorites.h"
#include "ui/app/BrowserWindows.h"

#include <QDateTime>
#include <QWidget>
#include <memory>

class QAction;
class QToolBar;
class QWebEngineView;
class QWebEngineDownloadRequest;

namespace Ui {
class frmKVRBrowser;
}

namespace kvr {

class Workspace;

// The embedded browser: the product's pages with a navigation toolbar, an address box that
// remembers the pages visited, and favourites kept in the open database. Opens on the product
// page. When it closes after an update archive was downloaded meanwhile, it offers to install it
// and emits updatePrepared once the install is ready for the swap.
class frmKVRBrowser : public QWidget {
    Q_OBJECT
public:
    // Opens on the product page; a downloaded update is offered for the installation targets names.
    frmKVRBrowser(Workspace& ws, update::UpdateTargets targets, QWidget* parent = nullptr);
    ~frmKVRBrowser() override;

    // A page of a usable size, the favourites beside it.
    QSize sizeHint() const override;

signals:
    void updatePrepared(const QString& version);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The page's own controls are no Tab stops (see the constructor).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Goes to the address (the address box's text for an empty one).
    void navigate(const QString& address = QString());
    // The main toolbar's buttons by key: Back, Forward, Stop, Refresh, Print, Favorites, KVR, Close.
    void tbToolBar_ButtonClick(const QString& key);
    // The favourites toolbar: Add, Delete, Close.
    void FavToolBar_ButtonClick(const QString& key);
    // Fills the favourites list from the open database.
    void loadFavorites();
    void pageLoaded(bool ok);
    // Tab along the tool bar, the address box and the favourites panel (again once the page has made
    // its own controls, which would otherwise come between).
    void keyboardOrder();
    void favoriteRowChanged(int row);
    void downloadRequested(QWebEngineDownloadRequest* download);
    void offerDownloadedUpdate();
    QString pageTitle() const;

    Workspace& m_ws;
    std::unique_ptr<Ui::frmKVRBrowser> m_ui;
    QWebEngineView* m_view;
    QToolBar* m_toolBar;
    QToolBar* m_favToolBar;
    QList<web::Favorite> m_favorites;
    QDateTime m_loadTime;
    // The folder downloads go to and the update archive is looked for in.
    QString m_downloadFolder;
    // The installation a downloaded update is checked and prepared for (the main window's).
    update::UpdateTargets m_targets;
    bool m_closing = false;
};

// Makes browser windows for the main window.
class WebBrowserWindows final : public BrowserWindows {
public:
    QWidget* createBrowser(Workspace& workspace, QObject* receiver, const update::UpdateTargets& targets,
                           std::function<void(const QString&)> onUpdatePrepared) override;
};

} // namespace kvr
