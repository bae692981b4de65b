#include "support/TestEnv.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <utility>

namespace kvrtest {

bool libraryLoaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

kvr::ScriptedPrompt& script() {
    static kvr::ScriptedPrompt p;
    return p;
}

namespace {
QHash<QObject*, bool>& modalWaits() {
    static QHash<QObject*, bool> waits;
    return waits;
}
} // namespace

void holdModalWait(QObject* wait, bool required) { modalWaits().insert(wait, required); }

void releaseModalWait(QObject* wait) { modalWaits().remove(wait); }

void dropModalWaits(bool checkRequired) {
    const QHash<QObject*, bool> waits = std::exchange(modalWaits(), {});
    for (auto it = waits.cbegin(); it != waits.cend(); ++it) {
        if (checkRequired && it.value()) ADD_FAILURE() << "a modal window the test waited for never showed";
        delete it.key();
    }
}

void useDateOrder(int order) {
    static const QLocale started = QLocale();
    switch (order) {
    case 0: QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); break;
    case 1: QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); break;
    case 2: QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada)); break;
    default: QLocale::setDefault(started); break;
    }
}

// The workspace is there from the start, so that fixtures may hold windows made on it.
// Its reports run through what the test hands in at the time of each run.
TempHomeTest::TempHomeTest()
    : m_workspace(std::make_unique<kvr::Workspace>(kvr::session(), [this](const kvr::basReport::ReportJob& job) {
          return m_reports ? m_reports(job) : defaultReport(job);
      })),
      m_caption(std::make_unique<ShownCaption>(*m_workspace)) {}
TempHomeTest::~TempHomeTest() = default;

ShownCaption::ShownCaption(kvr::Workspace& workspace) {
    connect(&workspace, &kvr::Workspace::captionChanged, this, [this](const QString& text) { m_text = text; });
}

kvr::Session& TempHomeTest::session() const { return workspace().session(); }

const kvr::basReport::ReportRunner& TempHomeTest::reportRunner() const { return workspace().reportRunner(); }

bool TempHomeTest::defaultReport(const kvr::basReport::ReportJob& job) { return kvr::basReport::RunReportJob({}, job); }

void TempHomeTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    const QByteArray root = m_dir->path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("KVR_E_HOME", root + "/program");
    QDir().mkpath(QString::fromUtf8(root + "/program"));
    kvr::session() = kvr::Session{};
    script().clear();
    kvr::setPrompt(&script());
}

void TempHomeTest::TearDown() {
    dropModalWaits();
    kvr::session() = kvr::Session{};
    script().clear();
    m_dir.reset();
}

QString TempHomeTest::home() const { return m_dir->path(); }
QString TempHomeTest::programFolder() const { return m_dir->path() + QStringLiteral("/program"); }
QString TempHomeTest::path(const QString& relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

} // namespace kvrtest
