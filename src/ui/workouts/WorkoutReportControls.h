#pragma once

#include "platform/grid/XArray.h"

#include <functional>

class QDialog;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvr {

class Workspace;

// What the log book and statistics windows share.

// The "Users" box of a form: choosing "Selected Users" or clicking "&Users..." runs choose.
void wireReportUsers(QRadioButton* selected, QPushButton* button, const std::function<void()>& choose);

// "Create &Report" runs create and "&Cancel" rejects the dialog; F1 opens the window's help.
void wireReportButtons(QDialog* dialog, QPushButton* ok, QPushButton* cancel, const std::function<void()>& create);

// Turns "Selected Users" on and shows the user list of the group selection; an accepted choice
// replaces users and is kept in the selection file.
void chooseReportUsers(Workspace& ws, QRadioButton* selected, XArrayObject& users, QWidget* parent);

} // namespace kvr
