#pragma once

#include "support/ScriptedPrompt.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace kvrtest {

// The scripted answers, with a look at the window each time a message shows.
class PeekingPrompt : public kvr::Prompt {
public:
    std::function<void()> atMessage;
    kvr::MsgResult msgBox(const QString& text, int style, const QString& title) override {
        if (atMessage) atMessage();
        return script().msgBox(text, style, title);
    }
    std::optional<QString> inputBox(const QString& p, const QString& title, const QString& defaultText) override {
        return script().inputBox(p, title, defaultText);
    }
    QString openFile(const kvr::FileDialogSpec& spec) override { return script().openFile(spec); }
    QString saveFile(const kvr::FileDialogSpec& spec) override { return script().saveFile(spec); }
    QString chooseFolder(const kvr::FileDialogSpec& spec) override { return script().chooseFolder(spec); }
};

// Window tests of the modal windows the main window's menus open: the menu item triggered, the
// window acted on once it shows, then closed with Esc when the action left it open.
class MenuDialogTest : public WindowTest {
protected:
    // Triggers the menu item and runs action on the modal window of that object name once it shows
    // (and ready says so); false when the window closed before (nothing chosen, or refused).
    bool withDialog(const QString& menuName, int index, const QString& dialog,
                    const std::function<void(QWidget*)>& action, std::function<bool(QWidget*)> ready = {}) {
        return whileShown([&] { menu(menuName, index); }, dialog, action, std::move(ready));
    }
    // The same for a window another window opens with exec() (here the test, as that window does).
    bool withDialog(QDialog& window, const std::function<void(QWidget*)>& action) {
        return whileShown([&] { window.exec(); }, window.objectName(), action, {});
    }

    static QString label(const QWidget* window, const QString& name) { return find<QLabel>(window, name)->text(); }

private:
    bool whileShown(const std::function<void()>& open, const QString& dialog, const std::function<void(QWidget*)>& action,
                    std::function<bool(QWidget*)> ready) {
        bool acted = false;
        kvrtest::onNextModal(
            [&](QWidget* window) {
                QApplication::setActiveWindow(window);
                acted = true;
                action(window);
                if (QApplication::activeModalWidget() != window) return;
                // Esc to the window, wherever its focus went (a button the action disabled).
                QApplication::setActiveWindow(window);
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target && window->isAncestorOf(target) ? target : window, Qt::Key_Escape);
                settle();
                if (QApplication::activeModalWidget() != window) return;
                ADD_FAILURE() << dialog.toStdString() << " stayed open after Esc";
                static_cast<QDialog*>(window)->reject();
            },
            dialog, std::move(ready));
        open();
        cancelModalWaits();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return acted;
    }
};

} // namespace kvrtest
