/*
 * Runs the entry export from the menu with the Return key and checks that the first Return writes
 * one archive and the second closes the window. The set-up supplies a team, a swimmer, a meet with
 * one entry and an empty output folder. The steps are handed to onNextModal before the menu opens
 * the window; they copy what they see into locals, and the test checks those after menu() has
 * returned.
 */
#include "support/WindowTest.h"

#include "core/services/Workspace.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace kvr;
using kvrtest::script;

namespace {

// File > Export > Meet Entries driven by the keyboard: the export runs, the window keeps its size and
// its buttons where they were, stays open as it should, and a second Enter closes it instead of
// writing a second archive.
class ExportWindowKeysTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        // The archive name is built from the team's code and LSC, giving ABC-XY-Entries001.ZIP.
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}, {"LSC", "XY"}});
        const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        chooseSwimmer(ann);
        const qint32 meet = addMeet(QStringLiteral("City Championships"), QStringLiteral("2025-06-05"), QStringLiteral("Y"));
        const qint32 event = addRow(QStringLiteral("MTEVENTE"),
                                    {{"Meet", meet}, {"MtEv", 1}, {"Distance", 100}, {"Stroke", 1}, {"I_R", "I"},
                                     {"Sex", "F"}, {"Lo_Hi", 99}},
                                    QStringLiteral("MtEvent"));
        addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", ann}, {"I_R", "I"}, {"MtEvent", event}, {"Score", 7000}, {"Course", "Y"}});
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
        script().clear();
    }
    // Reads the folder anew on each call, so a second archive under another number would show up
    // too.
    QStringList archives() const { return QDir(folder).entryList({QStringLiteral("*Entries*")}); }
    QString folder;
};

TEST_F(ExportWindowKeysTest, AnExportDoneKeepsTheWindowsSizeAndEnterThenCloses) {
    // openAfterSecondEnter starts true, the failing value, so a run that never gets that far
    // cannot pass.
    bool shown = false, openAfterExport = false, openAfterSecondEnter = true;
    QSize sizeBefore, sizeAfter;
    QRect okBefore, okAfter;
    QStringList afterExport;
    onNextModal(
        [&](QWidget* window) {
            shown = true;
            auto* dir = find<QLineEdit>(window, QStringLiteral("Dir1"));
            auto* ok = find<QPushButton>(window, QStringLiteral("OKButton"));
            sizeBefore = window->size();
            okBefore = ok->geometry();
            dir->setFocus();
            dir->selectAll();
            // The old folder is selected, so the typed text replaces it instead of being added to
            // it.
            type(folder);
            key(Qt::Key_Return); // OK: the export
            afterExport = archives();
            openAfterExport = window->isVisible();
            sizeAfter = window->size();
            okAfter = ok->geometry();
            key(Qt::Key_Return); // the job is done: Enter closes
            openAfterSecondEnter = window->isVisible();
            // Should the second Return leave the window open, it is closed here, or menu() would
            // not return.
            if (window->isVisible()) static_cast<QDialog*>(window)->reject();
        },
        QStringLiteral("frmExpEnt"));
    menu(QStringLiteral("mnuExport"), Menu::Export::MeetEntries);
    // Withdraws the registered action if the window never came. It stands before the ASSERT, which
    // would end the test without it.
    cancelModalWaits();
    ASSERT_TRUE(shown);
    EXPECT_EQ(afterExport, QStringList{QStringLiteral("ABC-XY-Entries001.ZIP")});
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("Entries exported to ")))
        << script().messages().join('|').toStdString();
    EXPECT_TRUE(openAfterExport);
    EXPECT_EQ(sizeAfter, sizeBefore);
    EXPECT_EQ(okAfter, okBefore);
    EXPECT_FALSE(openAfterSecondEnter);
    EXPECT_EQ(archives(), QStringList{QStringLiteral("ABC-XY-Entries001.ZIP")});
}

} // namespace
