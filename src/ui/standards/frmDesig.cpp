#include "ui/standards/frmDesig.h"

#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"

#include <QComboBox>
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

namespace {
QLineEdit* textBox(const QString& name, int length, int width) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(length);
    e->setFixedWidth(width);
    return e;
}
} // namespace

frmDesig::frmDesig(Workspace& ws, bool forEdit, const QString& standard, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_forEdit(forEdit), m_standard(forEdit ? standard.trimmed() : QString()) {
    setObjectName(QStringLiteral("frmDesig"));
    setWindowTitle(QStringLiteral("Standard Definition"));

    txtStdName = textBox(QStringLiteral("txtStdName"), 8, 90);
    txtYear = textBox(QStringLiteral("txtYear"), 4, 50);
    txtStdDescript = textBox(QStringLiteral("txtStdDescript"), 25, 220);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Standard Name:"), txtStdName);
    head->addRow(QStringLiteral("Year:"), txtYear);
    head->addRow(QStringLiteral("Description:"), txtStdDescript);

    auto* designators = new QGroupBox(QStringLiteral("Designators"));
    designators->setObjectName(QStringLiteral("fraDesig"));
    auto* grid = new QGridLayout(designators);
    grid->addWidget(new QLabel(QStringLiteral("Designator")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Description")), 0, 2);
    for (int i = 0; i < 12; ++i) {
        auto* number = new QLabel(QString::number(i + 1));
        number->setObjectName(QStringLiteral("lblDesig(%1)").arg(i));
        txtDesig[i] = textBox(QStringLiteral("txtDesig(%1)").arg(i), 4, 60);
        txtDescript[i] = textBox(QStringLiteral("txtDescript(%1)").arg(i), 15, 150);
        grid->addWidget(number, i + 1, 0);
        grid->addWidget(txtDesig[i], i + 1, 1);
        grid->addWidget(txtDescript[i], i + 1, 2);
    }
    auto* faster = new QLabel(QStringLiteral("Faster"));
    faster->setObjectName(QStringLiteral("lblSpeed(0)"));
    auto* slower = new QLabel(QStringLiteral("Slower"));
    slower->setObjectName(QStringLiteral("lblSpeed(1)"));
    grid->addWidget(faster, 1, 3);
    grid->addWidget(slower, 12, 3);

    ssfCopy = new QGroupBox(QStringLiteral("Copy Existing Standards File"));
    ssfCopy->setObjectName(QStringLiteral("ssfCopy"));
    cboStandards = new QComboBox;
    cboStandards->setObjectName(QStringLiteral("cboStandards"));
    auto* copyBox = new QFormLayout(ssfCopy);
    copyBox->addRow(QStringLiteral("Available Standards:"), cboStandards);

    lblInfo = new QLabel(QStringLiteral("Add Designators from top to bottom starting in box 1 and progressing to box "
                                        "12.  You can have from 1 to 12 Designators but you can't skip any boxes."));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdDone(0)"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdDone(1)"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdDone_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdDone_Click(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(ssfCopy);
    left->addWidget(lblInfo);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(designators);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);

    // The keyboard goes through the name, year and description, then each designator's code and
    // description, the copy list, and the buttons.
    QList<QWidget*> order{txtStdName, txtYear, txtStdDescript};
    for (int i = 0; i < 12; ++i) order << txtDesig[i] << txtDescript[i];
    order << cboStandards << ok << cancel;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

    if (m_forEdit) {
        // The definition of the standard given, as stored.
        ssfCopy->hide();
        StandardDefinition d;
        if (!m_standard.isEmpty() && ws.isOpen()) readDefinition(ws.database(), m_standard, d);
        for (int i = 0; i < 12; ++i) {
            txtDesig[i]->setText(d.codes[i]);
            txtDescript[i]->setText(d.codes[i].isEmpty() ? QString() : d.texts[i]);
        }
        txtStdName->setText(m_standard);
        txtYear->setText(d.year);
        txtStdDescript->setText(d.description);
    } else {
        fillStandardsCombo(cboStandards, ws, QString());
    }
    new ChildWindow(this, &ws);
}

void frmDesig::cmdDone_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    Session& s = m_ws.session();
    db::Database& db = m_ws.database();
    StandardDefinition d;
    d.name = txtStdName->text().trimmed().toUpper();
    d.year = txtYear->text();
    d.description = txtStdDescript->text();
    for (int i = 0; i < 12; ++i) {
        d.codes[i] = txtDesig[i]->text();
        d.texts[i] = txtDescript[i]->text();
    }
    const auto refuse = [](const Outcome& o, QLineEdit* focus) {
        MsgBox(o.message);
        if (focus) focus->setFocus();
    };
    if (d.name.isEmpty()) {
        refuse(checkNewStandardName(db, d.name), txtStdName);
        return;
    }
    if (!m_forEdit) {
        const Outcome name = checkNewStandardName(db, d.name);
        if (!name.ok) {
            refuse(name, txtStdName);
            return;
        }
        const QString source = cboStandards->currentData().toString();
        if (!source.isEmpty()) {
            if (MsgBox(QStringLiteral("Copy ") + source + QStringLiteral(" into ") + d.name + QLatin1Char('?'),
                       mb::YesNo) != MsgResult::Yes)
                return;
            const Outcome copied = copyStandard(s, db, source, d);
            if (copied.ok) m_ws.notifyStandardsChanged();
            MsgBox(copied.message);
            if (copied.ok) accept();
            return;
        }
    }
    const Outcome designators = GoodDesigs(d.codes);
    if (!designators.ok) {
        refuse(designators, txtDesig[designators.focus]);
        return;
    }
    const Outcome saved = m_forEdit ? saveDefinition(s, db, m_standard, d) : createStandard(s, db, d);
    if (!saved.ok) {
        refuse(saved, saved.focus == 0 ? txtStdName : nullptr);
        return;
    }
    m_ws.notifyStandardsChanged();
    accept();
}

} // namespace kvr
