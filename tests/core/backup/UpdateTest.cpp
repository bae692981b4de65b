#include "BackupTestSupport.h"
#include "MakersArchive.h"

#include "core/app/AppPaths.h"
#include "core/backup/SafeFiles.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "platform/archive/ZipReader.h"
#include "support/OverlappingArchive.h"
#include "support/SigningKeys.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvr;
using namespace backuptest;

namespace {

QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

QByteArray sumOf(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

class UpdateTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        // The tests' own maker: its public key is the one the install checks.
        key = kvrtest::newSigningKey();
        ASSERT_TRUE(key.isValid());
        targets = {programFolder(), path(QStringLiteral("bin")), QStringLiteral("KVR-E"), key.publicKey};
        installOld();
    }
    void installOld() {
        QDir(targets.programDir).removeRecursively();
        writeFile(program(), "old program");
        QFile::setPermissions(program(), QFile::permissions(program()) | QFile::ExeOwner);
        for (const QString& module : update::kProgramModules) writeFile(targets.programDir + QStringLiteral("/") + module, "old " + module.toLatin1());
        writeFile(report(), "old report");
        writeFile(programFolder() + QStringLiteral("/Reports/KVRReports.MDB"), "reports db");
        QFile::remove(programFolder() + QStringLiteral("/US2024.std"));
        QFile::remove(programFolder() + QStringLiteral("/zdane.bmt"));
        QFile::remove(JournalPath());
    }
    QString program() const { return targets.programDir + QStringLiteral("/KVR-E"); }
    // The program's two modules as they are: "old" or "new" for each, or their contents.
    QStringList modules() const {
        QStringList found;
        for (const QString& module : update::kProgramModules) {
            const QByteArray bytes = readFile(targets.programDir + QStringLiteral("/") + module);
            found << (bytes == "old " + module.toLatin1() ? QStringLiteral("old")
                      : bytes == "new " + module.toLatin1() ? QStringLiteral("new")
                                                              : QString::fromLatin1(bytes));
        }
        return found;
    }
    QString report() const { return programFolder() + QStringLiteral("/Reports/KVRMeet.RPT"); }
    QString JournalPath() const { return update::JournalPath(targets); }

    // A good update archive of version with a new program, a template and a standards file.
    QString goodArchive(const QString& version = QStringLiteral("2.2Aa")) { return makersArchive(home(), key, version); }

    // An archive crafted member by member with a manifest as given, signed by the tests' maker.
    QString craftedArchive(const QList<RawEntry>& members, const update::Manifest& manifest,
                           const QString& recordVersion = QStringLiteral("2.2Aa"), const QByteArray& signature = "sign") {
        QList<RawEntry> entries = members;
        const QByteArray record =
            (update::UpdateVersionRecord(recordVersion, QDate(2026, 12, 1)) + update::UpdateDescription() + QStringLiteral("\r\n")).toLatin1();
        entries.append({"zdane.bmt", record});
        const QByteArray manifestBytes = update::WriteManifest(manifest);
        entries.append({update::kManifestFile.toLatin1(), manifestBytes});
        if (!signature.isEmpty())
            entries.append({update::kSignatureFile.toLatin1(),
                            signature == "sign" ? update::SignManifest(manifestBytes, key) : signature});
        const QString zip = path(QStringLiteral("dl/crafted.zip"));
        craftArchive(zip, entries, "KVRE crafted");
        return zip;
    }
    update::Manifest manifestFor(const QList<RawEntry>& members, const QString& version = QStringLiteral("2.2Aa"),
                                 QString recordVersion = QString()) {
        if (recordVersion.isEmpty()) recordVersion = version;
        update::Manifest m;
        m.version = version;
        for (const RawEntry& e : members) m.files.append({QString::fromLatin1(e.name), sumOf(e.data)});
        const QByteArray record = (update::UpdateVersionRecord(recordVersion, QDate(2026, 12, 1)) + update::UpdateDescription() +
                                   QStringLiteral("\r\n"))
                                      .toLatin1();
        m.files.append({QStringLiteral("zdane.bmt"), sumOf(record)});
        return m;
    }

