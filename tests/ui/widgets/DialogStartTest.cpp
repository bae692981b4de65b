/*
 * Checks that a dialog's set-up runs at most once, that a failed one rejects the dialog, and that
 * Alt+C rejects without clicking Cancel. Probe hands its set-up to DialogStart from showEvent and
 * counts what follows. The tests open it, let settle() run the event loop, then read the counters.
 */
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/KeyHandling.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// A modal dialog with a field and a Cancel button that counts its clicks, set up once at its show.
class Probe : public QDialog {
public:
    explicit Probe(bool setUpSucceeds) : m_succeeds(setUpSucceeds) {
        field = new QLineEdit(this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(cancel);
        // A click is only counted, not connected to reject(), so a rejected dialog can't be the
        // click's doing.
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancelClicks; });
        connect(this, &QDialog::rejected, this, [this] { ++rejects; });
    }
    QLineEdit* field;
    QPushButton* cancel;
    DialogStart start{this};
    int setUps = 0, cancelClicks = 0, rejects = 0;
    bool visibleAtSetUp = false;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        start.shown([this] {
            ++setUps;
            visibleAtSetUp = isVisible();
            return m_succeeds;
        });
    }

private:
    bool m_succeeds;
};

// Several passes, because an event handled in one may post others for the next.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(DialogStartTest, SetsUpOnceOverShowsAndRejectsWhenTheSetUpFails) {
    struct Case {
        const char* name;
        bool succeeds;
        bool begunBefore; // a command did the set-up before the dialog showed
        int setUps;
        bool shownAfter;
    };
    const Case cases[] = {
        {"set-up succeeds", true, false, 1, true},
        {"set-up fails", false, false, 1, false},
        {"set up sooner by a command", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe(c.succeeds);
        // Claiming the set-up here keeps the show from running it: setUps stays 0, and the dialog
        // stays open although succeeds is false.
        if (c.begunBefore) {
            EXPECT_TRUE(probe.start.begin());
        }
        probe.open();
        settle();
        EXPECT_EQ(probe.isVisible(), c.shownAfter);
        EXPECT_EQ(probe.rejects, c.shownAfter ? 0 : 1);
        // Without a set-up the flag keeps its initial false, so it is checked only where one ran.
        if (c.setUps) {
            EXPECT_TRUE(probe.visibleAtSetUp);
        }
        // hide() emits no rejected signal; after a failed set-up the dialog is already hidden.
        probe.hide();
        probe.open(); // shown again: no second set-up
        settle();
        EXPECT_EQ(probe.setUps, c.setUps);
        EXPECT_TRUE(probe.start.begun());
        // The claim outlasts hiding and even a failed set-up.
        EXPECT_FALSE(probe.start.begin());
    }
}

TEST(DialogStartTest, AltCRejectsFromAnyControlWithoutClickingCancel) {
    // Alt+C is the programs' key handling, as their main() installs it.
    installKeyHandling();
    // A new Probe each round starts the counters at zero.
    for (const bool onButton : {false, true}) {
        SCOPED_TRACE(onButton ? "focus on Cancel" : "focus in the field");
        Probe probe(true);
        probe.open();
        settle();
        QApplication::setActiveWindow(&probe);
        QWidget* focused = onButton ? static_cast<QWidget*>(probe.cancel) : probe.field;
        focused->setFocus();
        settle();
        QTest::keyClick(focused, Qt::Key_C, Qt::AltModifier);
        settle();
        EXPECT_FALSE(probe.isVisible());
        EXPECT_EQ(probe.rejects, 1);
        EXPECT_EQ(probe.cancelClicks, 0);
    }
}

} // namespace
