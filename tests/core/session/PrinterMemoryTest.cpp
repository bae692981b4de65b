/*
 * Checks what is kept between runs about the report printer, and which folders the program may
 * use. GetPrinterInfo prefers the memory file over the default printer passed to it, and writes
 * that file when it is missing. The folder tests cover stored import and export folders, work
 * folders that are created or emptied, and a target folder that has to be usable before files go
 * there. That last check asks through the current Prompt, which one test replaces for a single
 * call.
 */
#include "core/app/AppPaths.h"
#include "core/session/PrinterMemory.h"
#include "core/app/Session.h"
#include "core/session/WorkFolders.h"
#include "SessionTestSupport.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using kvrtest::script;

namespace {

class PrinterMemoryTest : public sessiontest::SessionTest {
protected:
    // The file is closed on return, so the bytes are on disk before GetPrinterInfo reads them.
    void writeMemory(const QByteArray& bytes) {
        QFile f(sessions::PrinterMemoryFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file reads as empty here, so a comparison with expected bytes also fails when
    // nothing was written.
    QByteArray readMemory() {
        QFile f(sessions::PrinterMemoryFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PrinterMemoryTest, WithoutTheFileTheDefaultPrinterIsTakenAndRemembered) {
    sessions::GetPrinterInfo(session(), {QStringLiteral("Laser"), QStringLiteral("pdrv"), QStringLiteral("lp0")});
    const Session& s = session();
    EXPECT_EQ(s.gRptPrinter, QStringLiteral("Laser"));
    EXPECT_EQ(s.gRptDriver, QStringLiteral("pdrv"));
    EXPECT_EQ(s.gRptPort, QStringLiteral("lp0"));
    // One line each for printer, driver and port, in the order of the argument, each ended by a
    // carriage return and line feed.
    EXPECT_EQ(readMemory(), QByteArray("Laser\r\npdrv\r\nlp0\r\n"));
    EXPECT_EQ(sessions::PrinterMemoryFile(), QDir(programFolder()).filePath(QStringLiteral("KVR-Eprint.mem")));
}

TEST_F(PrinterMemoryTest, TheFileIsReadLineByLine) {
    Session& s = session();
    // Blanks around a line are dropped but the one inside "Office Jet" stays, and the fourth line
    // is ignored.
    writeMemory("  Office Jet  \r\n drv \r\nusb1\r\nextra\r\n");
    sessions::GetPrinterInfo(session(), {});
    EXPECT_EQ(s.gRptPrinter, QStringLiteral("Office Jet"));
    EXPECT_EQ(s.gRptDriver, QStringLiteral("drv"));
    EXPECT_EQ(s.gRptPort, QStringLiteral("usb1"));

    // One line sets the printer only.
    writeMemory("Laser\r\n");
    // The default is not used, because the file exists. Driver and port have no line of their own,
    // so they keep "drv" and "usb1" from the load before.
    sessions::GetPrinterInfo(session(), {QStringLiteral("Default"), QString(), QString()});
    EXPECT_EQ(s.gRptPrinter, QStringLiteral("Laser"));
    EXPECT_EQ(s.gRptDriver, QStringLiteral("drv"));
    EXPECT_EQ(s.gRptPort, QStringLiteral("usb1"));
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(PrinterMemoryTest, FolderOptions) {
    openNew(QStringLiteral("Family.mdb"));
    const QString imports = path(QStringLiteral("imports"));
    QDir().mkpath(imports);
    // Only the import folder is created; the export folder is stored but does not exist. Numbers 0
    // and 1 below ask for these two.
    addRow(QStringLiteral("OPTIONS"), {{"ImportDir", imports}, {"ExportDir", path(QStringLiteral("gone"))}});
    EXPECT_EQ(sessions::GetDirectories(session(), 0), imports);
    EXPECT_EQ(sessions::GetDirectories(session(), 1), QString()); // no longer exists
    EXPECT_EQ(sessions::GetDirectories(session(), 2), QString()); // not set
    EXPECT_EQ(sessions::GetDirectories(session(), 4), QString());
}

TEST_F(PrinterMemoryTest, WorkFoldersAreCreatedAndEmptied) {
    const QString folder = sessions::WorkFolder(sessions::kTempFolder, false);
    EXPECT_EQ(folder, QDir(programFolder()).filePath(QStringLiteral("KVR-ETemp")));
    QFile f(QDir(folder).filePath(QStringLiteral("scratch.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // With false an existing folder is returned with its content, so the scratch file survives;
    // with true below it is emptied.
    EXPECT_EQ(sessions::WorkFolder(sessions::kTempFolder, false), folder);
    EXPECT_TRUE(f.exists());
    EXPECT_EQ(sessions::WorkFolder(sessions::kTempFolder, true), folder);
    EXPECT_FALSE(f.exists());
}

// A user who puts the disk in (makes the folder) and answers Yes.
class InsertingPrompt final : public Prompt {
public:
    explicit InsertingPrompt(QString folder) : m_folder(std::move(folder)) {}
    int boxes = 0;
    MsgResult msgBox(const QString&, int, const QString&) override {
        // The count lets the test tell one question from a repeated one.
        ++boxes;
        // The folder is made before the answer is returned, so it is there when the caller looks
        // again after Yes.
        QDir().mkpath(m_folder);
        return MsgResult::Yes;
    }
    // This and the dialogs below return nothing, as if the user had cancelled.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const FileDialogSpec&) override { return {}; }
    QString saveFile(const FileDialogSpec&) override { return {}; }
    QString chooseFolder(const FileDialogSpec&) override { return {}; }

private:
    QString m_folder;
};

TEST_F(PrinterMemoryTest, AFolderMustBeWritableBeforeFilesGoThere) {
    EXPECT_TRUE(sessions::CheckDiskInDrive(home()));
    EXPECT_EQ(script().messages(), QStringList());

    // The path is only named here and not created, which is what brings up the question.
    const QString stick = path(QStringLiteral("stick"));
    script().answer(MsgResult::No);
    EXPECT_FALSE(sessions::CheckDiskInDrive(stick));
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("There is not a disk in drive ") + stick +
                          QStringLiteral("\rIf you wish to continue you must put a disk in ") + stick +
                          QStringLiteral(". and then press 'Y'.\rDo you wish to continue?")});
    EXPECT_EQ(script().last().style, 4);

    InsertingPrompt user(stick);
    setPrompt(&user);
    // The result is kept and checked later, so that the scripted prompt is back in place before
    // any expectation is made and before the local prompt goes out of scope.
    const bool ok = sessions::CheckDiskInDrive(stick);
    setPrompt(&script());
    EXPECT_TRUE(ok);
    // One question was enough: after Yes the folder was looked for again and found.
    EXPECT_EQ(user.boxes, 1);
}

} // namespace
