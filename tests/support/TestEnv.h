#pragma once

#include "platform/prompt/ScriptedPrompt.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include <QObject>
#include <QTemporaryDir>

namespace kvr {
struct Session;
class Workspace;
} // namespace kvr

namespace kvrtest {

// The scripted prompt every test runs with (installed by the test main).
kvr::ScriptedPrompt& script();

// Whether a library whose file name contains `name` ("libQt6Charts") is loaded in this process.
bool libraryLoaded(const char* name);

// The waits for modal windows a test set up (see onNextModal in WindowTest.h): held until the window
// shows or the test ends; a required wait whose window never showed fails the test when it ends.
void holdModalWait(QObject* wait, bool required);
void releaseModalWait(QObject* wait);
// Drops the waits left (a required one fails the test).
void dropModalWaits(bool checkRequired = true);

// A test with its own temporary home: HOME, XDG_DATA_HOME and KVR_E_HOME point into a fresh folder,
// the session is reset, the scripted prompt is cleared and a workspace is made on the session.
class TempHomeTest : public ::testing::Test {
protected:
    TempHomeTest();
    ~TempHomeTest() override;
    void SetUp() override;
    void TearDown() override;
    QString home() const;          // the temporary HOME
    QString programFolder() const; // KVR_E_HOME
    QString path(const QString& relative) const; // a path under home()
    // What is open and who is current, on the session of the test.
    kvr::Workspace& workspace() const { return *m_workspace; }
    // The session the test set up (the workspace's).
    kvr::Session& session() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kvr::Workspace> m_workspace;
};

} // namespace kvrtest
