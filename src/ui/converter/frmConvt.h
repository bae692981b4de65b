#pragma once

#include "core/converter/Conversion.h"
#include "core/converter/ConverterFolders.h"
#include "core/converter/FamilyList.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class frmConvt;
}

namespace kvr {
class Workspace;
}

namespace kvr::converter {

// Starts the program at the path as a process of its own; false when it cannot be started.
bool startDetachedProgram(const QString& program);
// The main program's path: KVR-E beside this program.
QString mainProgramBeside();

// What the converter's window takes from outside itself: the conversion, the main program it offers
// to start at the end, and the root it starts on. Each defaults to the real one.
struct ConverterServices {
    using Driver = std::function<bool(Session&, const ConvertJob&, ConvertProgress&, QString*)>;
    using ProgramStarter = std::function<bool(const QString& program)>;
    Driver driver = &ConvertFromKVR_I;
    ProgramStarter starter = &startDetachedProgram;
    QString mainProgram = mainProgramBeside();
    // The root whose normal location is tried first and which a search walks until another is chosen.
    QString drive = DefaultSearchRoot();
};

// The converter's window "Orvane's KVR ENCORE - Database Conversion": finds the first edition on
// a root (normal location, search, or a restored backup), shows its family and swimmers, asks
// for the new database's name, runs the conversion, copies the result into the data folder,
// records it for the main program and offers to start the main program.
class frmConvt : public QMainWindow {
    Q_OBJECT
public:
    using Driver = ConverterServices::Driver;
    using ProgramStarter = ConverterServices::ProgramStarter;

    // family: what reads the first edition's family list (none: the first-edition file itself); the
    // caller keeps it. services: the conversion and the main program's start (the real ones unless given).
    explicit frmConvt(Workspace& ws, FamilySource* family = nullptr, ConverterServices services = {},
                      QWidget* parent = nullptr);
    ~frmConvt() override;

signals:
    // The window has closed: the converter ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Progress;
    void Form_Load();
    // Tries the normal location on the current drive and shows what was found.
    void ShowKVREInfo();
    // Reads the family of the first-edition folder (or of the restored files with fromBackup)
    // and fills the window; false when the window is left in the not-found state.
    bool ShowKVRdbs(bool fromBackup);

    void mnuSearch_Click();
    void cmdCancel_Click();
    void mnuDrive_Click();
    void mnuConvertBackup_Click();
    void mnuExit_Click();
    void mnuHelp_Click();
    void cmdOpenNew_Click();
    void showNotFound(const QString& helpText);
    void showPanel(int panel, const QString& text);
    void clearFamily();
    bool runConversion();
    void letEventsThrough();

    Workspace& m_ws;
    JetFamilySource m_jetFamily;
    FamilySource& m_familySource;
    std::unique_ptr<Ui::frmConvt> m_ui;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    Driver m_driver;
    ProgramStarter m_starter;
    QString m_mainProgram;
    QString m_currentDrive;
    QString m_firstEditionFolder;
    QString m_workFolder;
    QString m_dataFolder;
    QString m_userName;
    QString m_targetPath;
    QString m_convertedPath;
    FamilyList m_family;
    bool m_restoredBackup = false;
    bool m_searching = false;
    bool m_converting = false;
    bool m_closed = false;
};

} // namespace kvr::converter
