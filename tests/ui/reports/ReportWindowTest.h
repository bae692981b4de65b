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
    // A click on an option's circle or a check box's square (a click beside its caption does not act).
    static void tick(QWidget* box) {
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        settle();
    }
    // An entry of a list chosen from the keyboard: Home, then Down to the entry.
    static void pick(QComboBox* list, int index) {
        ASSERT_NE(list, nullptr);
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
        settle();
    }
    // A number typed over the value of a spin box.
    static void enter(QSpinBox* box, int value) {
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
        settle();
    }
    // A date typed over the text of a date box (in the order the boxes read), then Tab.
    static void typeDate(kvr::DateBox* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        QLineEdit* edit = box->lineEdit();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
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
