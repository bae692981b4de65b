#pragma once

#include "core/session/Options.h"
#include "core/results/ResultsTestSupport.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace optionstest {

// A new user database with its OPTIONS row, in the session.
class OptionWindowTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        resultstest::ResultsTest::SetUp();
        kvr::basUtil::GetOptions(kvr::session());
        kvrtest::script().clear();
    }

    QVariant option(const char* field) {
        return userDb().scalar(QStringLiteral("SELECT %1 FROM OPTIONS").arg(QLatin1String(field)));
    }
    void setOption(const char* field, const QVariant& value) {
        userDb().execute(QStringLiteral("UPDATE OPTIONS SET %1 = ?").arg(QLatin1String(field)), {value});
    }
    // The whole OPTIONS row as text.
    QStringList optionsRow() {
        QStringList all = snapshot();
        QStringList row;
        for (const QString& line : all)
            if (line.startsWith(QStringLiteral("OPTIONS:"))) row << line;
        return row;
    }

    template <class T = QWidget> static T* child(QWidget& window, const QString& name) {
        return kvrtest::child<T>(window, name);
    }
    static void click(QWidget& window, const QString& name) {
        if (auto* button = child<QAbstractButton>(window, name)) button->click();
    }
    static void type(QWidget& window, const QString& name, const QString& text) {
        if (auto* box = child<QLineEdit>(window, name)) box->setText(text);
    }
    static bool checked(QWidget& window, const QString& name) {
        auto* button = child<QAbstractButton>(window, name);
        return button && button->isChecked();
    }
};

} // namespace optionstest
