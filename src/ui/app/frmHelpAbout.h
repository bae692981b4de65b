#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;

namespace kvr {

class Workspace;

// The about box of the Help menu: the program's name, version, revision date and the maker's lines.
class frmHelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmHelpAbout(Workspace& workspace, QWidget* parent = nullptr);

    // "Revision Date : " and the date as day, abbreviated month and two-digit year ("05-Mar-07").
    static QString RevisionDateText(const QDate& revisionDate);

protected:

private:
    QLabel* m_lblVersion = nullptr; // lblLine(3)
    QLabel* m_lblRevDate = nullptr;
    QPushButton* m_cmdClose = nullptr;
};

} // namespace kvr
