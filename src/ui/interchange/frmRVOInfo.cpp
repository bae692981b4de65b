/*
 * Explains the online service and its export steps, then reports whether the user wants to go on
 * to the import. The constructor fills two text panels and ties both buttons to cmdImp_Click,
 * which sets the flag that the caller reads through Canceled() after the window closes.
 */
#include "ui/interchange/frmRVOInfo.h"

#include "ui_frmRVOInfo.h"

#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QPushButton>

namespace kvr {

// nameArrays must run before the buttons are looked up by their array names. The found pointers
// are used untested, so the form must hold both cmdImp buttons.
frmRVOInfo::frmRVOInfo(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::frmRVOInfo>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmRVOInfo"));
    m_ui->SSPanelInfo__1->setText(QStringLiteral(
        "VA Dovide is a subscription service of Orvane for the teams that keep their records in Rostavel II. "
        "Through it a team uploads its swimmers' best times, meet entries and the meet results it chooses. The "
        "person uploading decides which meets and which groups of swimmers are uploaded and whether splits are "
        "included; best times are always uploaded, possibly for one course only."));
    m_ui->SSPanelInfo__0->setText(QStringLiteral(
        "Before you start: your swimmer's team subscribes to VA Dovide, and your swimmer's results were part of "
        "the team's upload.\n\n"
        "1. Open the VA Dovide web page.\n"
        "2. Choose your swimmer's team from the Team/License list.\n"
        "3. Choose 'Athletes'.\n"
        "4. Find your swimmer.\n"
        "5. Click 'Times'.\n"
        "6. Choose the filters: a meet, the fastest 3, a course.\n"
        "7. Click the 'Export to KVR-E' button and save the file.\n\n"
        " The exported file will start with KVR-E_ followed by your last name."));
    for (int i = 0; i < 2; ++i) {
        auto* button = findChild<QPushButton*>(arrayName(QStringLiteral("cmdImp"), i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdImp_Click(i); });
    }
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
}

// Defined here because the unique_ptr needs the complete Ui::frmRVOInfo to delete it, and the
// header only declares that class.
frmRVOInfo::~frmRVOInfo() = default;

void frmRVOInfo::cmdImp_Click(int index) {
    // The flag starts as true, so leaving by Esc or the title bar counts as cancelled too; only
    // button 0 sets it to false.
    m_canceled = index == 1;
    if (m_canceled) reject();
    else accept();
}

} // namespace kvr