    void expectOldProgram() {
        EXPECT_EQ(readFile(program()), "old program");
        EXPECT_EQ(modules(), QStringList({"old", "old"}));
        EXPECT_EQ(readFile(report()), "old report");
        EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("/Reports/KVRReports.MDB")));
        EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/US2024.std")));
        EXPECT_FALSE(QFile::exists(JournalPath()));
        for (const QString& f : filesUnder(programFolder()) + filesUnder(targets.programDir))
            EXPECT_FALSE(f.endsWith(QStringLiteral(".kvr-new")) || f.endsWith(QStringLiteral(".kvr-old"))) << f.toStdString();
    }

    // What preparing an install of zip said, and whether it weighed the free space, as the
    // extraction does before it writes anything.
    struct Prepared {
        bool ok = false;
        bool weighed = false;
    };
    Prepared prepareWatched(const QString& zip) {
        Prepared prepared;
        archive::ExtractLimits watched;
        watched.freeBytes = [&prepared](const QString&) {
            prepared.weighed = true;
            return qint64(-1);
        };
        prepared.ok = update::PrepareUpdate(zip, targets, {}, watched);
        return prepared;
    }

    // What Create Update is given: the folder it writes to (made) and the maker's key file it signs
    // with (written).
    struct CreateSetUp {
        QString dest;
        QString keyFile;
    };
    CreateSetUp readyToCreate() {
        const CreateSetUp setUp{path(QStringLiteral("out")), path(QStringLiteral("keys/maker.pem"))};
        QDir().mkpath(setUp.dest);
        writeFile(setUp.keyFile, kvrtest::signingKeyFile(key));
        return setUp;
    }

    update::SigningKey key;
    update::UpdateTargets targets;
};

TEST_F(UpdateTest, TheVersionRecordHasItsFixedPositionsAndCheckNumber) {
    const QString record = update::UpdateVersionRecord(QStringLiteral("2.1Da"), QDate(2003, 3, 5));
    ASSERT_EQ(record.size(), 25);
    EXPECT_EQ(record.left(4), QStringLiteral("KVRE"));
    EXPECT_EQ(record.mid(4, 6), QStringLiteral(" 2.1Da"));
    EXPECT_EQ(record.mid(10, 8), QStringLiteral("20030305"));
    EXPECT_EQ(record.mid(18), update::CheckNumber(record.left(18)));
    EXPECT_EQ(update::ReadVersionRecord((record + update::UpdateDescription()).toLatin1()), QStringLiteral("2.1Da"));
    bool checkFailed = false;
    QString wrong = record;
    wrong[17] = QLatin1Char('6');
    EXPECT_EQ(update::ReadVersionRecord(wrong.toLatin1(), &checkFailed), QString());
    EXPECT_TRUE(checkFailed);
    EXPECT_EQ(update::ReadVersionRecord(record.left(24).toLatin1(), &checkFailed), QString());
    EXPECT_FALSE(checkFailed);
}

