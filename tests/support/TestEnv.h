#pragma once

#include "core/reports/engine/ReportRun.h"
#include "support/ScriptedPrompt.h"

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

// Makes the user's locale one whose numeric dates read in that order (0 month, 1 day, 2 year first),
// as the user's machine sets it; -1 goes back to the locale the tests started with.
void useDateOrder(int order);

// The caption a workspace last gave its main window (its captionChanged signal); empty before any.
class ShownCaption : public QObject {
public:
    explicit ShownCaption(kvr::Workspace& workspace);
    QString text() const { return m_text; }

private:
    QString m_text;
};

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
    // The main window's caption as the workspace last set it.
    QString caption() const { return m_caption->text(); }
    // The session the test set up (the workspace's).
    kvr::Session& session() const;

    // The workspace's reports run through runner from now on (none: through defaultReport).
    void runReportsWith(kvr::basReport::ReportRunner runner) { m_reports = std::move(runner); }
    // The runner the workspace hands to the reports it runs.
    const kvr::basReport::ReportRunner& reportRunner() const;
    // A report's run when the test hands in no runner: here there is no report engine, so the report
    // fails with "Error in Print Engine".
    virtual bool defaultReport(const kvr::basReport::ReportJob& job);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    kvr::basReport::ReportRunner m_reports;
    std::unique_ptr<kvr::Workspace> m_workspace;
    std::unique_ptr<ShownCaption> m_caption;
};

} // namespace kvrtest
