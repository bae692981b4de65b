#pragma once

#include "core/athletes/Recruiting.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class frmRecr;
}

namespace kvr {

class Workspace;

// The recruiting profile of one swimmer: school, tests, other team, activities, body measures,
// video and picture; prints the athlete recruiting report. Shown modally after theAthlete is set.
class frmRecr : public QDialog {
    Q_OBJECT
public:
    explicit frmRecr(Workspace& ws, QWidget* parent = nullptr);
    ~frmRecr() override;

    // Input: the swimmer whose profile the window shows; set before showing.
    qint32 theAthlete = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFields();
    bool SaveRecruitingInfo();
    void RecruitingReport();
    void SSComPicture_Click();
    void SwimPict_Click();
    // The box txtBio(index).
    QLineEdit* bio(int index) const;
    athletes::RecruitingBoxes boxes() const;
    void loadPicture(const QString& file);
    // Shows the picture held in m_picture at the picture box's present size.
    void showPicture();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmRecr> m_ui;
    ButtonArray m_cmdSave;
    DialogStart m_start{this}; // the set-up of the first show, once
    bool m_found = false;
    bool m_enlarged = false;
    QPointer<QWidget> m_pictPlace; // holds the picture's place in the layout while it is enlarged
    QString m_newPicturePath;  // the path as chosen: file names keep their letter case
    QString m_storedPicture;   // the profile's stored path, printed while no other is chosen
    QPixmap m_picture;         // the picture shown, at its own size
    QMap<QString, QLineEdit*> m_fieldBoxes; // text and number fields by name
    QLabel *lblAthlete, *SwimPict;
    QLineEdit *txtState, *m_feet, *m_inches;
    QPlainTextEdit* txtInfo;
    QCheckBox* chkVideo;
    QPushButton* SSComPicture;
};

} // namespace kvr