TEST_F(UpdateTest, VersionsCompareAsWholeVersions) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {{"2.1Da", "2.1Da", 0}, {"2.0Xa", "2.1Da", -1}, {"2.9Zz", "2.1Da", 1}, {"2.10", "2.9", 1},
                          {"1.9", "2.1Da", -1},  {"2.1Db", "2.1DA", 1},  {"2.1D", "2.1Da", -1}, {"02.1", "2.1", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(update::CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " " << c.b;
    EXPECT_EQ(update::MajorVersion(QStringLiteral("2.1Da")), 2);
    EXPECT_EQ(update::MajorVersion(QStringLiteral("x")), 0);
}

// Only the major version is compared: an update of the same major version installs whether it is
// newer or older; a lower major version is refused, naming both versions.
TEST_F(UpdateTest, TheVersionCheckRefusesALowerMajorVersionAndAsksForTheSameOne) {
    struct Case {
        QString version;
        QList<MsgResult> answers;
        bool accepted;
        QStringList messages;
    };
    const QList<Case> cases = {
        {QStringLiteral("2.2Aa"), {}, true, {}},
        {QStringLiteral("1.9Zz"), {}, false,
         {QStringLiteral("You are trying to install an update which is a major version lower than your current one.\r"
                         "Permission is denied to install 1.9Zz over 2.1Da.")}},
        {QStringLiteral("2.0Xa"), {}, true, {}},
        {QStringLiteral("2.0Bb"), {}, true, {}},
        {QStringLiteral("2.1Ca"), {}, true, {}},
        {QStringLiteral("2.1Da"), {MsgResult::No}, false,
         {QStringLiteral("This update is the version you have now (2.1Da).\rDo you want to install it again?")}},
        {QStringLiteral("2.1Da"), {MsgResult::Yes}, true,
         {QStringLiteral("This update is the version you have now (2.1Da).\rDo you want to install it again?")}},
    };
    for (const Case& c : cases) {
        const QString zip = goodArchive(c.version);
        kvrtest::script().clear();
        for (MsgResult a : c.answers) kvrtest::script().answer(a);
        QString version;
        EXPECT_EQ(update::GetNewVersion(zip, targets, version), c.accepted) << c.version.toStdString();
        EXPECT_EQ(kvrtest::script().messages(), c.messages) << c.version.toStdString();
        if (c.accepted) {
            EXPECT_EQ(version, c.version);
        }
    }
}

TEST_F(UpdateTest, AWrongCheckNumberOrNoVersionFileIsReported) {
    const QString zip = path(QStringLiteral("dl/bad.zip"));
    QString record = update::UpdateVersionRecord(QStringLiteral("2.2Aa"), QDate(2026, 1, 1));
    record[20] = record[20] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    const QList<RawEntry> members = {{"zdane.bmt", record.toLatin1()}, {"KVR-E.ex_", "p"}};
    update::Manifest manifest;
    manifest.version = QStringLiteral("2.2Aa");
    for (const RawEntry& e : members) manifest.files.append({QString::fromLatin1(e.name), sumOf(e.data)});
    const QByteArray manifestBytes = update::WriteManifest(manifest);
    craftArchive(zip,
                 members + QList<RawEntry>{{"KVR-EUP.sha256", manifestBytes},
                                           {"KVR-EUP.sig", update::SignManifest(manifestBytes, key)}},
                 "KVRE x");
    QString version;
    EXPECT_FALSE(update::GetNewVersion(zip, targets, version));
    EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Problem with version number in the update file."),
                                                        QStringLiteral("Error extracting version information.")}));
    kvrtest::script().clear();
    manifest.files.removeFirst();
    const QByteArray withoutVersion = update::WriteManifest(manifest);
    craftArchive(zip,
                 {{"KVR-E.ex_", "p"}, {"KVR-EUP.sha256", withoutVersion}, {"KVR-EUP.sig", update::SignManifest(withoutVersion, key)}},
                 "KVRE x");
    EXPECT_FALSE(update::GetNewVersion(zip, targets, version));
    EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Error extracting version information.")}));
}

TEST_F(UpdateTest, TheArchiveMustCarryTheTagAndTheProgram) {
    const QString zip = path(QStringLiteral("dl/other.zip"));
    craftArchive(zip, {{"KVR-E.ex_", "p"}}, "Other");
    EXPECT_FALSE(update::CheckUpdateArchive(zip).has_value());
    craftArchive(zip, {{"readme.txt", "p"}}, "KVRE update");
    EXPECT_FALSE(update::CheckUpdateArchive(zip).has_value());
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("This is not a KVR-E backup."), QStringLiteral("Not a valid KVR-E update.")}));
    const auto comment = update::CheckUpdateArchive(goodArchive());
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(*comment, update::UpdateDescription().left(150));
}

TEST_F(UpdateTest, AGoodUpdateInstallsAndKeepsThePreviousFilesUntilTheNextStart) {
    const QString zip = goodArchive();
    ASSERT_TRUE(update::PrepareUpdate(zip, targets));
    // Before the swap the installed program is untouched.
    EXPECT_EQ(readFile(program()), "old program");
    ASSERT_TRUE(update::ApplyPreparedUpdate(targets));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(readFile(program()), "new program");
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
    EXPECT_EQ(modules(), QStringList({"new", "new"}));
    EXPECT_EQ(readFile(report()), "new report");
    EXPECT_EQ(readFile(programFolder() + QStringLiteral("/US2024.std")), "standard");
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/Reports/KVRReports.MDB")));
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/KVR-E.ex_")));
    EXPECT_EQ(readFile(program() + QStringLiteral(".kvr-old")), "old program");
    // The old templates are saved.
    archive::ZipReader saved(programFolder() + QStringLiteral("/Reports/OldRpts.zip"));
    ASSERT_TRUE(saved.extract(path(QStringLiteral("oldrpts"))).ok());
    EXPECT_EQ(readFile(path(QStringLiteral("oldrpts/KVRMeet.RPT"))), "old report");
    EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());

    EXPECT_EQ(update::CompleteUpdateAtStart(targets), update::PendingUpdate::Completed);
    EXPECT_FALSE(QFile::exists(program() + QStringLiteral(".kvr-old")));
    EXPECT_FALSE(QFile::exists(JournalPath()));
    EXPECT_EQ(update::CompleteUpdateAtStart(targets), update::PendingUpdate::None);
}

