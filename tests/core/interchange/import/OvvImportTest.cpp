/*
 * Reads semicolon-separated meet files and checks what becomes of them in the database.
 * ovvHeader() makes a header line that carries a matching check value, so a test can change one
 * field without breaking the integrity test. ReadOvvHeader turns that line into an OvvMeet,
 * ReadOvvEvents reads the events after it, and ImportOvvMeet stores both. ExistingMeetProblem is
 * asked before the import and again after it, when the same meet must be reported as already
 * there.
 */
#include "../../results/ResultsTestSupport.h"

#include "core/interchange/import/OvvImport.h"

using namespace kvr;
using namespace kvr::import;

namespace {

// A header line with its check area.
QString ovvHeader(const QString& name = QStringLiteral("SPRING OPEN"), const QString& start = QStringLiteral("03/03/2025"),
                  const QString& end = QStringLiteral("03/05/2025"), const QString& field10 = QStringLiteral("X"),
                  const QString& producer = QStringLiteral("Orvane Sports Software")) {
    // The check value is computed over the whole line including its last semicolon, so it has to
    // be added after all fields are in place.
    const QString line = name + ";" + start + ";" + end + ";02/28/2025;Y;CITY POOL;x;" + producer + ";x;" + field10 + ";";
    return line + OvvCheckValue(line, name);
}

class OvvImportTest : public resultstest::ResultsTest {
protected:
    QStringList column(const QString& sql) {
        QStringList out;
        db::RowSet r = userDb().openRowSet(sql);
        while (!r.eof()) {
            out << r.value(0).toString();
            r.moveNext();
        }
        return out;
    }
};

TEST_F(OvvImportTest, CheckValueDigitsAndTheThirdLetterOfTheName) {
    // "AB;" sums to 65 + 66 + 59 = 190; 190 / 7 + 121 = 148 -> "0148": units, thousands, hundreds, tens.
    EXPECT_EQ(OvvCheckValue(QStringLiteral("AB;"), QStringLiteral("ABC")), QStringLiteral("8014C"));
    // A name of only two letters has no third one, and a blank takes its place.
    EXPECT_EQ(OvvCheckValue(QStringLiteral("AB;"), QStringLiteral("AB")), QStringLiteral("8014 "));
}

TEST_F(OvvImportTest, HeaderFieldsAndRefusals) {
    OvvMeet meet;
    QString problem;
    ASSERT_TRUE(ReadOvvHeader(ovvHeader(), meet, problem));
    EXPECT_TRUE(meet.checkValueOk);
    EXPECT_EQ(meet.name, "SPRING OPEN");
    EXPECT_EQ(meet.start, QDate(2025, 3, 3));
    EXPECT_EQ(meet.end, QDate(2025, 3, 5));
    EXPECT_EQ(meet.ageUp, QDate(2025, 2, 28));
    EXPECT_EQ(meet.course, "Y");
    EXPECT_EQ(meet.location, "CITY POOL");

    // BxN in the tenth field adds an O to the course letter: Y becomes YO, while the X of the
    // default header leaves it as Y.
    ASSERT_TRUE(ReadOvvHeader(ovvHeader("M", "03/03/2025", "", "BxN"), meet, problem));
    EXPECT_EQ(meet.course, "YO");
    EXPECT_EQ(meet.end, meet.start); // an empty end date is the start date

    QString tampered = ovvHeader();
    tampered[1] = QLatin1Char('z'); // the sum grows by 42: v by 6
    // A wrong check value does not make the read fail. It only clears checkValueOk, so a caller
    // has to look at that flag as well as the return value. The change must be at least 7 to be
    // sure of altering the sum divided by 7.
    ASSERT_TRUE(ReadOvvHeader(tampered, meet, problem));
    EXPECT_FALSE(meet.checkValueOk);

    struct Case {
        QString line;
        QString problem;
    };
    const QList<Case> cases{
        {"", "Error: Invalid file format."},
        {"A;B;C", "Error: This file failed integrity test."},
        {ovvHeader("M", "03/03/2025", "", "X", "Someone"), "Error: This file was not produced by Orvane."},
        {ovvHeader("NO DATE", "soon"), "Error: There is no start date found for meet: NO DATE"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadOvvHeader(c.line, meet, problem)) << c.line.toStdString();
        EXPECT_EQ(problem, c.problem);
    }
}

TEST_F(OvvImportTest, EventsAndTheImport) {
    // Besides plain events the list has a relay, a diving event, a repeated 12A and a line that is
    // cut short. The empty line ends the events, so number 18 is not read.
    const QStringList lines{ovvHeader(),
                            "12A;x;F;I;11;12;100;1;x;x;x;rest;more",
                            "13;x;M;R;0;0;200;5;x;x;x;relay",
                            "14;x;M;X;0;0;50;2;x;x;x;",
                            "15;x;M;I;13;0;1;6;x;x;x;diving",
                            "12A;x;F;I;11;12;100;1;x;x;x;again",
                            "16;x;M;I;9;10",
                            "17;x;F;I;10;10;25;4;x;x;x;",
                            "",
                            "18;x;F;I;10;10;25;4;x;x;x;after the end"};
    const QList<OvvEvent> events = ReadOvvEvents(lines);
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].number, 12);
    EXPECT_EQ(events[0].letter, "A");
    // The two ages are joined as low times 100 plus high, so 11 and 12 give 1112. Ages 0 and 0
    // mean no limit and give 99.
    EXPECT_EQ(events[0].loHi, 1112);
    EXPECT_EQ(events[1].letter, "");
    EXPECT_EQ(events[1].kind, "I");
    EXPECT_EQ(events[1].loHi, 99);
    EXPECT_EQ(events[3].number, 17);

    OvvMeet meet;
    QString problem;
    ASSERT_TRUE(ReadOvvHeader(lines[0], meet, problem));
    EXPECT_EQ(ExistingMeetProblem(userDb(), meet), "");
    // Four events were read but three are stored. The rows below show 12A once, and 14 with its
    // kind X turned into I.
    EXPECT_EQ(ImportOvvMeet(userDb(), meet, events, QTime(), QTime()), 3);
    EXPECT_EQ(column("SELECT MName || '/' || Course || '/' || Location FROM MEET"),
              QStringList({"SPRING OPEN/Y/CITY POOL"}));
    EXPECT_EQ(column("SELECT MtEv || MtEvX || ':' || Lo_Hi || Sex || I_R || Stroke || '/' || Distance FROM MTEVENTE "
                     "ORDER BY MtEv"),
              QStringList({"12A:1112FI1/100", "14:99MI2/50", "17:1010FI4/25"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM tblEvents WHERE Type = 2"), QStringList({"3"}));
    // Only the start and the end of the message are compared, which leaves the written form of the
    // date between them open.
    EXPECT_TRUE(ExistingMeetProblem(userDb(), meet)
                    .startsWith("There is already an existing meet with start date of: "));
    EXPECT_TRUE(ExistingMeetProblem(userDb(), meet)
                    .endsWith("  named: SPRING OPEN\nYou will need to remove that meet before importing this file."));
}

} // namespace
