#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvrtest {

// Enter in the field that has the keyboard takes it where Tab takes it, to another control: the key
// of a form whose fields apply as they change. field names it in the failures.
inline void expectEnterMovesOnAsTab(const QString& field) {
    QWidget* in = QApplication::focusWidget();
    ASSERT_NE(in, nullptr) << field.toStdString() << ": no control has the keyboard";
    QTest::keyClick(in, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, in) << field.toStdString() << ": Tab does not move on";
    in->setFocus(Qt::TabFocusReason);
    QTest::keyClick(in, Qt::Key_Return);
    QWidget* now = QApplication::focusWidget();
    EXPECT_EQ(now, next) << field.toStdString() << ": Enter left the keyboard in "
                         << (now ? now->objectName().toStdString() : std::string("nothing"));
}

} // namespace kvrtest
