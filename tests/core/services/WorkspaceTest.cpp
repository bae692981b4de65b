#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvr;
using kvrtest::script;

namespace {

class WorkspaceTest : public sessiontest::SessionTest {};

// The caption is core's own: opening and closing through the workspace show each state's text,
// and the captionChanged signal carries every change to whoever shows it.
TEST_F(WorkspaceTest, TheCaptionFollowsOpeningAndClosingThroughTheSignal) {
    const QString family = path(QStringLiteral("Family.mdb"));
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(kvr::sessions::CreateDatabaseFile(family));
    ASSERT_TRUE(kvr::sessions::CreateDatabaseFile(other));

    Workspace workspace(session());
    QStringList shown;
    QObject::connect(&workspace, &Workspace::captionChanged, [&](const QString& text) { shown << text; });

    ASSERT_TRUE(workspace.openDatabase(family));
    const qint32 ann = qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete"));
    ASSERT_TRUE(workspace.setCurrentSwimmer(ann));
    EXPECT_EQ(shown, QStringList{QStringLiteral("KVR-E for Ann Reed")});

    // Another database: the first is closed under the product's name and no swimmer is current.
    ASSERT_TRUE(workspace.openDatabase(other));
    EXPECT_EQ(shown.last(), QStringLiteral("Orvane's KVR ENCORE"));

    workspace.closeDatabase();
    EXPECT_EQ(shown.last(), QStringLiteral("No Database Open"));

    // A file of another kind opens nothing and says so.
    const QString foreign = path(QStringLiteral("Foreign.mdb"));
    db::Database::create(foreign)->close();
    script().clear();
    EXPECT_FALSE(workspace.openDatabase(foreign));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid KVR-E Database.")});
    EXPECT_EQ(shown.last(), QStringLiteral("Orvane's KVR ENCORE - Database: No Database Open"));
    EXPECT_EQ(shown.size(), 4);

    // Closing with nothing open shows nothing new.
    workspace.closeDatabase();
    EXPECT_EQ(shown.size(), 4);
}

// A database stamped by a newer program is refused with its file and both versions named, and not a
// byte of it changes; one of this version or an older one opens.
TEST_F(WorkspaceTest, ADatabaseOfANewerVersionIsRefusedAndLeftAsItWas) {
    const auto md5 = [](const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
    };
    const struct {
        const char* version;
        bool opens;
    } cases[] = {{"9.9Zz", false}, {"2.1Db", false}, {"2.1Da", true}, {"2.0Aa", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const QString file = path(QStringLiteral("Stamped %1.mdb").arg(QLatin1String(c.version)));
        ASSERT_TRUE(kvr::sessions::CreateDatabaseFile(file));
        {
            auto stamped = db::Database::open(file, db::OpenMode::Exclusive);
            stamped->execute(QStringLiteral("INSERT INTO Options (DbVersion) VALUES (?)"),
                             {QString::fromLatin1(c.version)});
            ASSERT_EQ(stamped->scalar(QStringLiteral("SELECT DbVersion FROM Options")).toString(),
                      QLatin1String(c.version));
            stamped->close();
        }
        const QByteArray before = md5(file);
        ASSERT_FALSE(before.isEmpty());
        Workspace workspace(session());
        script().clear();
        EXPECT_EQ(workspace.openDatabase(file), c.opens);
        if (c.opens) {
            EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
            workspace.closeDatabase();
            continue;
        }
        EXPECT_EQ(script().messages(),
                  QStringList{file + QStringLiteral("\r\n\r\nThis database is version ") + QLatin1String(c.version) +
                              QStringLiteral(", made by a newer program; this program knows versions up to 2.1Da. "
                                             "It has not been opened or changed.")});
        EXPECT_FALSE(workspace.isOpen());
        EXPECT_EQ(md5(file), before);
    }
}

// An open through the workspace offers the workspace's repair for a damaged file.
TEST_F(WorkspaceTest, ADamagedFileIsOfferedTheWorkspacesRepair) {
    const QString damaged = path(QStringLiteral("Damaged.mdb"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Workspace workspace(session());
    const kvrtest::ShownCaption caption(workspace);
    QStringList repaired;
    workspace.setRepair([&](const QString& file) {
        repaired << file;
        return false;
    });
    script().answer(MsgResult::Yes);
    EXPECT_FALSE(workspace.openDatabase(damaged));
    EXPECT_EQ(repaired, QStringList{damaged});
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().messages().at(1),
              QStringLiteral("The database ") + damaged + QStringLiteral(" could not be repaired. The file has not been changed."));
    EXPECT_EQ(caption.text(), QStringLiteral("Orvane's KVR ENCORE - Database:") + damaged);
}

// The error handler records the failing procedure in the session of the workspace that is there,
// and in the one before once it has gone.
TEST_F(WorkspaceTest, TheErrorHandlerRecordsInTheWorkspacesSession) {
    Session own;
    {
        Workspace workspace(own);
        basErrors::LogError(QStringLiteral("basUtil.Own"), Error(5, QStringLiteral("Invalid procedure call")));
        EXPECT_EQ(own.gErrSource, QStringLiteral("basUtil.Own"));
        EXPECT_NE(session().gErrSource, QStringLiteral("basUtil.Own"));
    }
    basErrors::LogError(QStringLiteral("basUtil.Program"), Error(5, QStringLiteral("Invalid procedure call")));
    EXPECT_EQ(session().gErrSource, QStringLiteral("basUtil.Program"));
    EXPECT_EQ(own.gErrSource, QStringLiteral("basUtil.Own"));
}

} // namespace
