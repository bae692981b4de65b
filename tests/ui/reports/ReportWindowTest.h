#pragma once

#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>

namespace kvrtest {

// Report windows driven as a user drives them: a modal report window opened from a menu item, its
// options chosen with clicks and keys.
class ReportWindowTest : public WindowTest {
protected:
    // A number typed over the value of a spin box.
    static void enter(QSpinBox* box, int value) {
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
        settle();
    }
    // Opens the modal window of that object name from a menu item and acts in it; Esc closes it
    // afterwards when it is still open. False when the window never showed.
    bool inWindow(const QString& item, int index, const QString& window, const std::function<void(QWidget*)>& act) {
        bool shown = false;
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                act(w);
                if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
            },
            window);
        menu(item, index);
        cancelModalWaits();
        return shown;
    }
};

} // namespace kvrtest
