#include "support/TestEnv.h"

#include "core/app/Session.h"
#include "core/session/Workspace.h"

#include <QDir>
#include <QTemporaryDir>

namespace kvrtest {

kvr::ScriptedPrompt& script() {
    static kvr::ScriptedPrompt p;
    return p;
}

// The workspace is there from the start, so that fixtures may hold windows made on it.
TempHomeTest::TempHomeTest() : m_workspace(std::make_unique<kvr::Workspace>(kvr::session())) {}
TempHomeTest::~TempHomeTest() = default;

void TempHomeTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    const QByteArray root = m_dir->path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("KVR_E_HOME", root + "/program");
    QDir().mkpath(QString::fromUtf8(root + "/program"));
    kvr::resetSession();
    script().clear();
    kvr::setPrompt(&script());
}

void TempHomeTest::TearDown() {
    kvr::resetSession();
    script().clear();
    m_dir.reset();
}

QString TempHomeTest::home() const { return m_dir->path(); }
QString TempHomeTest::programFolder() const { return m_dir->path() + QStringLiteral("/program"); }
QString TempHomeTest::path(const QString& relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

} // namespace kvrtest
