#pragma once

#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/DataCheck.h"
#include "ui/meets/frmMeets.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <memory>

namespace meetstest {

// Meet windows opened from the main window on a new family database with one swimmer; rows are
// stored straight into the database, and what a window shows is read from its grids.
class MeetWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        kvrtest::useDateOrder(0); // dates are typed month first here
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    }
    // What the test stored is sound: results under their own race, one event a number, whole numbers.
    void TearDown() override {
        if (workspace().isOpen()) kvrtest::expectSoundData(workspace().database());
        WindowTest::TearDown();
        kvrtest::useDateOrder(-1);
    }

    kvr::db::Database& db() { return workspace().database(); }
    QVariant value(const QString& sql, const kvr::db::Params& params = {}) { return db().scalar(sql, params); }
    qint64 count(const QString& from, const kvr::db::Params& params = {}) {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toLongLong();
    }

    // A meet stored without telling the windows (they read it at their next reading).
    qint32 storeMeet(const QString& name, const QDate& start, const QString& course = QStringLiteral("Y"),
                     const QString& type = QString()) {
        return addRow(QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", start}, {"Course", course}, {"Type", type}},
                      QStringLiteral("Meet"));
    }
    // A meet stored as another window adds one: the open windows read it.
    qint32 meetOn(const QString& name, const QDate& start, const QString& course = QStringLiteral("Y"),
                  const QString& type = QString()) {
        const qint32 key = storeMeet(name, start, course, type);
        settle(); // the notice of the rows written
        settle();
        return key;
    }
    qint32 addEvent(const QString& table, qint32 meet, int number, const QVariant& letter = QVariant(),
                    int distance = 100, int stroke = 1, const QString& kind = QStringLiteral("I"),
                    const QString& sex = QStringLiteral("F"), int loHi = 99) {
        return addRow(table,
                      {{"Meet", meet}, {"MtEv", number}, {"MtEvX", letter}, {"Distance", distance}, {"Stroke", stroke},
                       {"I_R", kind}, {"Course", "Y"}, {"Sex", sex}, {"Lo_Hi", loHi}},
                      QStringLiteral("MtEvent"));
    }
    qint32 addResult(qint32 meet, qint32 athlete, qint32 mtEvent, qint32 score) {
        return addRow(QStringLiteral("RESULT"),
                      {{"Meet", meet}, {"Athlete", athlete}, {"MtEvent", mtEvent}, {"Score", score}, {"Course", "Y"},
                       {"Distance", 100}, {"Stroke", 1}, {"I_R", "I"}, {"F_P", "F"}, {"NT", 0}, {"Rank", 0}},
                      QStringLiteral("Result"));
    }

    // The Meet Browser from the Meets menu.
    kvr::frmMeets* openBrowser() {
        menu(QStringLiteral("mnuMeets"));
        auto* browser = openWindow<kvr::frmMeets>();
        EXPECT_NE(browser, nullptr);
        return browser;
    }
    static QTableView* fixedGrid(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGMeetsFixed")); }
    // The row of the browser's fixed grid that holds that meet name (-1 without one).
    static int rowNamed(QWidget* browser, const QString& name) {
        const QStringList shown = column(fixedGrid(browser), 0);
        return int(shown.indexOf(name));
    }
    // A click on the browser's row of that meet name.
    static void selectMeet(QWidget* browser, const QString& name) {
        const int row = rowNamed(browser, name);
        ASSERT_GE(row, 0) << name.toStdString();
        clickCell(fixedGrid(browser), row, 0);
    }

    // The texts of a grid's column, top to bottom.
    static QStringList column(const QAbstractItemView* view, int c) {
        QStringList out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        return out;
    }
    static int currentRow(const QAbstractItemView* view) { return view->currentIndex().row(); }
    // The heading shown yellow (the sorted column), -1 without one.
    static int yellowHeading(const QAbstractItemView* view) {
        const QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QVariant colour = m->headerData(c, Qt::Horizontal, Qt::BackgroundRole);
            if (colour.isValid() && colour.value<QBrush>().color() == QColor(Qt::yellow)) return c;
        }
        return -1;
    }
    // The row `from` of a grid dragged and dropped onto its row `to`.
    static void dragRowOnto(QAbstractItemView* view, int from, int to) {
        QAbstractItemModel* m = view->model();
        std::unique_ptr<QMimeData> data(m->mimeData({m->index(from, 0)}));
        ASSERT_NE(data, nullptr);
        const QPoint at = view->visualRect(m->index(to, 0)).center();
        const Qt::DropActions actions = Qt::MoveAction; // what the grids' rows offer to a drag
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        settle();
    }
    static QDate dateIn(QWidget* window, const QString& name) { return find<kvr::DateBox>(window, name)->date(); }
};

} // namespace meetstest
