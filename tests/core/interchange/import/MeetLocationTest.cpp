/*
 * Imports small PX2 files and checks which text ends up in the Location column of the MEET table.
 * Each test builds its lines with the helpers of the import test support, and place() writes the
 * address columns into a meet or host line. importLines() then takes the lines through reading,
 * header check, file check and import in that order, all on one ImportState. location() reads the
 * stored text back by meet name.
 */
#include "../../results/ResultsTestSupport.h"
#include "ImportTestSupport.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"

using namespace kvr;
using namespace kvr::import;
using namespace importtest;

namespace {

// An imported meet's place is stored as a meet shows it, not with the file's column padding.
class MeetLocationTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        john = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "John"}, {"Sex", "M"}},
                      QStringLiteral("Athlete"));
    }

    // The lines checked and imported as the import window does them.
    bool importLines(const QStringList& lines) {
        // Works on a copy because every line is passed through marked() before the lines are
        // joined into file data.
        QStringList marked = lines;
        for (QString& l : marked) l = importtest::marked(l);
        const LineRead read = readImportData(crlf(marked), FileKind::PX2);
        EXPECT_TRUE(read.ok()) << read.problem.toStdString();
        ImportState state;
        BeginImportFile(state, importtest::john(john), false, {}, QStringLiteral("meet.px2"));
        // A refused header or a failed check ends the run here, so false can also mean that
        // SDIFImport was never reached.
        if (!AcceptSdifHeader(state, read.lines, true, false)) return false;
        RecordingWindow window;
        if (!SDIFCheck(state, read.lines, false, window)) return false;
        return SDIFImport(state, read.lines, userDb(), session(), window, {}).ok;
    }

    QString location(const char* meet) {
        return userDb().scalar(QStringLiteral("SELECT Location FROM MEET WHERE MName = ?"), {QString::fromLatin1(meet)}).toString();
    }

    qint32 john = 0;
};

// City 86-105, state 106-107, postal code 108-117, country 118-120.
Line place(Line line, const char* city, const char* state, const char* zip, const char* country) {
    // The 35 blanks clear columns 86 to 120 first, so that nothing the line already held there
    // shows through a short or empty field.
    return line.put(86, QString(35, QLatin1Char(' '))).put(86, city).put(106, state).put(108, zip).put(118, country);
}

TEST_F(MeetLocationTest, TheMeetLineGivesCityStatePostalCodeAndCountry) {
    struct Case {
        const char* city;
        const char* state;
        const char* zip;
        const char* country;
        const char* stored;
        const char* meet;
        const char* day; // each meet on its own day: meets of one day would be asked about
    };
    // The comma appears only between a city and a state: without a state the result is "Riverton
    // 95000", and without a city it is "CA USA". Blank fields leave no doubled spaces.
    const Case cases[] = {
        {"Riverton", "CA", "95000", "USA", "Riverton, CA 95000 USA", "FALL CLASSIC", "01142024"},
        {"Riverton", "", "95000", "", "Riverton 95000", "WINTER OPEN", "02142024"},
        {"", "CA", "", "USA", "CA USA", "SPRING OPEN", "03142024"},
        {"Toronto", "ON", "M5V 2T6", "CAN", "Toronto, ON M5V 2T6 CAN", "SUMMER OPEN", "04142024"},
        {"", "", "", "", "", "CITY DUAL", "05142024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(importLines({a0(), place(b1(c.meet, c.day, c.day), c.city, c.state, c.zip, c.country), c1(), d0("SMITH, JOHN"), z0()}));
        EXPECT_EQ(location(c.meet), QString::fromLatin1(c.stored));
    }
}

TEST_F(MeetLocationTest, TheHostLineOfANewMeetToo) {
    // The address columns of the B1 line are blanked, so the expected text can only come from the
    // B2 line.
    ASSERT_TRUE(importLines({a0(), place(b1(), "", "", "", ""),
                             place(Line("B2").put(3, "1").put(12, "RIVERTON SWIM CLUB"), "Riverton", "CA", "95000", "USA"),
                             c1(), d0("SMITH, JOHN"), z0()}));
    EXPECT_EQ(location("SPRING INVITATIONAL"), QStringLiteral("Riverton, CA 95000 USA"));
}

} // namespace
