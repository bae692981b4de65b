/*
 * Asks before the program ends and turns either the exit window's choice number or the Yes/No
 * reply into one Answer.
 */
#include "ui/app/ExitQuestion.h"

#include "platform/prompt/Prompt.h"
#include "ui/app/frmExit.h"

namespace kvr::ExitQuestion {

Answer Ask(int swimmerCount, QPointer<frmExit>& dialog, QWidget* parent) {
    if (swimmerCount > 1) {
        if (!dialog) dialog = new frmExit(parent);
        dialog->exec();
        const quint8 choice = dialog->Login;
        if (choice == 2) return Answer::Stay; // the dialog is kept with its choice
        delete dialog;
        return choice == 1 ? Answer::ChooseSwimmer : Answer::Exit;
    }
    const MsgResult answer =
        MsgBox(QStringLiteral("Exit Orvane's KVR ENCORE?"), mb::YesNo, QStringLiteral("Orvane's KVR ENCORE"));
    // Only a No keeps the program open; every other result of the box counts as Exit.
    return answer == MsgResult::No ? Answer::Stay : Answer::Exit;
}

} // namespace kvr::ExitQuestion
