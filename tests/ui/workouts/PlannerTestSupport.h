#pragma once

#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace plannertest {

using kvrtest::child;
using kvrtest::expectModal;

inline void click(QWidget* window, const char* name) {
    child<QAbstractButton>(window, QString::fromLatin1(name))->click();
}

// Fills the line editor that is open (set fields, then OK).
inline void fillEditor(QWidget* d, const QString& reps, const QString& dist, const QString& interval,
                       const QString& desc) {
    child<QLineEdit>(d, "txtSet(0)")->setText(reps);
    child<QLineEdit>(d, "txtSet(1)")->setText(dist);
    child<QLineEdit>(d, "txtSet(2)")->setText(interval);
    child<QComboBox>(d, "cboSetDesc")->setEditText(desc);
    click(d, "cmdSave(0)");
}

// The sample database open in the workspace, with a data folder.
class SampleDatabaseTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        const QString sample = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(kvr::basUtil::BuildSampleDatabase(sample));
        kvr::Session& s = workspace().session();
        s.gDB = kvr::db::Database::open(sample);
        s.gDBOpen = true;
        s.gDBPath = sample;
        s.gDBName = QStringLiteral("Sample");
        s.gDataDir = path(QStringLiteral("data"));
        QDir().mkpath(s.gDataDir);
    }
    kvr::db::Database& db() { return workspace().database(); }
    static QString screenshots() { return qEnvironmentVariable("KVR_SCREENSHOTS"); }
};

} // namespace plannertest
