#include "core/interchange/import/ImportTestSupport.h"
#include "support/ScriptedPrompt.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"
#include "ui/interchange/frmImpPX.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kvr;
using namespace importtest;
using kvrtest::script;

namespace {

// File > Import > Meet Results as a user drives it: a long results file, OK, then Esc while the
// import runs and Yes to the question. The import is one transaction, so the window says once that
// nothing was imported and shows no count of what was rolled back.
class ImportCancelDrivenTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("M")));
    }
    // A file of 60 swims of John's, long enough for its opening check to be seen running.
    QString longFile() {
        QStringList lines{a0(), b1(), c1()};
        for (int i = 0; i < 60; ++i) {
            const int distance = QList<int>{50, 100, 200, 400, 500, 1000, 1650}.at(i % 7);
            lines << d0("SMITH, JOHN", "M", distance, QString::number(1 + (i / 7) % 5).toLatin1().constData(), i + 1)
                  << d3();
        }
        lines << z0();
        const QString file = path(QStringLiteral("long.sd3"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(crlf(lines));
        return file;
    }
    qint32 count(const char* table) {
        return workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
};

TEST_F(ImportCancelDrivenTest, CancelSaysOnceThatNothingWasImportedAndClearsTheCounts) {
    const QString file = longFile();
    script().clear();
    script().answerText(file);
    script().answer(MsgResult::Yes); // "Do you want to stop importing this file?"

    QStringList counts;
    QString status;
    bool stopped = false;
    kvrtest::onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* import = qobject_cast<frmImpPX*>(window);
            ASSERT_NE(import, nullptr);
            QTimer cancel;
            cancel.setInterval(0);
            QObject::connect(&cancel, &QTimer::timeout, [&] {
                // Once the import's progress bar shows and has moved.
                const auto* bar = find<QProgressBar>(window, QStringLiteral("SSPProgress"));
                if (stopped || !bar->isVisible() || bar->value() == 0) return;
                stopped = true;
                QTest::keyClick(window, Qt::Key_Escape);
            });
            cancel.start();
            click(find<QPushButton>(window, QStringLiteral("cmdImp(0)")));
            cancel.stop();
            for (int i = 0; i < 5; ++i) counts << find<QLabel>(window, QStringLiteral("lblImported(%1)").arg(i))->text();
            status = find<QLabel>(window, QStringLiteral("StatusBarImport(1)"))->text();
            QTest::keyClick(window, Qt::Key_Escape);
        },
        QStringLiteral("frmImpPX"),
        // Acted on once the opening check is through: its count shows the last swim a little before it ends.
        [](QWidget* window) {
            auto* import = qobject_cast<frmImpPX*>(window);
            return import && !window->findChild<QProgressBar*>(QStringLiteral("SSPProgress"))->isVisible() &&
                   window->findChild<QLabel*>(QStringLiteral("lblChecked(2)"))->text() == u"60";
        },
        true);
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(count("RESULT"), 0);
    EXPECT_EQ(count("MEET"), 0);
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("Do you want to stop importing this file?"),
                                                QStringLiteral("Import aborted by user.\r\nNo records were imported.")}));
    for (const QString& c : counts) EXPECT_TRUE(c.isEmpty() || c == u"0") << c.toStdString();
    EXPECT_EQ(status, QStringLiteral(" Import Incomplete "));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// OK clicked while the window still checks the chosen file does nothing: the file is neither said
// to hold no results of the swimmer nor imported half read. Once the check is through OK imports.
TEST_F(ImportCancelDrivenTest, OkWaitsForTheFileCheck) {
    script().clear();
    script().answerText(longFile());
    bool clickedDuringCheck = false;
    QString status;
    // Once the check is through (OK free again), OK imports and Esc closes the window.
    const auto afterCheck = [&status](QWidget* window) {
        click(find<QPushButton>(window, QStringLiteral("cmdImp(0)")));
        status = find<QLabel>(window, QStringLiteral("StatusBarImport(1)"))->text();
        QTest::keyClick(window, Qt::Key_Escape);
    };
    kvrtest::onNextModal(
        [&](QWidget* window) {
            auto* ok = find<QPushButton>(window, QStringLiteral("cmdImp(0)"));
            QTest::mouseClick(ok, Qt::LeftButton);
            clickedDuringCheck = window->findChild<QProgressBar*>(QStringLiteral("SSPProgress"))->isVisible();
            EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
            EXPECT_EQ(count("RESULT"), 0);
            kvrtest::onNextModal(
                afterCheck, QStringLiteral("frmImpPX"),
                [](QWidget* w) {
                    return !w->findChild<QProgressBar*>(QStringLiteral("SSPProgress"))->isVisible() &&
                           w->findChild<QPushButton*>(QStringLiteral("cmdImp(0)"))->isEnabled();
                },
                true);
        },
        QStringLiteral("frmImpPX"),
        // Acted on while the opening check runs: its progress shows and has moved.
        [](QWidget* window) {
            const auto* bar = window->findChild<QProgressBar*>(QStringLiteral("SSPProgress"));
            return qobject_cast<frmImpPX*>(window) && bar->isVisible() && bar->value() > 0;
        },
        true);
    menu(QStringLiteral("mnuImport"), Menu::Import::MeetResults);
    EXPECT_TRUE(clickedDuringCheck);
    EXPECT_EQ(status, QStringLiteral(" Import Successful "));
    EXPECT_EQ(count("RESULT"), 60);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
