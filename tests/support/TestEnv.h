#pragma once

#include "platform/prompt/ScriptedPrompt.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include <QTemporaryDir>

namespace kvrtest {

// The scripted prompt every test runs with (installed by the test main).
kvr::ScriptedPrompt& script();

// A test with its own temporary home: HOME, XDG_DATA_HOME and KVR_E_HOME point into a fresh folder,
// the session is reset and the scripted prompt is cleared.
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const;          // the temporary HOME
    QString programFolder() const; // KVR_E_HOME
    QString path(const QString& relative) const; // a path under home()

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace kvrtest
