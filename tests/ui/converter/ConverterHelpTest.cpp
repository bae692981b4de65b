/*
 * Checks which help text the converter shows for an installation found by search, a restored
 * backup and a family without swimmers, and how the main program and the converter start each
 * other. The family list comes from a fake source, so the database files on disk are mere
 * placeholders. Answers and dialog handlers are queued before the menu command that needs them,
 * because they are used while that command runs.
 */
#include "core/converter/FamilyList.h"
#include "support/ConverterWindowTest.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/frmMDI.h"
#include "ui/converter/frmConvertRestore.h"
#include "ui/converter/frmConvt.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/archive/ZipWriter.h"

using namespace kvr;
using namespace kvr::converter;
using kvrtest::script;

namespace {

// Makes the folders on the way as well. One byte is enough where a file just has to exist. A
// failed open reports the path and ends this helper, not the calling test.
void write(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Gives the same names for whatever path it is asked and reports success, so the files need not be
// real databases.
struct FakeFamily : FamilySource {
    QStringList names;
    bool readNames(const QString&, QStringList* out, QString*) override {
        *out = names;
        return true;
    }
};

const QString kFoundHelp = QStringLiteral(
    "A copy of KVR has been found on the current drive.  Simply click the 'Start Conversion' button.\n\n"
    "You can also convert your KVR Database using a backup.  Just click on 'File' then 'Convert KVR Backup'.");
const QString kRestoredHelp = QStringLiteral("Your KVR backup has been restored.  Simply click the 'Start Conversion' button.");

// The converter's help text follows what was found, whichever way it was found.
class ConverterHelpTest : public kvrtest::ConverterWindowTest {
protected:
    void SetUp() override {
        kvrtest::ConverterWindowTest::SetUp();
        // Ownership passes to the converter's reader with the move, so the plain pointer is taken
        // first. Through it a test can still change the names before the converter starts. It is
        // valid until TearDown replaces the source.
        auto fake = std::make_unique<FakeFamily>();
        fake->names = {QStringLiteral("FAMILY"), QStringLiteral("First")};
        m_family = fake.get();
        readFamilyWith(std::move(fake));
    }
    void TearDown() override {
        // The base class is torn down first, so the fake source is still in place while the base
        // does its part.
        kvrtest::ConverterWindowTest::TearDown();
        readFamilyWith(nullptr);
    }
    static QString help(frmConvt& window) { return find<QLabel>(&window, QStringLiteral("lblHelp"))->text(); }
    // isHidden() reports whether the label itself was hidden, so the answer doesn't depend on its
    // window being on screen.
    static bool helpShown(frmConvt& window) { return !find<QLabel>(&window, QStringLiteral("lblHelp"))->isHidden(); }
    FakeFamily* m_family = nullptr;
};

TEST_F(ConverterHelpTest, ASearchThatFindsTheFamilySaysItWasFound) {
    const QString drive = path(QStringLiteral("drive"));
    // The names are in lower case here and in upper case in the other tests, so the search has to
    // match them regardless of case.
    write(drive + QStringLiteral("/apps/old/kvr.exe"));
    write(drive + QStringLiteral("/apps/old/drellan.mdb"));
    startOnDrive(drive);
    frmConvt& window = startConverter();
    // The text is checked before the search too, which proves that the search changed it.
    EXPECT_TRUE(help(window).startsWith(QStringLiteral("A copy of KVR was not found")));
    converterMenu("mnuSearch");
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));
    EXPECT_EQ(help(window), kFoundHelp);
    EXPECT_TRUE(helpShown(window));
}

TEST_F(ConverterHelpTest, ARestoredBackupTellsWhatToDoNext) {
    const QString source = path(QStringLiteral("old"));
    write(source + QStringLiteral("/DRELLAN.MDB"));
    write(source + QStringLiteral("/KVR1.MDB"));
    const QString zipPath = path(QStringLiteral("media/KVRBACK.ZIP"));
    // The zip writer gets a path whose folder already exists.
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    archive::ZipWriter writer(zipPath);
    writer.setComment(QString(99, QLatin1Char(' ')) + QStringLiteral("Our swims"));
    writer.addItem(source + QStringLiteral("/*.MDB"));
    ASSERT_TRUE(writer.write().ok());

    frmConvt& window = startConverter();
    // The command first asks for the archive and then opens the restore window, so both the answer
    // and the click are arranged beforehand.
    script().answerText(zipPath);
    kvrtest::expectModal([](QWidget* restore) { click(find<QPushButton>(restore, QStringLiteral("cmdDoBackup(0)"))); });
    converterMenu("mnuConvertBackup");
    EXPECT_EQ(help(window), kRestoredHelp);
    EXPECT_TRUE(helpShown(window));
    EXPECT_TRUE(jobOfAConversion().fromRestoredBackup);
}

TEST_F(ConverterHelpTest, AFamilyWithoutSwimmersOffersNoConversion) {
    // The first name is the family's own and the swimmers follow it, so a list of one means there
    // is nobody to convert. The files below are complete, which leaves the missing swimmers as the
    // one reason for no offer.
    m_family->names = {QStringLiteral("FAMILY")};
    const QString folder = home() + QStringLiteral("/Program Files/kvr/");
    for (const char* f : {"KVR.EXE", "DRELLAN.MDB", "KVR1.MDB"}) write(folder + QString::fromLatin1(f));
    frmConvt& window = startConverter();
    EXPECT_EQ(statusPanel(2), QStringLiteral("No KVR athletes to convert were found."));
    EXPECT_FALSE(helpShown(window));
}

// File > Convert of the main program, as the program running from its build folder sees it: the
// converter lies beside it and is started (by the test's starter, which starts nothing), and the
// converter finds the main program beside itself in turn.
class FileConvertTest : public kvrtest::ConverterWindowTest {};

TEST_F(FileConvertTest, FileConvertStartsTheConverterBesideTheProgram) {
    // A path fixed when the tests are built. It stands in for the folder the main program runs
    // from.
    const QString folder = QStringLiteral(KVR_PROGRAM_DIR);
    struct Starter : LinkOpener {
        QString folder;
        QStringList started;
        bool open(const QUrl&) override { return true; }
        // The program's own folder: where KVR-E runs from.
        QString programPath(const QString& name) const override { return folder + QLatin1Char('/') + name; }
        bool startProgram(const QString& program) override {
            started << program;
            return true;
        }
    } starter;
    starter.folder = folder;
    openNewDatabase();
    openLinksWith(&starter);
    menu(QStringLiteral("mnuFile"), Menu::File::Convert);
    settle();
    // The starter is a local object, so it is unhooked before it goes out of scope.
    openLinksWith(nullptr);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(starter.started, QStringList{folder + QStringLiteral("/KVR-ECONVERT")});

    // The converter's way back: Yes on closing starts KVR-E beside the running program, which is
    // there in that folder.
    QStringList programs;
    // Records the program asked for and claims success, so nothing is really started. The path is
    // checked against the folder of the running test program.
    startProgramWith([&](const QString& program) {
        programs << program;
        return true;
    });
    startConverter();
    script().clear();
    script().answer(MsgResult::Yes);
    converterMenu("mnuExit");
    EXPECT_EQ(programs, QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/KVR-E")});
    // The name alone would not prove the way back works: a file that can be executed has to lie in
    // the build folder.
    const QFileInfo mainProgram(folder + QStringLiteral("/KVR-E"));
    EXPECT_TRUE(mainProgram.isFile() && mainProgram.isExecutable()) << mainProgram.filePath().toStdString();
}

} // namespace
