#include "support/WindowTest.h"
#include "ui/app/GraphModule.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmResults.h"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The graph window as the program opens it: this test program links no chart library and exports
// its symbols, as the program does; the window is the graph module's, opened from the results list.
class GraphModuleTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"), QStringLiteral("F"));
        chooseSwimmer(ann);
        // Two swims of one event: enough for a graph.
        const qint32 meet = addMeet(QStringLiteral("Spring Open"));
        for (int number : {1, 2}) {
            const qint32 event = addRow(QStringLiteral("MTEVENT"),
                                        {{"Meet", meet}, {"MtEv", number}, {"Distance", 100}, {"Stroke", 1},
                                         {"I_R", "I"}, {"Sex", "F"}, {"Lo_Hi", 1112}},
                                        QStringLiteral("MtEvent"));
            addRow(QStringLiteral("RESULT"),
                   {{"Athlete", ann}, {"Meet", meet}, {"MtEvent", event}, {"Score", 6000 + number * 100}, {"NT", 0},
                    {"Distance", 100}, {"Stroke", 1}, {"Course", "Y"}, {"I_R", "I"}, {"F_P", "F"}, {"Rank", 1}},
                   QStringLiteral("Result"));
        }
        script().clear();
    }
    void TearDown() override {
        showGraphsWith(nullptr);
        WindowTest::TearDown();
    }
    // Opens the results list and clicks its graph button on the first row.
    void clickGraphButton() {
        menu(QStringLiteral("mnuResults"));
        auto* list = qobject_cast<frmResults*>(activeChild());
        ASSERT_NE(list, nullptr);
        clickCell(find<QTableView>(list, QStringLiteral("TDBGResults")), 0, ResultsGridModel::Meet);
        click(tool<QToolButton>(list, 7));
    }
};

// The first graph loads the module, whose window opens modally on the chosen row's event.
TEST_F(GraphModuleTest, TheFirstGraphLoadsTheModuleAndOpensTheWindowOnTheChosenEvent) {
    ASSERT_FALSE(kvrtest::libraryLoaded("libQt6Charts"));
    GraphModule module(QStringLiteral(KVR_GRAPH_MODULE_DIR));
    showGraphsWith(&module);
    QString opened, footnote, view;
    onNextModal(
        [&](QWidget* dialog) {
            opened = dialog->objectName();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Footnote"))) footnote = label->text();
            for (QWidget* w : dialog->findChildren<QWidget*>())
                if (QByteArray(w->metaObject()->className()) == "QChartView") view = w->objectName();
            dialog->close();
        },
        QStringLiteral("frmGraph"));
    clickGraphButton();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(u'\n').toStdString();
    EXPECT_EQ(opened, QStringLiteral("frmGraph"));
    EXPECT_EQ(view, QStringLiteral("RVChart"));
    EXPECT_TRUE(footnote.contains(QStringLiteral("100"))) << footnote.toStdString();
    EXPECT_TRUE(kvrtest::libraryLoaded("libQt6Charts"));
}

// Without its module a graph says which file it could not load and opens nothing.
TEST_F(GraphModuleTest, AMissingModuleIsNamedAndNoWindowOpens) {
    QTemporaryDir empty;
    GraphModule module(empty.path());
    showGraphsWith(&module);
    bool opened = false;
    onNextModal([&](QWidget* dialog) {
        opened = true;
        dialog->close();
    });
    clickGraphButton();
    const QStringList messages = script().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The graph cannot be opened"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(empty.filePath(QStringLiteral("KVR-E-graph.so")))) << messages[0].toStdString();
    // A second try asks again rather than opening half a window.
    click(tool<QToolButton>(activeChild(), 7));
    EXPECT_EQ(script().messages().size(), 2);
    EXPECT_FALSE(opened);
    cancelModalWaits();
}

} // namespace
