#include "BackupTestSupport.h"
#include "MakersArchive.h"

#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "platform/archive/ZipReader.h"
#include "support/SigningKeys.h"

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// Create Update of a family: the update installed here passed on as its maker signed it, and
// installed from there into another installation. The tests' own maker signs; its key is trusted
// only through the targets the tests give, never by the program as built for users.
class UpdatePassOnTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        key = kvrtest::newSigningKey();
        ASSERT_TRUE(key.isValid());
        first = installation(QStringLiteral("first"));
        second = installation(QStringLiteral("second"));
    }
    // An installation of the old program with a report template.
    update::UpdateTargets installation(const QString& name) {
        const update::UpdateTargets t{path(name), path(name + QStringLiteral("/bin")), QStringLiteral("KVR-E"), key.publicKey};
        writeFile(t.programDir + QStringLiteral("/KVR-E"), "old program");
        QFile::setPermissions(t.programDir + QStringLiteral("/KVR-E"),
                              QFile::permissions(t.programDir + QStringLiteral("/KVR-E")) | QFile::ExeOwner);
        writeFile(t.programFolder + QStringLiteral("/Reports/KVRMeet.RPT"), "old report");
        return t;
    }
    // The maker's download: a new program, a template and a standards file.
    QString makersArchive() { return backuptest::makersArchive(home(), key); }
    static bool install(const QString& zip, const update::UpdateTargets& t) {
        QString version;
        return update::GetNewVersion(zip, t, version) && update::PrepareUpdate(zip, t) && update::ApplyPreparedUpdate(t);
    }
    static QByteArray member(const QString& zip, const QString& name) {
        archive::ZipReader reader(zip);
        QByteArray bytes;
        EXPECT_TRUE(reader.open().ok());
        EXPECT_TRUE(reader.readMember(name, 1 << 20, bytes).ok()) << name.toStdString();
        return bytes;
    }
    static QStringList members(const QString& zip) {
        archive::ZipReader reader(zip);
        EXPECT_TRUE(reader.open().ok());
        QStringList names;
        for (const archive::ArchiveEntry& e : reader.entries()) names << e.name;
        names.sort();
        return names;
    }
    QString created() const { return path(QStringLiteral("out/KVR-EUP.zip")); }

    update::SigningKey key;
    update::UpdateTargets first;
    update::UpdateTargets second;
};

const QString kNothingToPassOn = QStringLiteral(
    "No update has been installed on this computer, so there is nothing to pass on.\r"
    "Create Update copies the last update installed with 'Install Update' for other computers.  No update was created.");

TEST_F(UpdatePassOnTest, AFamilyThatNeverInstalledAnUpdateHasNothingToPassOn) {
    QDir().mkpath(path(QStringLiteral("out")));
    EXPECT_FALSE(update::CreateUpdate(path(QStringLiteral("out")), first, QDate(2026, 12, 1), QString()));
    EXPECT_EQ(script().messages(), QStringList{kNothingToPassOn});
    EXPECT_FALSE(QFileInfo::exists(created()));
}

TEST_F(UpdatePassOnTest, TheInstalledUpdateIsPassedOnAsSignedAndInstallsElsewhere) {
    const QString download = makersArchive();
    ASSERT_TRUE(install(download, first));
    EXPECT_EQ(readFile(first.programDir + QStringLiteral("/KVR-E")), "new program");
    // The maker's manifest and signature are kept with the installed files.
    EXPECT_EQ(readFile(update::InstalledManifestPath(first)), member(download, update::kManifestFile));
    EXPECT_EQ(readFile(update::InstalledSignaturePath(first)), member(download, update::kSignatureFile));

    script().clear();
    QDir().mkpath(path(QStringLiteral("out")));
    ASSERT_TRUE(update::CreateUpdate(path(QStringLiteral("out")), first, QDate(2030, 1, 1), QString()));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Update file named KVR-EUP.zip has been successfully\r"
                                                              "created and copied to ") +
                                               path(QStringLiteral("out/"))});
    // The same members, the maker's manifest and signature byte for byte, the installed files.
    EXPECT_EQ(members(created()), members(download));
    for (const QString& name : members(download)) EXPECT_EQ(member(created(), name), member(download, name)) << name.toStdString();
    archive::ZipReader reader(created());
    ASSERT_TRUE(reader.open().ok());
    EXPECT_EQ(reader.comment(), QStringLiteral("KVRE") + update::UpdateDescription());

    script().clear();
    ASSERT_TRUE(install(created(), second)) << script().messages().join('|').toStdString();
    EXPECT_EQ(readFile(second.programDir + QStringLiteral("/KVR-E")), "new program");
    EXPECT_EQ(readFile(second.programFolder + QStringLiteral("/Reports/KVRMeet.RPT")), "new report");
    EXPECT_EQ(readFile(second.programFolder + QStringLiteral("/US2024.std")), "standard");
    // And the second installation can pass it on in turn.
    EXPECT_EQ(readFile(update::InstalledManifestPath(second)), member(download, update::kManifestFile));
}

