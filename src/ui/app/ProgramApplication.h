#pragma once

#include <QApplication>

namespace kvr {

// The application object of both programs. Every command a menu, a button or a key starts runs from
// an event it delivers: an error that escapes the command is ended here, logged in KVRError.Log and
// shown in the "Program Error" box, and the program goes on with its next event.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // What an escaped error is reported under: the receiver's window and the receiver, by object name
    // (class name where it has none), as "frmRptMeets.cmdOK".
    static QString sourceOf(const QObject* receiver);
};

} // namespace kvr
