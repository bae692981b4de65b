#include "ui/web/frmKVRBrowser.h"

#include "ui_frmKVRBrowser.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/backup/UpdatePackage.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/backup/frmRestore.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace kvr {

frmKVRBrowser::frmKVRBrowser(Workspace& ws, update::UpdateTargets targets, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmKVRBrowser>()), m_targets(std::move(targets)) {
    m_loadTime = QDateTime::currentDateTime();
    m_ui->setupUi(this);
    nameArrays(this);
    setAttribute(Qt::WA_DeleteOnClose);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button's caption, the caption with its access key, its key and its tip. No access key is
    // shared in the window or with the main menus (but Web Browser's, which has nothing to do here);
    // Close needs none: Alt+C closes the window, as in every window.
    struct Button {
        const char* caption;
        const char* access;
        const char* key;
        const char* tip;
    };
    // The buttons of a tool bar in the Tab chain, each pressed by its access key as a click does.
    const auto addButtons = [this](QToolBar* bar, const QString& prefix, std::initializer_list<Button> buttons,
                                   void (frmKVRBrowser::*click)(const QString&)) {
        for (const Button& b : buttons) {
            QAction* action = bar->addAction(QString::fromLatin1(b.caption));
            action->setIconText(QString::fromLatin1(b.access));
            const QString key = QString::fromLatin1(b.key);
            action->setObjectName(prefix + key);
            action->setToolTip(QString::fromLatin1(b.tip));
            connect(action, &QAction::triggered, this, [this, key, click] { (this->*click)(key); });
            bar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
        }
    };
    addButtons(m_toolBar, QString(),
               {{"Back", "&Back", "Back", "Back"},
                {"Forward", "For&ward", "Forward", "Forward"},
                {"Stop", "Sto&p", "Stop", "Stop"},
                {"Reload", "Re&load", "Refresh", "Refresh"},
                {"Print", "Pri&nt", "Print", "Print Current Page"},
                {"Favorites", "Favor&ites", "Favorites", "View Favorite Sites"},
                {"KVR-E Update", "K&VR-E Update", "KVR", "KVR Update Page"},
                {"Close", "Close", "Close", "Close Web Browser"}},
               &frmKVRBrowser::tbToolBar_ButtonClick);
    m_ui->layoutTools->addWidget(m_toolBar);

    m_favToolBar = new QToolBar(this);
    m_favToolBar->setObjectName(QStringLiteral("FavToolBar"));
    m_favToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButtons(m_favToolBar, QStringLiteral("Fav"),
               {{"Add", "A&dd", "Add", "Save Current Web Page to Favorites"},
                {"Delete", "Dele&te", "Delete", "Delete Selected Page from Favorites"},
                {"Close", "Clos&e", "Close", "Close Favorites"}},
               &frmKVRBrowser::FavToolBar_ButtonClick);
    m_ui->layoutFavTools->addWidget(m_favToolBar);

    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("brwWebBrowser"));
    // The page area is the window: it never opens smaller than a readable page.
    m_view->setMinimumSize(480, 320);
    // Tab goes round the window's own controls past the page, which holds Tab while it loads; the page
    // (and its controls as it makes them) takes the keyboard by a click.
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->installEventFilter(this);
    // F6 takes the keyboard into the page, as a click on it does.
    keyRuns(this, QKeySequence(Qt::Key_F6), [this] { m_view->setFocus(Qt::ShortcutFocusReason); });
    m_ui->layoutBrowser->addWidget(m_view);
    m_ui->FrameFav->hide();
    m_ui->lblLoading->hide();
    m_ui->TDBGFav->setColumnWidth(0, 130);

    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_ws.setCaption(QStringLiteral("Working...")); });
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        if (m_ui->FrameFav->isVisible()) m_ui->lblLoading->show();
    });
    connect(m_view, &QWebEngineView::loadFinished, this, &frmKVRBrowser::pageLoaded);
    connect(m_ui->cboAddress, &QComboBox::activated, this, [this] { navigate(); });
    // Go, the window's default button: Enter in the address box goes to the address.
    connect(m_ui->cmdGo, &QPushButton::clicked, this, [this] { navigate(); });
    acceptOnEnter(m_ui->cmdGo);
    connect(m_ui->picOrvane, &QPushButton::clicked, this, [this] {
        m_ui->cboAddress->setEditText(web::OrvanePages().at(3));
        m_ui->cboAddress->setFocus();
        navigate();
    });
    connect(m_ui->TDBGFav, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous) favoriteRowChanged(row);
            });

    QWebEngineProfile* profile = m_view->page()->profile();
    m_downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &frmKVRBrowser::downloadRequested);

    // A child window of the main window: its favourites and their owner follow the database and the
    // swimmer; the helper gives the common keys (Esc and Alt+C close the window; Alt+P stops a page).
    (new ChildWindow(this, &m_ws, Follow::Database | Follow::Swimmer))->onChange([this](Follow) {
        m_ui->lblPages__1->setText(web::PagesOwnerText(m_ws.swimmer().first));
        loadFavorites();
    });
    keyboardOrder();
    // The keyboard starts in the address box.
    startsAt(m_ui->cboAddress);
    m_ui->lblPages__1->setText(web::PagesOwnerText(m_ws.swimmer().first));
    loadFavorites();
    const QString first = web::OrvanePages().at(0);
    m_ui->cboAddress->setEditText(first);
    navigate(first);
}