// An update older than the program but of its major version installs like any other.
TEST_F(UpdateTest, AnOlderUpdateOfTheSameMajorVersionInstalls) {
    QString version;
    const QString zip = goodArchive(QStringLiteral("2.0Bb"));
    ASSERT_TRUE(update::GetNewVersion(zip, targets, version));
    EXPECT_EQ(version, QStringLiteral("2.0Bb"));
    ASSERT_TRUE(update::PrepareUpdate(zip, targets));
    ASSERT_TRUE(update::ApplyPreparedUpdate(targets));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(readFile(program()), "new program");
}

TEST_F(UpdateTest, ArchivesThatFailTheirCheckChangeNothing) {
    const QList<RawEntry> members = {{"KVR-E.ex_", "new program"}, {"KVRMeet.RPT", "new report"}};
    struct Case {
        const char* label;
        QList<RawEntry> archived;
        update::Manifest manifest;
        QString recordVersion;
        QString inMessage;
    };
    update::Manifest badSum = manifestFor(members);
    badSum.files[1].sha256 = sumOf("something else");
    update::Manifest missing = manifestFor(members);
    update::Manifest extra = manifestFor(members);
    update::Manifest older = manifestFor(members, QStringLiteral("1.9Aa"));
    update::Manifest noProgram = manifestFor({{"KVRMeet.RPT", "new report"}});
    const QList<Case> cases = {
        {"bad sum", members, badSum, QStringLiteral("2.2Aa"), QStringLiteral("KVRMeet.RPT has a wrong sum")},
        {"missing member", {members[0]}, missing, QStringLiteral("2.2Aa"), QStringLiteral("KVRMeet.RPT is missing")},
        {"member not listed", members + QList<RawEntry>{{"evil.so", "x"}}, extra, QStringLiteral("2.2Aa"),
         QStringLiteral("evil.so is not in the manifest")},
        {"lower major version", members, older, QStringLiteral("1.9Aa"),
         QStringLiteral("version 1.9Aa is a major version lower than 2.1Da")},
        {"record differs", members, manifestFor(members, QStringLiteral("2.2Aa"), QStringLiteral("2.3Aa")), QStringLiteral("2.3Aa"), QStringLiteral("does not match")},
        {"no program", {{"KVRMeet.RPT", "new report"}}, noProgram, QStringLiteral("2.2Aa"), QStringLiteral("KVR-E.ex_ is missing")},
        {"other program", members + QList<RawEntry>{{"ls.ex_", "x"}}, manifestFor(members + QList<RawEntry>{{"ls.ex_", "x"}}),
         QStringLiteral("2.2Aa"), QStringLiteral("ls.ex_ is not a file an update may carry")},
        {"system database", members + QList<RawEntry>{{"KVR-Esys.mdb", "x"}},
         manifestFor(members + QList<RawEntry>{{"KVR-Esys.mdb", "x"}}), QStringLiteral("2.2Aa"),
         QStringLiteral("KVR-Esys.mdb is not a file an update may carry")},
    };
    for (const Case& c : cases) {
        kvrtest::script().clear();
        const QString zip = craftedArchive(c.archived, c.manifest, c.recordVersion);
        EXPECT_FALSE(update::PrepareUpdate(zip, targets)) << c.label;
        ASSERT_EQ(kvrtest::script().messages().size(), 1) << c.label;
        const QString message = kvrtest::script().messages().first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("The update could not be installed: the step \"Checking the update's files\" failed")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.inMessage)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("Previous version will be retained."))) << c.label;
        EXPECT_FALSE(update::ApplyPreparedUpdate(targets)) << c.label;
        expectOldProgram();
    }
}

// A member the signed manifest does not name is refused before anything is extracted: a hostile
// name never reaches the extraction.
TEST_F(UpdateTest, HostileMemberNamesAreRefusedBeforeAnythingIsWritten) {
    const QList<RawEntry> members = {{"KVR-E.ex_", "new program"}, {"../../bin/KVR-E", "evil"}};
    const QString zip = craftedArchive(members, manifestFor({members[0]}));
    const Prepared prepared = prepareWatched(zip);
    EXPECT_FALSE(prepared.ok);
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("The update could not be installed: the step \"Checking the update's files\" "
                                          "failed (../../bin/KVR-E is not in the manifest).\rPrevious version will be "
                                          "retained.")}));
    EXPECT_FALSE(prepared.weighed);
    expectOldProgram();
    kvrtest::script().clear();
    EXPECT_FALSE(update::ParseManifest("KVRE-UPDATE-MANIFEST 1\nversion 2.2\n" + sumOf("x") + "  ../KVR-E\n").has_value());
    EXPECT_FALSE(update::ParseManifest("KVRE-UPDATE-MANIFEST 1\nversion 2.2\n" + sumOf("x") + "  a\n" + sumOf("y") + "  A\n").has_value());
    EXPECT_TRUE(update::ParseManifest("KVRE-UPDATE-MANIFEST 1\nversion 2.2\n" + sumOf("x") + "  a\n").has_value());
}

