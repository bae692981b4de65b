#include "ui/standards/frmImpSt.h"

#include "core/app/basUtil.h"
#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

using namespace standards;

frmImpSt::frmImpSt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmImpSt"));
    setWindowTitle(QStringLiteral("Import Standards"));
    lblFileName = new QLabel;
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    txtStdName = new QLineEdit;
    txtStdName->setObjectName(QStringLiteral("txtStdName"));
    // No length limit here: the name is cleaned first, then must have at most 8 characters.
    txtStdName->setMaxLength(20);
    txtYear = new QLineEdit;
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setMaxLength(4);
    txtDescript = new QLineEdit;
    txtDescript->setObjectName(QStringLiteral("txtDescript"));
    txtDescript->setMaxLength(25);
    txtStdName->setFixedWidth(110);
    txtYear->setFixedWidth(60);
    txtDescript->setFixedWidth(230);
    auto* standard = new QGroupBox(QStringLiteral("Standard"));
    standard->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(standard);
    form->addRow(QStringLiteral("Name:"), txtStdName);
    form->addRow(QStringLiteral("Year:"), txtYear);
    form->addRow(QStringLiteral("Description:"), txtDescript);

    frameStd = new QGroupBox(QStringLiteral("First Standard"));
    frameStd->setObjectName(QStringLiteral("frameStd"));
    auto* grid = new QGridLayout(frameStd);
    grid->addWidget(new QLabel(QStringLiteral("Designators")), 0, 0);
    const char* courses[] = {"Short Course Meters", "Long Course Meters", "Short Course Yards"};
    for (int c = 0; c < 3; ++c) {
        auto* l = new QLabel(QString::fromLatin1(courses[c]));
        l->setObjectName(QStringLiteral("lblCourse(%1)").arg(c));
        grid->addWidget(l, c + 1, 0);
    }
    for (int i = 0; i < 48; ++i) {
        txtTime[i] = new QLineEdit;
        txtTime[i]->setObjectName(QStringLiteral("txtTime(%1)").arg(i));
        txtTime[i]->setReadOnly(true);
        txtTime[i]->setFixedWidth(72);
        grid->addWidget(txtTime[i], i / 12, 1 + i % 12);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdImport(0)"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdImport(1)"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdImport_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdImport_Click(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* help = new QLabel(QStringLiteral("The first set of standards from the selected file is displayed to help you "
                                           "better identify this standard file.  You can change the Standard Name, "
                                           "Description or Date before importing.  The name is what KVR-E will use "
                                           "for this standard."));
    help->setObjectName(QStringLiteral("lblHelp"));
    help->setWordWrap(true);

    auto* fileRow = new QHBoxLayout;
    auto* prompt = new QLabel(QStringLiteral("Import File Name:"));
    prompt->setObjectName(QStringLiteral("lbPrompt"));
    fileRow->addWidget(prompt);
    fileRow->addWidget(lblFileName, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(fileRow);
    main->addWidget(standard);
    main->addWidget(frameStd);
    main->addWidget(help);
    main->addLayout(buttons);
    new ChildWindow(this, &ws);
}

bool frmImpSt::OpenStandardFile() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Standard");
    spec.folder = importStartFolder(m_ws.database());
    spec.filters = {QStringLiteral("Standard files (*.st*)")};
    m_shortName.clear();
    const QString path = prompt().openFile(spec);
    if (path.isEmpty()) return false;
    lblFileName->setText(path);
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
    for (int i = 0; i < 12; ++i) txtTime[i]->setText(i < slotCount ? m_content.codes.at(i) : QString());
    txtStdName->setText(m_shortName);
    txtYear->setText(m_content.year);
    txtDescript->setText(m_content.description);
    frameStd->setTitle(previewCaption(m_content));
    const auto times = previewTimes(m_content);
    for (int n = 0; n < kTimeSlots; ++n) txtTime[12 + n]->setText(times.at(n));
}

void frmImpSt::cmdImport_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    Session& s = m_ws.session();
    db::Database& db = m_ws.database();
    const QString typed = txtStdName->text().trimmed().toUpper();
    if (typed != m_shortName) {
        const QString old = m_shortName;
        const QString renamed = basUtil::ValidTableName(txtStdName->text());
        txtStdName->setText(renamed);
        if (MsgBox(QStringLiteral("You have changed the standard name from ") + old + QStringLiteral(" to ") + renamed +
                       QStringLiteral(".\r\nDo you want to continue with this new name?"),
                   mb::YesNo) != MsgResult::Yes) {
            txtStdName->setFocus();
            return;
        }
        m_shortName = renamed;
    }
    QString reason;
    const ImportName status = importNameStatus(db, m_shortName, reason);
    if (status == ImportName::Invalid || status == ImportName::OtherTable) {
        MsgBox(reason);
        txtStdName->setFocus();
        return;
    }
    if (status == ImportName::Standard &&
        MsgBox(QStringLiteral("A time standard file by the name of ") + m_shortName + QStringLiteral(" is already in the ") +
                   s.gDBName + QStringLiteral(" database.\r\nDo you want to overwrite it?"),
               mb::YesNo) != MsgResult::Yes) {
        MsgBox(QStringLiteral("User canceled import."));
        return;
    }
    const Outcome o = importStandard(s, db, m_shortName, m_content, txtYear->text(), txtDescript->text(),
                                     status == ImportName::Standard);
    // The imported standard is current now; the windows that show standards follow.
    if (o.ok) m_ws.notifyStandardsChanged();
    MsgBox(o.message);
    if (o.ok) accept();
}

} // namespace kvr
