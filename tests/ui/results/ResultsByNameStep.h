#pragma once

#include "support/WindowTest.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/frmResNa.h"

#include <QApplication>
#include <QToolButton>

namespace resultstest {

// The open splits editor, a window of its own (null when none shows).
inline QWidget* splitsEditor() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmSplits") && top->isVisible()) return top;
    return nullptr;
}

// A window-test fixture with the step that opens Results by Name as a user does: the Meets menu,
// then the Meet Browser's Results button.
template <class Base> class ResultsByNameSteps : public Base {
protected:
    kvr::frmResNa* openResultsByName() {
        this->menu(QStringLiteral("mnuMeets"));
        this->backToMain();
        auto* meets = this->template openWindow<kvr::frmMeets>();
        EXPECT_NE(meets, nullptr);
        if (!meets) return nullptr;
        this->click(Base::template tool<QToolButton>(meets, 5));
        this->backToMain();
        auto* window = this->template openWindow<kvr::frmResNa>();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(this->activeChild(), window);
        }
        return window;
    }
};

} // namespace resultstest
