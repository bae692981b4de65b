#pragma once

#include <QDate>
#include <QDialog>

namespace kvr {

class DateBox;

// Asks for the date of the workout to find.
class frmDKSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmDKSearch(QWidget* parent = nullptr);
    QDate WkDate;
    QDate NewWkDate() const { return m_newDate; }
    bool Accept() const { return m_accept; }
    DateBox* dateBox() const { return SSDateWkOut; }
    void ok();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DateBox* SSDateWkOut = nullptr;
    QDate m_newDate;
    bool m_accept = false;
};

} // namespace kvr
