/*
 * Declares a date dialog: WkDate is public for the caller to set, and until the dialog's own code
 * sets them, Accept() is false and NewWkDate() a null date.
 */
#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class frmDKSearch;
}

namespace kvr {

class DateBox;

// Asks for the date of the workout to find.
class frmDKSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmDKSearch(QWidget* parent = nullptr);
    ~frmDKSearch() override;
    QDate WkDate;
    QDate NewWkDate() const { return m_newDate; }
    bool Accept() const { return m_accept; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();

    std::unique_ptr<Ui::frmDKSearch> m_ui;
    DateBox* SSDateWkOut = nullptr;
    QDate m_newDate;
    bool m_accept = false;
};

} // namespace kvr