// A file changed since the install (or a manifest or signature that is not the maker's) would be
// refused by every receiver: nothing is written, and the message says why.
TEST_F(UpdatePassOnTest, WhatTheMakerDidNotSignIsNotPassedOn) {
    const QString download = makersArchive();
    ASSERT_TRUE(install(download, first));
    struct Case {
        const char* what;
        QString file;
        QByteArray bytes;
        QString message;
    };
    const QString refused = QStringLiteral("The installed update cannot be passed on: ");
    const QList<Case> cases = {
        {"changed template", first.programFolder + QStringLiteral("/Reports/KVRMeet.RPT"), "edited report",
         refused + QStringLiteral("KVRMeet.RPT has changed or is missing since the update was installed.  No update was created.")},
        {"changed program", first.programDir + QStringLiteral("/KVR-E"), "rebuilt program",
         refused + QStringLiteral("KVR-E.ex_ has changed or is missing since the update was installed.  No update was created.")},
        {"changed manifest", update::InstalledManifestPath(first), member(download, update::kManifestFile) + "0  extra.std\n",
         refused + QStringLiteral("its signature is not the maker's: the archive was changed after it was signed, or "
                                  "someone else made it.  No update was created.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = readFile(c.file);
        writeFile(c.file, c.bytes);
        script().clear();
        QDir().mkpath(path(QStringLiteral("out")));
        EXPECT_FALSE(update::CreateUpdate(path(QStringLiteral("out")), first, QDate(2026, 12, 1), QString()));
        EXPECT_EQ(script().messages(), QStringList{c.message});
        EXPECT_FALSE(QFileInfo::exists(created()));
        writeFile(c.file, before);
    }
    // Passed on by an installation that trusts another maker: its own check refuses it first.
    update::UpdateTargets otherMaker = first;
    otherMaker.makerKey = kvrtest::newSigningKey().publicKey;
    script().clear();
    EXPECT_FALSE(update::CreateUpdate(path(QStringLiteral("out")), otherMaker, QDate(2026, 12, 1), QString()));
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().value(0).startsWith(refused + QStringLiteral("its signature is not the maker's")));
    EXPECT_FALSE(QFileInfo::exists(created()));
}

// The program as built for users trusts only the maker's key built in: an update signed with the
// tests' key is refused before anything is extracted, and no installed file changes.
TEST_F(UpdatePassOnTest, TheProgramAsShippedRefusesTheTestsKey) {
    EXPECT_TRUE(update::CurrentTargets().makerKey.isEmpty());
    EXPECT_NE(update::MakerPublicKey(), key.publicKey);
    const QString download = makersArchive();
    archive::ZipReader reader(download);
    QByteArray manifest;
    QString why;
    EXPECT_FALSE(update::ReadSignedManifest(reader, update::CurrentTargets(), manifest, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("its signature is not the maker's"))) << why.toStdString();

    // The same archive into an installation that checks with the built-in key, as the program does.
    update::UpdateTargets shipped = first;
    shipped.makerKey.clear();
    QString version;
    EXPECT_FALSE(update::GetNewVersion(download, shipped, version));
    EXPECT_FALSE(update::PrepareUpdate(download, shipped));
    EXPECT_FALSE(update::ApplyPreparedUpdate(shipped));
    EXPECT_EQ(readFile(first.programDir + QStringLiteral("/KVR-E")), "old program");
    EXPECT_FALSE(QFileInfo::exists(update::InstalledManifestPath(first)));
}

} // namespace