// The install is killed (SIGKILL) at each of its file-system steps in turn; the next start must
// find a whole program, old or new, and leave no half-done install behind.
TEST_F(UpdateTest, AKillAtAnyStepLeavesAProgramThatStarts) {
    const QString zip = goodArchive();
    QList<int> steps;
    ASSERT_TRUE(update::PrepareUpdate(zip, targets, [&](int s) { steps << s; }));
    ASSERT_TRUE(update::ApplyPreparedUpdate(targets, [&](int s) { steps << s; }));
    ASSERT_GE(steps.size(), 8);
    steps << 999; // killed after the last step, before the program ended

    for (int killAt : steps) {
        update::CompleteUpdateAtStart(targets);
        update::CompleteUpdateAtStart(targets);
        installOld();
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto hook = [killAt](int s) {
                if (s == killAt) ::raise(SIGKILL);
            };
            if (update::PrepareUpdate(zip, targets, hook) && update::ApplyPreparedUpdate(targets, hook) && killAt == 999)
                ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "step " << killAt;

        // The next start (twice: a finished swap removes the previous files at the start after).
        update::CompleteUpdateAtStart(targets);
        update::CompleteUpdateAtStart(targets);
        const QByteArray prog = readFile(program());
        ASSERT_TRUE(prog == "old program" || prog == "new program") << "step " << killAt << ": " << prog.constData();
        EXPECT_TRUE(QFileInfo(program()).isExecutable()) << "step " << killAt;
        const bool isNew = prog == "new program";
        // The modules go with the program: all new or all old.
        EXPECT_EQ(modules(), isNew ? QStringList({"new", "new"}) : QStringList({"old", "old"})) << "step " << killAt;
        EXPECT_EQ(readFile(report()), isNew ? QByteArray("new report") : QByteArray("old report")) << "step " << killAt;
        EXPECT_EQ(QFile::exists(programFolder() + QStringLiteral("/US2024.std")), isNew) << "step " << killAt;
        EXPECT_FALSE(QFile::exists(JournalPath())) << "step " << killAt;
        for (const QString& f : filesUnder(programFolder()) + filesUnder(targets.programDir))
            EXPECT_FALSE(f.endsWith(QStringLiteral(".kvr-new")) || f.endsWith(QStringLiteral(".kvr-old")))
                << "step " << killAt << ": " << f.toStdString();
        // Killed once the swap has begun, the update is finished; before, the old program stays.
        EXPECT_EQ(isNew, killAt > 101) << "step " << killAt;
    }
}

// The progress of the writing reaches 100 % before the closing message shows.
TEST_F(UpdateTest, CreateUpdateReportsItsProgressUpToTheEnd) {
    const auto [dest, keyFile] = readyToCreate();
    int major = -1;
    int messagesAtTheEnd = -1;
    ASSERT_TRUE(update::CreateUpdate(dest, targets, QDate(2026, 12, 1), keyFile,
                                     [&](archive::ProgressLevel level, const QString&, int percent, int&) {
                                         if (level != archive::ProgressLevel::Major) return;
                                         major = percent;
                                         if (percent >= 100) messagesAtTheEnd = int(kvrtest::script().messages().size());
                                     }));
    EXPECT_EQ(major, 100);
    EXPECT_EQ(messagesAtTheEnd, 0);
    EXPECT_EQ(kvrtest::script().messages().size(), 1);
}

// A Create Update killed while it writes leaves its part archive in the folder chosen; the next start
// removes it there, and in the program folder, the update's own folder.
TEST_F(UpdateTest, APartArchiveOfAKilledCreateUpdateGoesAtTheNextStart) {
    const auto [dest, keyFile] = readyToCreate();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        update::CreateUpdate(dest, targets, QDate(2026, 12, 1), keyFile,
                             [](archive::ProgressLevel, const QString&, int, int&) { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = QDir(dest).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith(QStringLiteral("KVR-EUP.zip."))) << left.first().toStdString();
    writeFile(programFolder() + QStringLiteral("/KVR-EUP.zip.Ab12Cd"), "half");
    writeFile(dest + QStringLiteral("/KVR-EUP.zip"), "a whole update, kept");

    backup::RemoveLeftoversAtStart({});
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("KVR-EUP.zip")});
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/KVR-EUP.zip.Ab12Cd")));
}

