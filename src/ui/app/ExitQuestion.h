#pragma once

#include <QPointer>

class QWidget;

namespace kvr {

class frmExit;

namespace ExitQuestion {

enum class Answer { Stay, ChooseSwimmer, Exit };

// The question before the program ends. With more than one swimmer (swimmerCount, as the swimmer
// choice counted them) the exit window (dialog, made
// when needed and kept while its choice is to stay); else "Exit Orvane's KVR ENCORE?", Yes or No.
Answer Ask(int swimmerCount, QPointer<frmExit>& dialog, QWidget* parent);

} // namespace ExitQuestion

} // namespace kvr
