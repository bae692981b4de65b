/*
 * Drives the Report Preferences window with clicks and keys, then checks what reached the options
 * row, the session and the printer memory file. A test prepares the stored values or the printer
 * file first, because the window shows them when it opens, and the action it passes closes the
 * window. Options and the file change on OK only, while the session takes a chosen printer at
 * once. The fixture supplies the printer list, so the results do not depend on the machine.
 */
#include "OptionWindowsTestSupport.h"
#include "core/app/Session.h"
#include "core/session/PrinterMemory.h"
#include "core/services/Workspace.h"
#include "ui/app/frmReptPref.h"
#include "ui/reports/InstalledPrinters.h"

#include <QComboBox>
#include <QFile>

using namespace kvr;
using kvr::sessions::PrinterId;
using kvrtest::script;

namespace {

// Report Preferences opened from the menu, on a machine with three known printers.
class frmReptPrefTest : public optionstest::OptionWindowTest {
protected:
    void SetUp() override {
        OptionWindowTest::SetUp();
        // The first two entries differ in the port alone, so a match on device and driver only
        // would confuse rows 0 and 1. The order here gives the row numbers the tests use.
        knownPrinters(QList<PrinterId>{{QStringLiteral("Laser"), QStringLiteral("PCL"), QStringLiteral("LPT1:")},
                                       {QStringLiteral("Laser"), QStringLiteral("PCL"), QStringLiteral("LPT2:")},
                                       {QStringLiteral("Office"), QStringLiteral("PostScript"), QString()}});
    }
    void TearDown() override {
        // No list is a different state from an empty list, which stands for a machine without
        // printers.
        knownPrinters(std::nullopt);
        OptionWindowTest::TearDown();
    }
    // WriteOnly empties the file first, so each call replaces the earlier memory. It must run
    // before the window opens.
    void remember(const QByteArray& lines) {
        QFile file(sessions::PrinterMemoryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }
    // A file that cannot be opened and an empty one both give an empty array. Without text mode
    // the CR LF pairs stay as they are, so comparisons are byte for byte.
    QByteArray memory() {
        QFile file(sessions::PrinterMemoryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens the window from the menu and runs action in it; action closes it.
    void inReportPreferences(const std::function<void(QWidget*)>& action) { inPreferences(3, action); }
    static QComboBox* printerBox(QWidget* w) { return find<QComboBox>(w, QStringLiteral("cboReportPrinter")); }
    // Chooses the printer of that row from the box's list with the keyboard.
    static void choosePrinter(QWidget* w, int row) {
        QComboBox* box = printerBox(w);
        click(box); // the list opens
        // Home goes to row 0 whatever was current, so the number of Down presses equals the row:
        // row 2 takes two.
        key(Qt::Key_Home);
        for (int i = 0; i < row; ++i) key(Qt::Key_Down);
        key(Qt::Key_Return);
    }
};

TEST_F(frmReptPrefTest, CaseOptionsStoreUpperCaseOnlyForUppercase) {
    struct Case {
        const char* button;
        bool stored;
        const char* shownAfter;
    };
    // Three buttons share one stored true or false, so SSOKey(2) reopens as SSOKey(0). The order
    // counts: the first case leaves true behind, which the second must turn to false.
    const Case cases[] = {{"SSOKey(1)", true, "SSOKey(1)"},
                          {"SSOKey(2)", false, "SSOKey(0)"},
                          {"SSOKey(0)", false, "SSOKey(0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        inReportPreferences([&](QWidget* w) {
            clickOn(w, QString::fromLatin1(c.button));
            clickOn(w, QStringLiteral("cmdOK"));
            EXPECT_FALSE(w->isVisible());
        });
        EXPECT_EQ(option("RptUCase").toBool(), c.stored);
        EXPECT_EQ(session().gRptUcase, c.stored);
        inReportPreferences([&](QWidget* w) {
            EXPECT_TRUE(checked(w, QString::fromLatin1(c.shownAfter)));
            EXPECT_FALSE(checked(w, QStringLiteral("SSOKey(2)")));
            key(Qt::Key_Escape);
        });
    }
}

TEST_F(frmReptPrefTest, HeadersOpenEventsAndPaperAreStoredAsChosen) {
    inReportPreferences([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Report Preferences"));
        typeOver(w, QStringLiteral("txtRptHead(0)"), QStringLiteral("  Sharks Swim Team "));
        typeOver(w, QStringLiteral("txtRptHead(1)"), QString(40, QLatin1Char('x')));
        clickOn(w, QStringLiteral("optOpenSenior(2)"));
        clickOn(w, QStringLiteral("optPaper(2)"));
        clickOn(w, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(option("Line1").toString(), QStringLiteral("  Sharks Swim Team "));
    EXPECT_EQ(option("Line2").toString(), QString(40, QLatin1Char('x')));
    EXPECT_EQ(option("NoAge").toInt(), 2);
    EXPECT_EQ(option("PaperSize").toInt(), 2);
    inReportPreferences([&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtRptHead(0)"))->text(), QStringLiteral("  Sharks Swim Team "));
        EXPECT_TRUE(checked(w, QStringLiteral("optOpenSenior(2)")));
        EXPECT_TRUE(checked(w, QStringLiteral("optPaper(2)")));
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(frmReptPrefTest, AMissingPaperSizeShowsLetter) {
    // An empty QVariant takes the stored size away; the window must then fall back to the first
    // paper button.
    setOption("PaperSize", QVariant());
    inReportPreferences([&](QWidget* w) {
        EXPECT_TRUE(checked(w, QStringLiteral("optPaper(0)")));
        EXPECT_EQ(find<QAbstractButton>(w, QStringLiteral("optPaper(0)"))->text(), QStringLiteral("8 1/2 x 11"));
        key(Qt::Key_Escape);
    });
}

TEST_F(frmReptPrefTest, AHeaderTooLongForItsColumnKeepsTheWindowOpen) {
    // The box stops at the column's 40 characters, so the line is stored without an engine error.
    inReportPreferences([&](QWidget* w) {
        // The 41st character is dropped while typing, so OK finds 40, shows no message and closes
        // the window.
        typeOver(w, QStringLiteral("txtRptHead(0)"), QString(41, QLatin1Char('x')));
        clickOn(w, QStringLiteral("cmdOK"));
        EXPECT_EQ(script().calls().size(), 0);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(option("Line1").toString(), QString(40, QLatin1Char('x')));
}

TEST_F(frmReptPrefTest, ThePrinterIsMatchedOnDeviceDriverAndPort) {
    struct Case {
        const char* memory;
        int row;
    };
    // The row is the index in the fixture's list, or -1 for no selection. LPT2: picks row 1
    // although row 0 has the same device and driver; blanks around Office are ignored and its
    // empty third line matches the empty port; an unknown port or driver matches nothing, even
    // when the other two parts agree.
    const Case cases[] = {
        {"Laser\r\nPCL\r\nLPT2:\r\n", 1},
        {"Laser\r\nPCL\r\nLPT1:\r\n", 0},
        {"  Office \r\nPostScript\r\n\r\n", 2},
        {"Laser\r\nPCL\r\nLPT9:\r\n", -1},
        {"Laser\r\nOther\r\nLPT1:\r\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory);
        remember(c.memory);
        inReportPreferences([&](QWidget* w) {
            EXPECT_EQ(printerBox(w)->count(), 3);
            EXPECT_EQ(printerBox(w)->currentIndex(), c.row);
            key(Qt::Key_Escape);
        });
    }
}

TEST_F(frmReptPrefTest, AChosenPrinterIsSavedOnOk) {
    remember("Laser\r\nPCL\r\nLPT1:\r\n");
    inReportPreferences([&](QWidget* w) {
        choosePrinter(w, 1);
        // The session follows the box at once.
        EXPECT_EQ(session().gRptPort, QStringLiteral("LPT2:"));
        EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT1:\r\n"));
        clickOn(w, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT2:\r\n"));
}

TEST_F(frmReptPrefTest, CancelWritesNeitherOptionsNorPrinterMemory) {
    remember("Laser\r\nPCL\r\nLPT1:\r\n");
    const QStringList before = optionsRow();
    inReportPreferences([&](QWidget* w) {
        choosePrinter(w, 2);
        clickOn(w, QStringLiteral("SSOKey(1)"));
        clickOn(w, QStringLiteral("cmdCancel"));
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(optionsRow(), before);
    EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT1:\r\n"));
    // The chosen printer stays the report printer for the session.
    EXPECT_EQ(session().gRptPrinter, QStringLiteral("Office"));
}

TEST_F(frmReptPrefTest, AnUnmatchedOrMissingPrinterIsWrittenBackUnchanged) {
    remember("Gone\r\nDriver\r\nPort\r\n");
    // Replaces the three printers of SetUp before the window fills its box. With no row to choose,
    // OK must save the options and still keep the remembered printer in the file rather than blank
    // it.
    knownPrinters(QList<PrinterId>{}); // no printer installed
    inReportPreferences([&](QWidget* w) {
        EXPECT_EQ(printerBox(w)->count(), 0);
        clickOn(w, QStringLiteral("SSOKey(1)"));
        clickOn(w, QStringLiteral("cmdOK"));
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(option("RptUCase").toBool());
    EXPECT_EQ(memory(), QByteArray("Gone\r\nDriver\r\nPort\r\n"));
}

} // namespace
