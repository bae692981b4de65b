/*
 * Reads a standards file into memory, previews it and writes it to the database under a name the
 * user can change. OpenStandardFile must succeed first: it fills m_content and m_shortName, which
 * the preview and the import both use. cmdImport_Click then settles the name, asks before
 * overwriting and imports through changeStandards. Until that last step the database is not
 * written by this window.
 */
#include "ui/standards/frmImpSt.h"

#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/ToolButtons.h"
#include "ui_frmImpSt.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace kvr {

using namespace standards;

frmImpSt::frmImpSt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmImpSt) {
    m_ui->setupUi(this);
    nameArrays(this);
    for (int i = 0; i < 48; ++i) txtTime[i] = findChild<QLineEdit*>(arrayName(QStringLiteral("txtTime"), i));
    // Each box is wide enough for the longest time ("00:00.00"); a course's twelve lie in two lines of six,
    // which fit a small screen.
    const int timeWidth = fontMetrics().horizontalAdvance(QStringLiteral("00:00.00")) + 12;
    for (int i = 0; i < 48; ++i) txtTime[i]->setMinimumWidth(timeWidth);
    connect(m_ui->cmdImport__0, &QPushButton::clicked, this, [this] { cmdImport_Click(0); });
    connect(m_ui->cmdImport__1, &QPushButton::clicked, this, [this] { cmdImport_Click(1); });
    acceptOnEnter(m_ui->cmdImport__0);
    // The menu bar's one command closes the window, as Cancel does.
    auto* menu = new QMenuBar(this);
    addCommand(menu, this, "mnuExit", "E&xit", [this] { cmdImport_Click(1); });
    layout()->setMenuBar(menu);
    new ChildWindow(this, &ws);
}

frmImpSt::~frmImpSt() = default;

bool frmImpSt::OpenStandardFile() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Standard");
    spec.folder = importStartFolder(m_ws.database());
    spec.filters = {QStringLiteral("Standard files (*.st*)")};
    // Cleared before asking, so that a cancelled or refused file does not leave the name of an
    // earlier one behind.
    m_shortName.clear();
    const QString path = prompt().openFile(spec);
    if (path.isEmpty()) return false;
    m_ui->lblFileName->setText(path);
    FileVariant variant;
    QString name, message;
    if (!chooseImportFile(path, variant, name, message)) {
        MsgBox(message);
        return false;
    }
    // The whole file is checked before anything is shown or written.
    if (!loadStandardsFile(path, variant, m_content, message)) {
        MsgBox(message);
        return false;
    }
    m_path = path;
    m_shortName = name;
    ShowOneStandard();
    return true;
}

void frmImpSt::ShowOneStandard() {
    const int slotCount = layoutOf(m_content.variant).designatorSlots;
    // Boxes 0 to 11 hold the designators. Slots the file's layout lacks are blanked: with a
    // slotCount of 8, boxes 0 to 7 show codes and 8 to 11 are emptied. codes must have an entry
    // for each slot shown.
    for (int i = 0; i < 12; ++i) txtTime[i]->setText(i < slotCount ? m_content.codes.at(i) : QString());
    m_ui->txtStdName->setText(m_shortName);
    m_ui->txtYear->setText(m_content.year);
    m_ui->txtDescript->setText(m_content.description);
    m_ui->frameStd->setTitle(previewCaption(m_content));
    const auto times = previewTimes(m_content);
    // Times follow the twelve designator boxes, so time 0 goes to box 12. With 48 boxes,
    // kTimeSlots can be at most 36, whose last box is 47.
    for (int n = 0; n < kTimeSlots; ++n) txtTime[12 + n]->setText(times.at(n));
}

void frmImpSt::cmdImport_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    Session& s = m_ws.session();
    db::Database& db = m_ws.database();
    const QString typed = m_ui->txtStdName->text().trimmed().toUpper();
    // Blanks around the name and letter case do not count as a change: " abc " typed over ABC asks
    // nothing. For a real change the box first receives the name ValidTableName returns, so the
    // question and the box agree on what would be used.
    if (typed != m_shortName) {
        const QString old = m_shortName;
        const QString renamed = basUtil::ValidTableName(m_ui->txtStdName->text());
        m_ui->txtStdName->setText(renamed);
        if (MsgBox(QStringLiteral("You have changed the standard name from ") + old + QStringLiteral(" to ") + renamed +
                       QStringLiteral(".\r\nDo you want to continue with this new name?"),
                   mb::YesNo) != MsgResult::Yes) {
            m_ui->txtStdName->setFocus();
            return;
        }
        // Stored only after Yes. After No the old name remains the one compared with, so the next
        // click asks again if the box still differs.
        m_shortName = renamed;
    }
    QString reason;
    const ImportName status = importNameStatus(db, m_shortName, reason);
    // These two results stop the import with the reason given. An existing standard may still be
    // replaced, after the question below.
    if (status == ImportName::Invalid || status == ImportName::OtherTable) {
        MsgBox(reason);
        m_ui->txtStdName->setFocus();
        return;
    }
    // DefaultButton2 puts the default on No, so pressing Enter by habit does not overwrite a
    // standard.
    if (status == ImportName::Standard && MsgBox(QStringLiteral("A time standard file by the name of ") + m_shortName +
                                                     QStringLiteral(" is already in the ") + s.gDBName +
                                                     QStringLiteral(" database.\r\nDo you want to overwrite it?"),
                                                 mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) {
        MsgBox(QStringLiteral("User canceled import."));
        return;
    }
    // The imported standard becomes current; the windows that show standards follow.
    const Outcome o = m_ws.changeStandards([&](db::Database& target) {
        // Year and description come from the boxes, so edits there are imported. Codes and times
        // come from m_content, not from the txtTime boxes. The last argument permits overwriting
        // and is true only when the user has just agreed to it.
        return importStandard(target, m_shortName, m_content, m_ui->txtYear->text(), m_ui->txtDescript->text(),
                              status == ImportName::Standard);
    });
    MsgBox(o.message);
    if (o.ok) accept();
}

} // namespace kvr
