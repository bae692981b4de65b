#include "ui/reports/ReportWindowTest.h"

#include "core/app/Session.h"
#include "core/reports/misc/MemorisedReports.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace kvr;
using kvr::basReport::CustomReportOptions;
using kvrtest::script;

namespace {

// Memorised reports in a database opened in the main window: the list from Reports > Memorized
// Reports, the save window from a report window's Memorize button.
class MemorisedWindowsTest : public kvrtest::ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        openFamilyDatabase();
        sessions::LoadDatabaseSettings(session());
        chooseSwimmer(addSwimmer(QStringLiteral("Lake"), QStringLiteral("Robin")));
        addMeet(QStringLiteral("Spring Open"));
        script().clear();
    }
    void save(const QString& name, int type, int topN = 0) {
        CustomReportOptions o;
        o.TopN = topN;
        ASSERT_EQ(basReport::SaveCustomReport(workspace().database(), name, type, o), basReport::SaveOutcome::Saved);
    }
    qint64 memorised() const {
        return workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMRPTS")).toLongLong();
    }
    // Reports > Memorized Reports, acted on in its list.
    bool inList(const std::function<void(QWidget*)>& act) {
        return inWindow(QStringLiteral("mnuReport"), Menu::Reports::MemorizedReports, QStringLiteral("frmRptCustom"),
                        act);
    }
    static QTableWidget* grid(QWidget* w) { return find<QTableWidget>(w, QStringLiteral("TDBGRpt")); }
    static QStringList gridColumn(QWidget* w, int column) {
        QAbstractItemModel* model = grid(w)->model();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, column).data().toString();
        return out;
    }
    // A click on a column heading of the list.
    static void clickHeading(QWidget* w, int column) {
        QHeaderView* header = grid(w)->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
        settle();
    }
    // A row's name changed as the list's cell editor commits it: the row clicked, the new text set
    // into the list's model (no key opens the cell's editor offscreen).
    static void rename(QWidget* w, int row, const QString& name) {
        clickCell(grid(w), row, 0);
        grid(w)->model()->setData(grid(w)->model()->index(row, 0), name);
        settle();
    }
    // The row clicked and OK: the memorised report runs in its window.
    static void run(QWidget* w, int row) {
        clickCell(grid(w), row, 0);
        click(find<QAbstractButton>(w, QStringLiteral("cmdOK")));
    }
    // A name typed over the save window's name.
    static void typeName(QWidget* save, const QString& name) {
        QLineEdit* edit = find<QComboBox>(save, QStringLiteral("cboReports"))->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
        settle();
    }
    static void shot(QWidget* w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        EXPECT_TRUE(w->grab().save(folder + "/" + name + ".png"));
    }
};

TEST_F(MemorisedWindowsTest, SaveWindowListsNamesOfItsTypeAndAsksBeforeOverwriting) {
    save("Season Best", 0, 5);
    save("Meet Night", 2);
    // Season Best run from the list, Top N changed to 8, then memorised again.
    bool saved = false;
    ASSERT_TRUE(inList([&](QWidget* list) {
        onNextModal(
            [&](QWidget* top) {
                enter(find<QSpinBox>(top, QStringLiteral("CSSpinTopN")), 8);
                onNextModal(
                    [&](QWidget* w) {
                        EXPECT_EQ(w->windowTitle(), "Save as Memorized Report");
                        EXPECT_EQ(find<QLabel>(w, "lblType")->text(), "Top Times");
                        auto* names = find<QComboBox>(w, "cboReports");
                        EXPECT_EQ(names->count(), 1);
                        EXPECT_EQ(names->currentText(), "Season Best");
                        shot(w, "frmRptSaveCustom");
                        script().answer(MsgResult::No);
                        click(find<QAbstractButton>(w, QStringLiteral("cmdOK")));
                        EXPECT_EQ(script().messages(), QStringList{"That Report already exists.  Overwrite?"});
                        EXPECT_TRUE(w->isVisible());
                        typeName(w, "Season Best 2");
                        click(find<QAbstractButton>(w, QStringLiteral("cmdOK")));
                        saved = !w->isVisible() && static_cast<QDialog*>(w)->result() == QDialog::Accepted;
                    },
                    QStringLiteral("frmRptSaveCustom"));
                click(find<QAbstractButton>(top, QStringLiteral("cmdSaveRpt")));
                QTest::keyClick(top, Qt::Key_Escape);
            },
            QStringLiteral("frmRptTopTimes"));
        run(list, 0); // listed by type: Season Best first
    }));
    EXPECT_TRUE(saved);
    EXPECT_EQ(memorised(), 3);
    EXPECT_EQ(workspace()
                  .database()
                  .scalar(QStringLiteral("SELECT TopN FROM CUSTOMRPTS WHERE Name = 'Season Best 2'"))
                  .toInt(),
              8);
    // An empty name: the message and the window closes without saving.
    bool closed = false;
    ASSERT_TRUE(inWindow(
        QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetEntries, QStringLiteral("frmRptMeet"), [&](QWidget* entries) {
            onNextModal(
                [&](QWidget* w) {
                    EXPECT_EQ(find<QLabel>(w, "lblType")->text(), "Meet Entries");
                    typeName(w, "  ");
                    click(find<QAbstractButton>(w, QStringLiteral("cmdOK")));
                    closed = !w->isVisible() && static_cast<QDialog*>(w)->result() == QDialog::Rejected;
                },
                QStringLiteral("frmRptSaveCustom"));
            click(find<QAbstractButton>(entries, QStringLiteral("cmdSaveRpt")));
        }));
    EXPECT_EQ(script().messages().last(), "You must enter a name.");
    EXPECT_TRUE(closed);
    EXPECT_EQ(memorised(), 3);
}