frmKVRBrowser::~frmKVRBrowser() = default;

void frmKVRBrowser::navigate(const QString& address) {
    const QString text = address.isEmpty() ? m_ui->cboAddress->currentText().trimmed() : address;
    if (text.isEmpty()) return;
    m_view->setUrl(QUrl::fromUserInput(text));
}

void frmKVRBrowser::keyboardOrder() {
    QList<QWidget*> chain;
    for (QAction* a : m_toolBar->actions()) chain << m_toolBar->widgetForAction(a);
    chain << m_ui->cboAddress << m_ui->cmdGo << m_ui->picOrvane;
    for (QAction* a : m_favToolBar->actions()) chain << m_favToolBar->widgetForAction(a);
    chain << m_ui->TDBGFav;
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QString frmKVRBrowser::pageTitle() const { return m_view->title(); }

QSize frmKVRBrowser::sizeHint() const { return QSize(900, 620).expandedTo(minimumSizeHint()); }

void frmKVRBrowser::pageLoaded(bool) {
    m_ui->lblLoading->hide();
    keyboardOrder();
    m_ws.setCaption(pageTitle());
    const QString address = m_view->url().toString();
    m_ui->cboAddress->setEditText(address);
    const bool known = m_ws.isOpen() && web::IsKnownPage(m_ws.database(), address, AppPaths::programFolder());
    if (!known) {
        // A page visited twice is listed twice, as the address box always did.
        m_ui->cboAddress->addItem(address);
        m_ui->cboAddress->setEditText(address);
        m_ui->cboAddress->setFocus();
    }
}

void frmKVRBrowser::tbToolBar_ButtonClick(const QString& key) {
    if (key == QLatin1String("Back")) m_view->back();
    else if (key == QLatin1String("Forward")) m_view->forward();
    else if (key == QLatin1String("Stop")) {
        m_view->stop();
        m_ws.setCaption(pageTitle());
    } else if (key == QLatin1String("Refresh")) m_view->reload();
    else if (key == QLatin1String("Print")) {
        if (m_view->url().isEmpty()) {
            MsgBox(QStringLiteral("The Print command is currently disabled."), mb::OKOnly);
            return;
        }
        auto* printer = new QPrinter(QPrinter::HighResolution);
        QPrintDialog dialog(printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            delete printer;
            return;
        }
        connect(m_view, &QWebEngineView::printFinished, this, [printer](bool ok) {
            if (!ok) MsgBox(QStringLiteral("Print command Error: ") + QStringLiteral("the page could not be printed"), mb::OKOnly);
            delete printer;
        }, Qt::SingleShotConnection);
        m_view->print(printer);
    } else if (key == QLatin1String("Favorites")) {
        m_ui->FrameFav->show();
        keyboardOrder();
    } else if (key == QLatin1String("KVR")) {
        m_ui->cboAddress->setEditText(web::OrvanePages().at(0));
        m_ui->cboAddress->setFocus();
        navigate();
    } else if (key == QLatin1String("Close")) {
        close();
    }
}

void frmKVRBrowser::FavToolBar_ButtonClick(const QString& key) {
    try {
        if (key == QLatin1String("Close")) {
            m_ui->FrameFav->hide();
            return;
        }
        if (!m_ws.isOpen()) return;
        if (key == QLatin1String("Add")) {
            if (web::AddFavorite(m_ws.database(), m_view->url().toString(), m_ui->cboAddress->currentText(), pageTitle(),
                                 AppPaths::programFolder())) {
                const QString added = m_ui->cboAddress->currentText().left(100);
                loadFavorites();
                for (int row = 0; row < m_favorites.size(); ++row)
                    if (m_favorites.at(row).url == added) {
                        const QSignalBlocker block(m_ui->TDBGFav);
                        m_ui->TDBGFav->setCurrentCell(row, 0);
                    }
            }
        } else if (key == QLatin1String("Delete")) {
            const int row = m_ui->TDBGFav->currentRow();
            if (row < 0 || row >= m_favorites.size()) return;
            if (web::DeleteFavorite(m_ws.database(), m_favorites.at(row))) {
                loadFavorites();
                if (!m_favorites.isEmpty()) m_ui->TDBGFav->setCurrentCell(0, 0);
            }
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("FavToolBar_ButtonClick: ") + QString::fromLocal8Bit(e.what()), mb::OKOnly);
    }
}

void frmKVRBrowser::loadFavorites() {
    m_favorites = m_ws.isOpen() ? web::LoadFavorites(m_ws.database()) : QList<web::Favorite>();
    const QSignalBlocker block(m_ui->TDBGFav);
    m_ui->TDBGFav->setRowCount(int(m_favorites.size()));
    for (int row = 0; row < m_favorites.size(); ++row) {
        m_ui->TDBGFav->setItem(row, 0, new QTableWidgetItem(m_favorites.at(row).comment));
        m_ui->TDBGFav->setItem(row, 1, new QTableWidgetItem(m_favorites.at(row).url));
    }
    // The first favourite is current, as the list is read: the keyboard entering the list goes to
    // no other page, and Down picks the next one.
    if (!m_favorites.isEmpty() && m_ui->TDBGFav->currentRow() < 0) m_ui->TDBGFav->setCurrentCell(0, 0);
}

void frmKVRBrowser::favoriteRowChanged(int row) {
    if (row < 0 || row >= m_favorites.size()) return;
    m_ui->cboAddress->setEditText(m_favorites.at(row).url);
    m_ui->cboAddress->setFocus();
    navigate();
}

void frmKVRBrowser::downloadRequested(QWebEngineDownloadRequest* download) {
    if (!download || download->page() != m_view->page()) return;
    download->setDownloadDirectory(m_downloadFolder);
    download->accept();
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this] {
        m_ws.setCaption(pageTitle());
        m_ui->cboAddress->setEditText(m_view->url().toString());
    });
}