TEST_F(UpdateTest, CreateUpdateGathersTheProgramTemplatesAndStandards) {
    writeFile(programFolder() + QStringLiteral("/US2024.std"), "standard");
    writeFile(targets.programDir + QStringLiteral("/KVR-EOLD"), "never");
    const auto [dest, keyFile] = readyToCreate();
    ASSERT_TRUE(update::CreateUpdate(dest, targets, QDate(2026, 12, 1), keyFile));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("Update file named KVR-EUP.zip has been successfully\rcreated and copied to ") + dest +
                           QLatin1Char('/')}));
    archive::ZipReader reader(dest + QStringLiteral("/KVR-EUP.zip"));
    ASSERT_TRUE(reader.open().ok());
    EXPECT_EQ(reader.comment(), QStringLiteral("KVRE") + update::UpdateDescription());
    QStringList names;
    for (const auto& e : reader.entries()) names << e.name;
    names.sort();
    EXPECT_EQ(names, QStringList({"KVR-E-graph.so", "KVR-E-web.so", "KVR-E.ex_", "KVR-EUP.sha256", "KVR-EUP.sig",
                                  "KVRMeet.RPT", "US2024.std", "zdane.bmt"}));
    // What it made installs, and puts the program and both its modules back together.
    writeFile(program(), "other program");
    for (const QString& module : update::kProgramModules) writeFile(targets.programDir + QStringLiteral("/") + module, "other");
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    QString version;
    EXPECT_TRUE(update::GetNewVersion(dest + QStringLiteral("/KVR-EUP.zip"), targets, version));
    EXPECT_EQ(version, update::kProgramVersion);
    EXPECT_TRUE(update::PrepareUpdate(dest + QStringLiteral("/KVR-EUP.zip"), targets));
    EXPECT_TRUE(update::ApplyPreparedUpdate(targets));
    EXPECT_EQ(readFile(program()), "old program");
    EXPECT_EQ(modules(), QStringList({"old", "old"}));
}

// Without both of the program's modules beside the program, Create Update says so and writes nothing:
// an update without them would leave the old modules beside a new program.
TEST_F(UpdateTest, CreateUpdateWithoutAModuleWritesNothing) {
    const auto [dest, keyFile] = readyToCreate();
    const QString graph = targets.programDir + QStringLiteral("/KVR-E-graph.so");
    QFile::remove(graph);
    EXPECT_FALSE(update::CreateUpdate(dest, targets, QDate(2026, 12, 1), keyFile));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("The program module ") + graph + QStringLiteral(" is missing, so no update was created.")}));
    EXPECT_TRUE(filesUnder(dest).isEmpty());
}

// The standards file the program ships lies in the program folder, so Create Update carries it
// and an install puts it back there.
TEST_F(UpdateTest, CreateUpdateCarriesTheShippedStandardsFile) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString shipped = programFolder() + QStringLiteral("/USAMOT28.STD");
    const QByteArray bytes = readFile(shipped);
    ASSERT_EQ(bytes.size(), 219 * 260);
    const auto [dest, keyFile] = readyToCreate();
    ASSERT_TRUE(update::CreateUpdate(dest, targets, QDate(2026, 12, 1), keyFile));
    archive::ZipReader reader(dest + QStringLiteral("/KVR-EUP.zip"));
    ASSERT_TRUE(reader.open().ok());
    QStringList names;
    for (const auto& e : reader.entries()) names << e.name;
    EXPECT_TRUE(names.contains(QStringLiteral("USAMOT28.STD"))) << names.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(reader.extract(path(QStringLiteral("x")), {QStringLiteral("USAMOT28.STD")}).ok());
    EXPECT_TRUE(readFile(path(QStringLiteral("x/USAMOT28.STD"))) == bytes);
    EXPECT_EQ(update::TargetFor(targets, QStringLiteral("USAMOT28.STD")), shipped);
}