// The save window offers the name of the memorised report last run selected: a typed name takes
// its place, and Enter in the box saves as OK does.
TEST_F(MemorisedWindowsTest, ATypedNameReplacesTheOfferedOneAndEnterSaves) {
    save("TT best base", 0, 5);
    bool saved = false;
    ASSERT_TRUE(inList([&](QWidget* list) {
        onNextModal(
            [&](QWidget* top) {
                onNextModal(
                    [&](QWidget* w) {
                        auto* names = find<QComboBox>(w, "cboReports");
                        EXPECT_EQ(names->currentText(), "TT best base");
                        ASSERT_EQ(focused(), names);
                        type(QStringLiteral("TT many opts"));
                        EXPECT_EQ(names->currentText(), "TT many opts");
                        key(Qt::Key_Return);
                        saved = !w->isVisible() && static_cast<QDialog*>(w)->result() == QDialog::Accepted;
                    },
                    QStringLiteral("frmRptSaveCustom"));
                click(find<QAbstractButton>(top, QStringLiteral("cmdSaveRpt")));
                QTest::keyClick(top, Qt::Key_Escape);
            },
            QStringLiteral("frmRptTopTimes"));
        run(list, 0);
    }));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    QStringList names;
    for (db::RowSet r = workspace().database().openRowSet(QStringLiteral("SELECT Name FROM CUSTOMRPTS ORDER BY Name"));
         !r.eof(); r.moveNext())
        names << r.value(0).toString();
    EXPECT_EQ(names, (QStringList{"TT best base", "TT many opts"}));
}

TEST_F(MemorisedWindowsTest, EmptyListSaysSoAndCloses) {
    menu(QStringLiteral("mnuReport"), Menu::Reports::MemorizedReports);
    EXPECT_EQ(script().messages(),
              QStringList{"You have not memorized any reports yet.\r\rYou can 'memorize' report settings from the "
                          "following report forms:\rTop Times, Top Times Spread Sheet, Meet Results, \rMeet Entries."});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MemorisedWindowsTest, ListFiltersSortsAndRenames) {
    save("Zeta", 0);
    save("Alpha", 2);
    save("Beta", 3);
    ASSERT_TRUE(inList([this](QWidget* w) {
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Zeta", "Alpha", "Beta"}));
        EXPECT_EQ(gridColumn(w, 1), (QStringList{"Top Times", "Meet Results", "Meet Entry"}));
        clickHeading(w, 1);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Beta", "Alpha", "Zeta"}));
        clickHeading(w, 1);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Zeta", "Alpha", "Beta"}));
        clickHeading(w, 0);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Beta", "Zeta"}));
        click(find<QRadioButton>(w, "optType(2)"));
        EXPECT_EQ(gridColumn(w, 0), QStringList{"Alpha"});
        click(find<QRadioButton>(w, "optType(0)"));
        EXPECT_EQ(gridColumn(w, 0), QStringList{"Zeta"});
        shot(w, "frmRptCustom");
        // Renaming the top-times row to a meet report's name is fine.
        rename(w, 0, "Alpha");
        EXPECT_EQ(gridColumn(w, 0), QStringList{"Alpha"});
        EXPECT_TRUE(script().messages().isEmpty());
        save("Gamma", 0);
        click(find<QRadioButton>(w, "optType(2)"));
        click(find<QRadioButton>(w, "optType(0)"));
        ASSERT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma"}));
        rename(w, 1, "alpha");
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma"}));
        EXPECT_EQ(script().messages(),
                  QStringList{"This Report name already exists for this report type.\rPlease choose another Report name."});
    }));
}

