#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class frmHelpAbout;
}

namespace kvr {

class Workspace;

// The about box of the Help menu: the program's name, version, revision date and the maker's lines.
class frmHelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmHelpAbout(Workspace& workspace, QWidget* parent = nullptr);
    ~frmHelpAbout() override;

    // "Revision Date : " and the date as day, abbreviated month and two-digit year ("05-Mar-07").
    static QString RevisionDateText(const QDate& revisionDate);

private:
    std::unique_ptr<Ui::frmHelpAbout> m_ui;
};

} // namespace kvr