// Only the maker's signature of the manifest makes an update installable: an archive without it,
// changed after signing or signed by someone else is refused with its reason before anything is
// extracted, however good its sums are.
TEST_F(UpdateTest, UnsignedChangedOrForeignUpdatesAreRefusedBeforeAnythingIsExtracted) {
    const QList<RawEntry> members = {{"KVR-E.ex_", "new program"}};
    const update::Manifest manifest = manifestFor(members);
    update::Manifest changed = manifestFor({{"KVR-E.ex_", "evil program"}});
    const QByteArray signedGood = update::SignManifest(update::WriteManifest(manifest), key);
    const QByteArray foreign = update::SignManifest(update::WriteManifest(manifest), kvrtest::newSigningKey());
    const QString notTheMakers = QStringLiteral("its signature is not the maker's: the archive was changed after it "
                                                "was signed, or someone else made it");
    struct Case {
        const char* label;
        QList<RawEntry> archived;
        update::Manifest manifest;
        QByteArray signature;
        QString reason;
    };
    const QList<Case> cases = {
        {"unsigned", members, manifest, QByteArray(), QStringLiteral("it carries no signature of its maker")},
        {"changed after signing", {{"KVR-E.ex_", "evil program"}}, changed, signedGood, notTheMakers},
        {"signed by another key", members, manifest, foreign, notTheMakers},
        {"malformed signature", members, manifest, "ed25519 12ab\n", QStringLiteral("its signature is malformed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString zip = craftedArchive(c.archived, c.manifest, QStringLiteral("2.2Aa"), c.signature);
        kvrtest::script().clear();
        QString version;
        EXPECT_FALSE(update::GetNewVersion(zip, targets, version));
        EXPECT_EQ(kvrtest::script().messages(),
                  QStringList({QStringLiteral("This update cannot be installed: ") + c.reason + QLatin1Char('.')}));
        kvrtest::script().clear();
        EXPECT_FALSE(update::PrepareUpdate(zip, targets));
        EXPECT_EQ(kvrtest::script().messages(),
                  QStringList({QStringLiteral("The update could not be installed: the step \"Checking the update's "
                                              "files\" failed (") +
                               c.reason + QStringLiteral(").\rPrevious version will be retained.")}));
        EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/KVR-ETemp/update")));
        expectOldProgram();
    }
    // The program's own key is not the tests' key: a good archive of theirs is refused with it.
    update::UpdateTargets builtIn = targets;
    builtIn.makerKey.clear();
    kvrtest::script().clear();
    EXPECT_FALSE(update::PrepareUpdate(goodArchive(), builtIn));
    EXPECT_TRUE(kvrtest::script().messages().value(0).contains(notTheMakers));
}

// Members added to a genuine signed update (its signature still checks out) are never extracted:
// 65,535 members in all over one packed stream, with an end record that states 0xffff and no Zip64
// record, or 400 members of 1,000,000 packed zero bytes, are refused before anything is written.
TEST_F(UpdateTest, MembersAddedToASignedUpdateAreNeverExtracted) {
    struct Case {
        const char* label;
        std::function<bool(const QString& extra, int genuine)> write;
        QString inMessage;
    };
    const QList<Case> cases = {
        {"65,535 members over one stream",
         [](const QString& extra, int genuine) { return kvrtest::writeOverlappingArchive(extra, 65535 - genuine, 400, 5); },
         QStringLiteral("its files share their packed data")},
        {"400 members of packed zeros", [](const QString& extra, int) { return kvrtest::writePackedZerosArchive(extra, 400); },
         QStringLiteral("(B000.PX2 is not in the manifest)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString zip = goodArchive();
        const int genuine = archive::ZipReader(zip).count();
        ASSERT_GT(genuine, 0);
        const QString extra = path(QStringLiteral("dl/extra.zip"));
        ASSERT_TRUE(c.write(extra, genuine));
        appendArchive(zip, extra);
        QString version;
        kvrtest::script().clear();
        const Prepared prepared = prepareWatched(zip);
        EXPECT_FALSE(prepared.ok);
        const QString message = kvrtest::script().messages().value(0);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The update could not be installed: the step \"Checking the update's "
                                                      "files\" failed")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.inMessage)) << message.toStdString();
        EXPECT_FALSE(prepared.weighed);
        EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
        expectOldProgram();
    }
}

// An archive that cannot be read is refused with the reader's reason in brackets, ending the
// sentence once: "(… data (A00.PX2, A01.PX2))." and never ".)."
TEST_F(UpdateTest, AnUnreadableArchiveIsRefusedWithItsReasonInOneSentence) {
    const QString zip = path(QStringLiteral("KVR-EUP.zip"));
    ASSERT_TRUE(kvrtest::writeOverlappingArchive(zip, 3));
    QString version;
    kvrtest::script().clear();
    EXPECT_FALSE(update::GetNewVersion(zip, targets, version));
    const QString message = kvrtest::script().messages().value(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("This update cannot be installed: the archive cannot be read (")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("its files share their packed data (A00.PX2, A01.PX2)).")))
        << message.toStdString();
}

