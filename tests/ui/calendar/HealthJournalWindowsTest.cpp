#include "support/QtPrint.h"
#include "support/WindowTest.h"
#include "ui/calendar/CalendarWindowTest.h"

#include "core/calendar/Calendar.h"
#include "core/calendar/Health.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/frmCalendar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The health log, its reports, the journal and the calendar's words, opened from the main window.
class HealthJournalWindowsTest : public kvrtest::CalendarWindowTest {
protected:
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        chooseSwimmer(ann);
        script().clear();
    }
    qint32 event(const QDate& date, int type, const QString& start, const QString& end, const QString& comment) {
        return CalendarWindowTest::event(ann, date, type, start, end, comment);
    }
    void healthRecord(const QDate& date, const QString& start) {
        const qint32 id = event(date, calendar::Health, start, QStringLiteral("06:15"), QStringLiteral("Morning"));
        addRow(QStringLiteral("tblHealth"), {{"ID", id}, {"Athlete", ann}, {"DATE", date}, {"HR", 60}});
    }
    // Runs inLog in the health log opened from the Health menu.
    void inHealthLog(const std::function<void(QWidget*)>& inLog) {
        bool shown = false;
        onNextModal(
            [&](QWidget* log) {
                shown = true;
                settle();
                inLog(log);
                if (log->isVisible()) log->close();
            },
            QStringLiteral("frmHealth"));
        menu(QStringLiteral("mnuHealth"));
        cancelModalWaits();
        EXPECT_TRUE(shown);
    }

    qint32 ann = 0;
};

TEST_F(HealthJournalWindowsTest, TheDeleteQuestionGivesTheStartAsATimeOfDayWithoutAZone) {
    healthRecord(QDate(2024, 1, 10), QStringLiteral("05:00"));
    inHealthLog([](QWidget* log) {
        clickCell(find<QTableView>(log, QStringLiteral("TDBGHealth")), 0, 0);
        script().answer(MsgResult::No);
        click(find<QWidget>(log, QStringLiteral("SSCTool(2)")));
    });
    ASSERT_EQ(script().messages().size(), 1);
    const QString question = script().messages().first();
    const qsizetype at = question.indexOf(QStringLiteral("\rStart Time:"));
    ASSERT_GE(at, 0) << question.toStdString();
    const QString start = question.mid(at + 12);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0?5:00:00( ?[AaPp]\\.? ?[Mm]\\.?)? \\?$")).match(start).hasMatch())
        << start.toStdString();
}

TEST_F(HealthJournalWindowsTest, HealthReportsKeepTheirSizeAndShowNoBarWithoutRecords) {
    healthRecord(QDate(2024, 1, 10), QStringLiteral("05:00"));
    basReport::setReportRunner([](const basReport::ReportJob&) { return true; });
    QSize before, afterNone, afterRun;
    bool barAfterNone = true;
    QStringList messages;
    // A click on a check box's square.
    const auto tickBox = [](QCheckBox* box) {
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        settle();
    };
    inHealthLog([&](QWidget* log) {
        onNextModal(
            [&](QWidget* reports) {
                settle();
                before = reports->size();
                // Since a date after the only record: nothing to report.
                tickBox(find<QCheckBox>(reports, QStringLiteral("chkSince")));
                find<QDateEdit>(reports, QStringLiteral("SSDateSince"))->setDate(QDate(2030, 1, 1));
                click(find<QPushButton>(reports, QStringLiteral("cmdOk")));
                settle();
                afterNone = reports->size();
                barAfterNone = find<QProgressBar>(reports, QStringLiteral("SSPProgress"))->isVisible();
                messages = script().messages();
                tickBox(find<QCheckBox>(reports, QStringLiteral("chkSince")));
                click(find<QPushButton>(reports, QStringLiteral("cmdOk")));
                settle();
                afterRun = reports->size();
                click(find<QPushButton>(reports, QStringLiteral("cmdCancel")));
            },
            QStringLiteral("frmRptHealth"));
        click(find<QWidget>(log, QStringLiteral("SSCTool(5)")));
    });
    EXPECT_EQ(messages, QStringList{"No Health Records for current selection criteria."});
    EXPECT_FALSE(barAfterNone);
    EXPECT_EQ(afterNone, before);
    EXPECT_EQ(afterRun, before);
}

TEST_F(HealthJournalWindowsTest, TheJournalKeepsItsSizeAfterAnEntryWasAddedOrCancelled) {
    QSize before, after;
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            before = journal->size();
            for (int i = 0; i < 2; ++i) {
                click(find<QWidget>(journal, QStringLiteral("SSCTool(0)")));
                click(find<QPushButton>(journal, QStringLiteral("cmdSave(1)")));
            }
            settle();
            after = journal->size();
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    ASSERT_TRUE(shown);
    EXPECT_EQ(after, before);
}

// The journal's list: date, subject and comment, cells and headings all left-aligned.
TEST_F(HealthJournalWindowsTest, TheJournalListIsLeftAligned) {
    addRow(QStringLiteral("JOURNAL"), {{"JDate", QDate(2026, 3, 5)}, {"Subject", "Meet"}, {"Comment", "Fast"}});
    bool shown = false;
    onNextModal(
        [&](QWidget* journal) {
            shown = true;
            settle();
            const QAbstractItemModel* list = find<QTableView>(journal, QStringLiteral("TDBGJournal"))->model();
            ASSERT_EQ(list->rowCount(), 1);
            EXPECT_EQ(list->index(0, 0).data().toString(), QStringLiteral("Mar 05, 2026"));
            for (int column = 0; column < 3; ++column) {
                const auto heading = Qt::Alignment(list->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
                const auto cell = Qt::Alignment(list->index(0, column).data(Qt::TextAlignmentRole).toInt());
                EXPECT_EQ(heading & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << column;
                EXPECT_FALSE(cell & (Qt::AlignRight | Qt::AlignHCenter)) << column; // none given: left
            }
            journal->close();
        },
        QStringLiteral("frmJourn"));
    menu(QStringLiteral("mnuFile"), Menu::File::Journal);
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

// An event late in the day that ends before it starts is stored ending at 11:59 PM, and the message
// says so rather than an hour's difference.
TEST_F(HealthJournalWindowsTest, TheAdjustedEndIsTheOneTheMessageGives) {
    session().gClock12 = true;
    const QDate today = QDate::currentDate();
    const QDate day(today.year(), today.month(), today.day() == 12 ? 13 : 12);
    const qint32 late = event(day, calendar::Note, QStringLiteral("23:30"), QStringLiteral("23:00"), QStringLiteral("Late"));
    menu(QStringLiteral("mnuCalendar"));
    auto* cal = openWindow<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    script().clear();
    const QRect cell = find<MonthView>(cal, "SSMonth1")->dayRect(day);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(find<MonthView>(cal, "SSMonth1"), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
    EXPECT_EQ(calendar::eventById(workspace().database(), late)->end, QTime(23, 59));
    EXPECT_EQ(script().messages(),
              QStringList{"End Time is less or equal to Start Time.\r\nAdjusting the End Time to 11:59 PM."});
}

} // namespace