// Ctrl+<column number> in the list sorts it as a click on that heading does; the headings say so.
TEST_F(MemorisedWindowsTest, CtrlAndAColumnNumberSortTheList) {
    save("Zeta", 0);
    save("Alpha", 2);
    save("Beta", 3);
    ASSERT_TRUE(inList([this](QWidget* w) {
        ASSERT_EQ(focused(), grid(w));
        EXPECT_TRUE(grid(w)->horizontalHeader()->toolTip().contains(QStringLiteral("Ctrl+1")));
        key(Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Beta", "Alpha", "Zeta"}));
        key(Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Zeta", "Alpha", "Beta"}));
        key(Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Beta", "Zeta"}));
        key(Qt::Key_9, Qt::ControlModifier); // no such column
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Beta", "Zeta"}));
    }));
    EXPECT_EQ(memorised(), 3);
}

// A rename refused (a name in use) through the keyboard, its message answered with Enter: the keyboard
// is back in the name, editing, so what is typed next goes into the name and presses no button.
TEST_F(MemorisedWindowsTest, AfterARefusedRenameTypingGoesIntoTheName) {
    save("Alpha", 0);
    save("Gamma", 0);
    QtPrompt boxes;
    setPrompt(&boxes);
    QStringList shown;
    const auto answer = [&shown](QWidget* box, QMessageBox::StandardButton button) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        shown << message->text();
        click(message->button(button));
    };
    const auto isMessageBox = [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; };
    QString typed;
    ASSERT_TRUE(inList([&](QWidget* w) {
        QTableWidget* list = grid(w);
        ASSERT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma"}));
        clickCell(list, 1, 0);
        // Typing on the row opens its name for editing.
        type("alpha");
        ASSERT_NE(qobject_cast<QLineEdit*>(focused()), nullptr);
        kvrtest::onNextModal(
            [&](QWidget* box) {
                shown << static_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            },
            QString(), isMessageBox);
        key(Qt::Key_Return);
        settle();
        // Whatever asks next is answered Yes, as a user typing on would.
        kvrtest::onNextModal([&](QWidget* box) { answer(box, QMessageBox::Yes); }, QString(), isMessageBox);
        auto* editor = qobject_cast<QLineEdit*>(focused());
        EXPECT_NE(editor, nullptr) << (focused() ? focused()->objectName().toStdString() : "no focus");
        EXPECT_TRUE(editor && list->isAncestorOf(editor));
        type("Gamma Two");
        if (auto* now = qobject_cast<QLineEdit*>(focused())) typed = now->text();
        key(Qt::Key_Return);
        cancelModalWaits();
        EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma Two"}));
    }));
    setPrompt(&script());
    EXPECT_EQ(shown, QStringList{"This Report name already exists for this report type.\rPlease choose another Report name."});
    EXPECT_EQ(typed, "Gamma Two");
    EXPECT_EQ(memorised(), 2);
}

TEST_F(MemorisedWindowsTest, RunOpensTheWindowOfTheTypeInItsMode) {
    save("Top", 0, 7);
    save("Results", 2);
    save("Entries", 3);
    // Each run shows the report window of its type: its name and title (the mode), and the name
    // and Top N of the record it was given, the session's; then it is closed.
    QStringList opened;
    int topN = -1;
    const auto runNoted = [&](QWidget* list, int row, const QString& window) {
        onNextModal(
            [&](QWidget* report) {
                const CustomReportOptions& o = session().CustomReportOptions;
                opened << report->objectName() + QLatin1Char(' ') + report->windowTitle() + QLatin1Char(' ') + o.Name;
                topN = o.TopN;
                QTest::keyClick(report, Qt::Key_Escape);
            },
            window);
        run(list, row);
    };
    ASSERT_TRUE(inList([&](QWidget* w) {
        runNoted(w, 0, QStringLiteral("frmRptTopTimes"));
        runNoted(w, 1, QStringLiteral("frmRptMeet"));
        runNoted(w, 2, QStringLiteral("frmRptMeet"));
        EXPECT_EQ(opened, (QStringList{"frmRptTopTimes Top Times Report Top", "frmRptMeet Meet Results Results",
                                       "frmRptMeet Meet Entries... Entries"}));
        // After a run the record is reset for the next one; the last report's name stays.
        EXPECT_EQ(session().CustomReportOptions.Name, "Entries");
        EXPECT_EQ(session().CustomReportOptions.TopN, 1);
        EXPECT_EQ(topN, 1); // an entries report memorises no Top N: the reset value
        runNoted(w, 0, QStringLiteral("frmRptTopTimes"));
        EXPECT_EQ(topN, 7);
    }));
}

TEST_F(MemorisedWindowsTest, NameOfTheLastRunReportCarriesToTheNextReportWindowUntilCancel) {
    save("Top", 0, 7);
    // What a fresh Top Times window would memorise: the name its save window offers, and its Top N.
    const auto fresh = [this] {
        QString name;
        int topN = -1;
        EXPECT_TRUE(inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes, QStringLiteral("frmRptTopTimes"),
                             [&](QWidget* top) {
                                 topN = find<QSpinBox>(top, QStringLiteral("CSSpinTopN"))->value();
                                 onNextModal(
                                     [&](QWidget* save) {
                                         name = find<QComboBox>(save, QStringLiteral("cboReports"))->currentText();
                                         QTest::keyClick(save, Qt::Key_Escape);
                                     },
                                     QStringLiteral("frmRptSaveCustom"));
                                 click(find<QAbstractButton>(top, QStringLiteral("cmdSaveRpt")));
                             }));
        return std::pair{name, topN};
    };
    // Escape keeps the name.
    ASSERT_TRUE(inList([](QWidget* w) {
        onNextModal([](QWidget* top) { QTest::keyClick(top, Qt::Key_Escape); }, QStringLiteral("frmRptTopTimes"));
        run(w, 0);
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(fresh(), std::pair(QStringLiteral("Top"), 1)); // the other settings start cleared
    ASSERT_TRUE(inList([](QWidget* w) { click(find<QAbstractButton>(w, QStringLiteral("cmdCancel"))); }));
    EXPECT_EQ(fresh().first, "");
}

TEST_F(MemorisedWindowsTest, RemoveAsksAndClosesWhenNoneRemain) {
    save("One", 0);
    save("Two", 2);
    bool closed = false;
    ASSERT_TRUE(inList([&](QWidget* w) {
        click(find<QRadioButton>(w, "optType(2)"));
        script().answer(MsgResult::No);
        click(tool(w, 2));
        EXPECT_EQ(script().messages(), QStringList{"Remove Two?"});
        EXPECT_EQ(memorised(), 2);
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_EQ(script().messages().last(), "No reports remain.  Exiting...");
        EXPECT_EQ(memorised(), 1);
        closed = !w->isVisible() && static_cast<QDialog*>(w)->result() == QDialog::Rejected;
    }));
    EXPECT_TRUE(closed);
}

// The keyboard starts in the list, not on the tool bar's Delete: Return, Return right after opening runs
// the first report twice and removes nothing.
TEST_F(MemorisedWindowsTest, TheKeyboardStartsInTheListWhereReturnRunsTheReport) {
    save("One", 0);
    save("Two", 2);
    QStringList ran;
    ASSERT_TRUE(inList([&](QWidget* w) {
        EXPECT_EQ(focused(), grid(w));
        for (int i = 0; i < 2; ++i) {
            // Should a remove be asked, Return on the question answers it as its default does.
            script().answer(MsgResult::Yes);
            onNextModal([&](QWidget* report) {
                ran << report->objectName();
                QTest::keyClick(report, Qt::Key_Escape);
            });
            key(Qt::Key_Return);
            cancelModalWaits();
        }
        EXPECT_EQ(memorised(), 2);
        EXPECT_EQ(focused(), grid(w)) << (focused() ? focused()->objectName().toStdString() : "none");
    }));
    EXPECT_EQ(memorised(), 2);
    EXPECT_EQ(ran, (QStringList{"frmRptTopTimes", "frmRptTopTimes"}));
    for (const QString& m : script().messages()) EXPECT_FALSE(m.startsWith("Remove")) << m.toStdString();
}

TEST_F(MemorisedWindowsTest, ASinceDateOfThe1800sComesUpACenturyOnAndIsKeptSo) {
    CustomReportOptions o;
    o.chkSince = true;
    o.SinceDate = QDate(1899, 5, 1);
    ASSERT_EQ(basReport::SaveCustomReport(workspace().database(), "Old", 0, o), basReport::SaveOutcome::Saved);
    bool hasDate = false;
    QDate shown;
    ASSERT_TRUE(inList([&](QWidget* list) {
        onNextModal(
            [&](QWidget* top) {
                auto* since = find<DateBox>(top, "SSDateSince");
                hasDate = since->hasDate();
                shown = since->date();
                QTest::keyClick(top, Qt::Key_Escape);
            },
            QStringLiteral("frmRptTopTimes"));
        run(list, 0);
    }));
    EXPECT_TRUE(hasDate);
    EXPECT_EQ(shown, QDate(1999, 5, 1));
}

} // namespace