TEST_F(UpdateTest, AnUpdateThatDoesNotFitTheDiskIsRefusedBeforeAnythingIsWritten) {
    archive::ExtractLimits smallDisk;
    smallDisk.freeBytes = [](const QString&) { return qint64(1000); };
    EXPECT_FALSE(update::PrepareUpdate(goodArchive(), targets, {}, smallDisk));
    const QString message = kvrtest::script().messages().value(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("There was an error installing the upgrade.  Error: ") +
                                   archive::errorText(archive::code::NoRoom)))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\rPrevious version will be retained.")));
    expectOldProgram();
    EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
}

// Create Update signs with the key file the maker names; without a usable one of the maker's key it
// says so and writes nothing.
TEST_F(UpdateTest, CreateUpdateWithoutTheMakersKeyWritesNothing) {
    const QString dest = path(QStringLiteral("out"));
    QDir().mkpath(dest);
    writeFile(path(QStringLiteral("keys/other.pem")), kvrtest::signingKeyFile(kvrtest::newSigningKey()));
    writeFile(path(QStringLiteral("keys/junk.pem")), "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    const QString head = QStringLiteral("The update cannot be signed, so no update was created.\r");
    struct Case {
        QString keyFile;
        QString reason;
    };
    // Without a key file a family passes on the installed update instead (UpdatePassOnTest).
    const QList<Case> cases = {
        {path(QStringLiteral("keys/none.pem")), QStringLiteral("The maker's key file ") + path(QStringLiteral("keys/none.pem")) +
                                                    QStringLiteral(" cannot be read: No such file or directory.")},
        {path(QStringLiteral("keys/junk.pem")), QStringLiteral("The maker's key file ") + path(QStringLiteral("keys/junk.pem")) +
                                                    QStringLiteral(" holds no Ed25519 private key.")},
        {path(QStringLiteral("keys/other.pem")), QStringLiteral("The key in ") + path(QStringLiteral("keys/other.pem")) +
                                                     QStringLiteral(" is not the maker's key that KVR-E checks updates with.")},
    };
    for (const Case& c : cases) {
        kvrtest::script().clear();
        EXPECT_FALSE(update::CreateUpdate(dest, targets, QDate(2026, 12, 1), c.keyFile));
        EXPECT_EQ(kvrtest::script().messages(), QStringList({head + c.reason}));
        EXPECT_TRUE(filesUnder(dest).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/KVR-ETemp/build")));
    }
    // The variable names the key file when none is given.
    const QByteArray saved = qgetenv(update::kMakerKeyVariable);
    qputenv(update::kMakerKeyVariable, QFile::encodeName(path(QStringLiteral("keys/other.pem"))));
    EXPECT_EQ(update::MakerKeyPath(), path(QStringLiteral("keys/other.pem")));
    qputenv(update::kMakerKeyVariable, saved);
}

// A key file made by the key tool's openssl call is read, and a key file in that form is read back
// to the same key.
TEST_F(UpdateTest, MakersKeyFilesAreRead) {
    update::SigningKey back;
    writeFile(path(QStringLiteral("keys/k.pem")), kvrtest::signingKeyFile(key));
    ASSERT_TRUE(update::ReadSigningKey(path(QStringLiteral("keys/k.pem")), back, nullptr));
    EXPECT_EQ(back.publicKey, key.publicKey);
    EXPECT_EQ(back.secretKey, key.secretKey);
    EXPECT_EQ(update::MakerPublicKey().size(), 32);

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) GTEST_SKIP() << "openssl is not installed";
    const QString made = path(QStringLiteral("keys/openssl.pem"));
    ASSERT_EQ(QProcess::execute(openssl, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                                          QStringLiteral("-out"), made}),
              0);
    QProcess pub;
    pub.start(openssl, {QStringLiteral("pkey"), QStringLiteral("-in"), made, QStringLiteral("-pubout"),
                        QStringLiteral("-outform"), QStringLiteral("DER")});
    ASSERT_TRUE(pub.waitForFinished());
    ASSERT_TRUE(update::ReadSigningKey(made, back, nullptr));
    EXPECT_EQ(back.publicKey, pub.readAllStandardOutput().right(32));
    const QByteArray signature = update::SignManifest("manifest", back);
    EXPECT_TRUE(update::VerifyManifestSignature("manifest", signature, back.publicKey, nullptr));
    EXPECT_FALSE(update::VerifyManifestSignature("manifest!", signature, back.publicKey, nullptr));
}

} // namespace
