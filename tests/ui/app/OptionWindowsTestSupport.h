#pragma once

#include "core/session/Options.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "support/WindowTest.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <functional>

namespace optionstest {

// A new user database with a current swimmer, opened in the shown main window; the option windows
// are opened from Set-up > Preferences.
class OptionWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        swimmer = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        chooseSwimmer(swimmer);
        // The options row, as the program makes it once a database is in use.
        kvr::sessions::GetOptions(session());
        kvrtest::script().clear();
    }

    kvr::db::Database& userDb() const { return workspace().database(); }
    QVariant option(const char* field) const {
        return userDb().scalar(QStringLiteral("SELECT %1 FROM OPTIONS").arg(QLatin1String(field)));
    }
    void setOption(const char* field, const QVariant& value) const {
        userDb().execute(QStringLiteral("UPDATE OPTIONS SET %1 = ?").arg(QLatin1String(field)), {value});
    }
    // The whole OPTIONS row as text.
    QStringList optionsRow() const {
        QStringList values;
        kvr::db::RowSet rows = userDb().openRowSet(QStringLiteral("SELECT * FROM OPTIONS"));
        for (; !rows.eof(); rows.moveNext())
            for (int i = 0; i < rows.fieldNames().size(); ++i) values << rows.value(i).toString();
        return values;
    }

    // Opens Set-up > Preferences item index and runs action in the window while it shows (action
    // closes it).
    void inPreferences(int index, const std::function<void(QWidget*)>& action) {
        kvrtest::expectModal([action](QWidget* w) {
            action(w);
            // A failed step may leave the window open: Esc, as the user leaves it.
            if (w->isVisible()) key(Qt::Key_Escape);
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        });
        menu(QStringLiteral("mnuPref"), index);
    }

    static void clickOn(QWidget* window, const QString& name) { click(find<QAbstractButton>(window, name)); }
    static bool checked(QWidget* window, const QString& name) {
        auto* button = find<QAbstractButton>(window, name);
        return button && button->isChecked();
    }

    qint32 swimmer = 0;
};

} // namespace optionstest
