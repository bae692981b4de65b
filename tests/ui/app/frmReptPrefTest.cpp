#include "OptionWindowsTestSupport.h"
#include "core/session/PrinterMemory.h"
#include "core/services/Workspace.h"
#include "ui/app/frmReptPref.h"

#include <QComboBox>
#include <QFile>

using namespace kvr;
using kvr::basUtil::PrinterId;
using kvrtest::script;

namespace {

class frmReptPrefTest : public optionstest::OptionWindowTest {
protected:
    Workspace ws{session()};
    void SetUp() override {
        OptionWindowTest::SetUp();
        m_printers = {{QStringLiteral("Laser"), QStringLiteral("PCL"), QStringLiteral("LPT1:")},
                      {QStringLiteral("Laser"), QStringLiteral("PCL"), QStringLiteral("LPT2:")},
                      {QStringLiteral("Office"), QStringLiteral("PostScript"), QString()}};
    }
    void remember(const QByteArray& lines) {
        QFile file(basUtil::PrinterMemoryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }
    QByteArray memory() {
        QFile file(basUtil::PrinterMemoryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<frmReptPref> open() {
        auto w = std::make_unique<frmReptPref>(ws);
        w->setPrinters(m_printers);
        w->show();
        return w;
    }
    QComboBox* printerBox(QWidget& w) { return child<QComboBox>(w, QStringLiteral("cboReportPrinter")); }

    QList<PrinterId> m_printers;
};

TEST_F(frmReptPrefTest, CaseOptionsStoreUpperCaseOnlyForUppercase) {
    struct Case {
        const char* button;
        bool stored;
        const char* shownAfter;
    };
    const Case cases[] = {{"SSOKey(1)", true, "SSOKey(1)"},
                          {"SSOKey(2)", false, "SSOKey(0)"},
                          {"SSOKey(0)", false, "SSOKey(0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        {
            auto w = open();
            click(*w, QString::fromLatin1(c.button));
            click(*w, QStringLiteral("cmdOK"));
            EXPECT_FALSE(w->isVisible());
        }
        EXPECT_EQ(option("RptUCase").toBool(), c.stored);
        EXPECT_EQ(session().gRptUcase, c.stored);
        auto again = open();
        EXPECT_TRUE(checked(*again, QString::fromLatin1(c.shownAfter)));
        EXPECT_FALSE(checked(*again, QStringLiteral("SSOKey(2)")));
    }
}

TEST_F(frmReptPrefTest, HeadersOpenEventsAndPaperAreStoredAsChosen) {
    {
        auto w = open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Report Preferences"));
        type(*w, QStringLiteral("txtRptHead(0)"), QStringLiteral("  Sharks Swim Team "));
        type(*w, QStringLiteral("txtRptHead(1)"), QString(40, QLatin1Char('x')));
        click(*w, QStringLiteral("optOpenSenior(2)"));
        click(*w, QStringLiteral("optPaper(2)"));
        click(*w, QStringLiteral("cmdOK"));
    }
    EXPECT_EQ(option("Line1").toString(), QStringLiteral("  Sharks Swim Team "));
    EXPECT_EQ(option("Line2").toString(), QString(40, QLatin1Char('x')));
    EXPECT_EQ(option("NoAge").toInt(), 2);
    EXPECT_EQ(option("PaperSize").toInt(), 2);
    auto again = open();
    EXPECT_EQ(child<QLineEdit>(*again, QStringLiteral("txtRptHead(0)"))->text(), QStringLiteral("  Sharks Swim Team "));
    EXPECT_TRUE(checked(*again, QStringLiteral("optOpenSenior(2)")));
    EXPECT_TRUE(checked(*again, QStringLiteral("optPaper(2)")));
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(frmReptPrefTest, AMissingPaperSizeShowsLetter) {
    setOption("PaperSize", QVariant());
    auto w = open();
    EXPECT_TRUE(checked(*w, QStringLiteral("optPaper(0)")));
    EXPECT_EQ(child<QAbstractButton>(*w, QStringLiteral("optPaper(0)"))->text(), QStringLiteral("8 1/2 x 11"));
}

TEST_F(frmReptPrefTest, AHeaderTooLongForItsColumnKeepsTheWindowOpen) {
    // The box stops at the column's 40 characters, so the line is stored without an engine error.
    auto w = open();
    type(*w, QStringLiteral("txtRptHead(0)"), QString(41, QLatin1Char('x')));
    click(*w, QStringLiteral("cmdOK"));
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(option("Line1").toString(), QString(40, QLatin1Char('x')));
}

TEST_F(frmReptPrefTest, ThePrinterIsMatchedOnDeviceDriverAndPort) {
    struct Case {
        const char* memory;
        int row;
    };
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
        auto w = open();
        EXPECT_EQ(printerBox(*w)->count(), 3);
        EXPECT_EQ(printerBox(*w)->currentIndex(), c.row);
    }
}

TEST_F(frmReptPrefTest, AChosenPrinterIsSavedOnOk) {
    remember("Laser\r\nPCL\r\nLPT1:\r\n");
    auto w = open();
    printerBox(*w)->setCurrentIndex(1);
    // The session follows the box at once.
    EXPECT_EQ(session().gRptPort, QStringLiteral("LPT2:"));
    EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT1:\r\n"));
    click(*w, QStringLiteral("cmdOK"));
    EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT2:\r\n"));
}

TEST_F(frmReptPrefTest, CancelWritesNeitherOptionsNorPrinterMemory) {
    remember("Laser\r\nPCL\r\nLPT1:\r\n");
    const QStringList before = optionsRow();
    auto w = open();
    printerBox(*w)->setCurrentIndex(2);
    click(*w, QStringLiteral("SSOKey(1)"));
    click(*w, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(optionsRow(), before);
    EXPECT_EQ(memory(), QByteArray("Laser\r\nPCL\r\nLPT1:\r\n"));
    // The chosen printer stays the report printer for the session.
    EXPECT_EQ(session().gRptPrinter, QStringLiteral("Office"));
}

TEST_F(frmReptPrefTest, AnUnmatchedOrMissingPrinterIsWrittenBackUnchanged) {
    remember("Gone\r\nDriver\r\nPort\r\n");
    m_printers.clear(); // no printer installed
    auto w = open();
    EXPECT_EQ(printerBox(*w)->count(), 0);
    click(*w, QStringLiteral("SSOKey(1)"));
    click(*w, QStringLiteral("cmdOK"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(option("RptUCase").toBool());
    EXPECT_EQ(memory(), QByteArray("Gone\r\nDriver\r\nPort\r\n"));
}

} // namespace
