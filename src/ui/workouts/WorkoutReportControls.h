#pragma once

#include "platform/grid/XArray.h"

#include <QString>
#include <functional>

class QDialog;
class QGroupBox;
class QLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvr {

class Workspace;

// The controls the log book and statistics windows share.

// An option button named as element index of the control array name.
QRadioButton* reportOption(QWidget* owner, const QString& name, int index, const char* caption);

// The "Users" box: "All Users" (chosen), "Selected Users" and "&Users..."; choosing "Selected
// Users" or the button runs choose.
struct ReportUsersBox {
    QRadioButton* all = nullptr;
    QRadioButton* selected = nullptr;
    QPushButton* button = nullptr;
};
ReportUsersBox buildReportUsersBox(QGroupBox* box, const std::function<void()>& choose);

// The "Users" box of a form: choosing "Selected Users" or clicking "&Users..." runs choose.
void wireReportUsers(QRadioButton* selected, QPushButton* button, const std::function<void()>& choose);

// Turns "Selected Users" on and shows the user list of the group selection; an accepted choice
// replaces users and is kept in the selection file.
void chooseReportUsers(Workspace& ws, QRadioButton* selected, XArrayObject& users, QWidget* parent);

// "Create &Report" and "&Cancel" (which rejects the dialog); neither is a default button.
void buildReportButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// The left and right columns side by side over the centred buttons; F1 opens the help.
void layoutReportWindow(QDialog* dialog, QLayout* left, QLayout* right, QPushButton* ok, QPushButton* cancel);

} // namespace kvr
