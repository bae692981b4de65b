#pragma once

#include "support/WindowTest.h"
#include "ui/converter/frmConvt.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>
#include <utility>

namespace kvrtest {

// Converter window tests run the way a user drives the converter program: its own main window
// shown and active, menu items and buttons clicked, keys sent to the focused widget, modal
// windows answered as they show.
class ConverterWindowTest : public WindowTest {
protected:
    ConverterWindowTest() = default;
    explicit ConverterWindowTest(Start start) : WindowTest(start) {}
    void TearDown() override {
        m_converter.reset();
        WindowTest::TearDown();
    }

    // The converter's main window as the converter program starts it: made, shown and active.
    kvr::converter::frmConvt& startConverter() {
        // The conversion and the main program's start run through what the test hands in at the time.
        kvr::converter::ConverterServices services;
        services.driver = [this, real = services.driver](kvr::Session& session, const kvr::converter::ConvertJob& job,
                                                         kvr::converter::ConvertProgress& progress, QString* newPath) {
            return (m_driver ? m_driver : real)(session, job, progress, newPath);
        };
        services.starter = [this, real = services.starter](const QString& program) {
            return (m_starter ? m_starter : real)(program);
        };
        if (!m_mainProgram.isEmpty()) services.mainProgram = m_mainProgram;
        if (!m_drive.isEmpty()) services.drive = m_drive;
        m_converter = std::make_unique<kvr::converter::frmConvt>(workspace(), m_familySource.get(), services);
        m_converter->show();
        m_converter->activateWindow();
        QApplication::setActiveWindow(m_converter.get());
        (void)QTest::qWaitForWindowActive(m_converter.get(), 1000);
        settle();
        return *m_converter;
    }
    kvr::converter::frmConvt& converter() const { return *m_converter; }
    // What the converter's status bar shows in panel 1 or 2.
    QString statusPanel(int panel) const {
        auto* label = child<QLabel>(m_converter.get(), QStringLiteral("StatusBar1Panel(%1)").arg(panel));
        return label ? label->text() : QStringLiteral("<no status panel %1>").arg(panel);
    }
    // The folder the converter works in: KVR-ETemp in the program folder.
    QString converterWorkFolder() const { return programFolder() + QStringLiteral("/KVR-ETemp"); }
    // Start Conversion clicked with the new database named name: what the window hands the conversion
    // (which fails and changes nothing).
    kvr::converter::ConvertJob jobOfAConversion(const QString& name = QStringLiteral("Probe")) {
        kvr::converter::ConvertJob seen;
        bool ran = false;
        const kvr::converter::frmConvt::Driver kept = std::exchange(
            m_driver, [&](kvr::Session&, const kvr::converter::ConvertJob& job, kvr::converter::ConvertProgress&,
                          QString*) {
                seen = job;
                ran = true;
                return false;
            });
        script().answerText(name);
        clickButton(*m_converter, "cmdOpenNew");
        m_driver = kept;
        EXPECT_TRUE(ran) << "Start Conversion ran no conversion";
        return seen;
    }
    // The converter started from now on reads its family list through source (none: the file itself).
    void readFamilyWith(std::unique_ptr<kvr::converter::FamilySource> source) { m_familySource = std::move(source); }
    // The converter's conversions run through driver from now on (none: the real conversion).
    void convertWith(kvr::converter::frmConvt::Driver driver) { m_driver = std::move(driver); }
    // The converter starts the main program through starter from now on (none: a detached process).
    void startProgramWith(kvr::converter::frmConvt::ProgramStarter starter) { m_starter = std::move(starter); }
    // The converter started from now on offers the main program at path (empty: KVR-E beside it).
    void mainProgramAt(const QString& path) { m_mainProgram = path; }
    // The converter started from now on starts on the root drive (empty: the home folder).
    void startOnDrive(const QString& drive) { m_drive = drive; }

    // Triggers one of the converter's menu items as a click on it does.
    void converterMenu(const char* name) {
        auto* item = m_converter->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name << " is disabled";
        item->trigger();
        settle();
    }
    // A click on one of the converter's buttons (it must be showing and enabled).
    static void clickButton(QWidget& window, const char* name) {
        auto* b = find<QAbstractButton>(&window, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        click(b);
    }

private:
    std::unique_ptr<kvr::converter::FamilySource> m_familySource;
    kvr::converter::frmConvt::Driver m_driver;
    kvr::converter::frmConvt::ProgramStarter m_starter;
    QString m_mainProgram;
    QString m_drive;
    std::unique_ptr<kvr::converter::frmConvt> m_converter;
};

} // namespace kvrtest