void frmKVRBrowser::offerDownloadedUpdate() {
    const QFileInfo archive(QDir(m_downloadFolder).filePath(update::kUpdateArchive));
    if (!archive.isFile() || m_loadTime.secsTo(archive.lastModified()) <= 0) return;
    if (MsgBox(QStringLiteral("Do you want to install the KVR-E update you downloaded?"), mb::YesNo) != MsgResult::Yes) return;
    frmRestore restore(m_ws, this);
    restore.DownloadPath = m_downloadFolder;
    restore.Backup = 13;
    restore.setUpdateTargets(m_targets);
    restore.exec();
    if (restore.updatePrepared()) emit updatePrepared(restore.updateVersion());
}

bool frmKVRBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::ChildPolished)
        if (auto* page = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            page->setFocusPolicy(Qt::ClickFocus);
    return QWidget::eventFilter(watched, event);
}

void frmKVRBrowser::closeEvent(QCloseEvent* event) {
    if (!m_closing) {
        m_closing = true;
        m_view->stop();
        offerDownloadedUpdate();
        m_ws.setCaption(web::CaptionAfterBrowser(m_ws.swimmer().name));
    }
    QWidget::closeEvent(event);
    // The question and the restore window ran event loops of their own inside this close, in which
    // the frame's own close found this window still open: the frame closes once this close is through,
    // whatever the answer.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QTimer::singleShot(0, frame, [frame] {
            if (frame->isVisible()) frame->close();
        });
}

QWidget* WebBrowserWindows::createBrowser(Workspace& workspace, QObject* receiver, const update::UpdateTargets& targets,
                                         std::function<void(const QString&)> onUpdatePrepared) {
    auto* browser = new frmKVRBrowser(workspace, targets);
    if (onUpdatePrepared)
        QObject::connect(browser, &frmKVRBrowser::updatePrepared, receiver, std::move(onUpdatePrepared),
                         Qt::QueuedConnection);
    return browser;
}

} // namespace kvr
