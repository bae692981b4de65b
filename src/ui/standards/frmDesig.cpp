/*
 * Fills and reads the boxes for one standard's name, year, description and twelve designators. The
 * constructor either loads a stored definition or offers a list of standards to copy from.
 * cmdDone_Click gathers the boxes into a StandardDefinition and takes one of three ways: copy,
 * create or save. The write goes through changeStandards, and the Outcome decides whether the
 * dialog closes or stays open with the typed text.
 */
#include "ui/standards/frmDesig.h"

#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmDesig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvr {

using namespace standards;

frmDesig::frmDesig(Workspace& ws, bool forEdit, const QString& standard, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_forEdit(forEdit), m_standard(forEdit ? standard.trimmed() : QString()),
      m_ui(new Ui::frmDesig) {
    m_ui->setupUi(this);
    // setupUi has to come first, as it creates the boxes. findChild gives null for a name it
    // cannot find and the loop uses its results at once, so the form must hold boxes 0 to 11 of
    // both arrays.
    nameArrays(this);
    // A designator is a code of four capitals beside its description.
    for (int i = 0; i < 12; ++i) {
        txtDesig[i] = findChild<QLineEdit*>(arrayName(QStringLiteral("txtDesig"), i));
        txtDescript[i] = findChild<QLineEdit*>(arrayName(QStringLiteral("txtDescript"), i));
        fitBoxTo(txtDesig[i], QStringLiteral("WWWW"));
        showCharacters(txtDescript[i], txtDescript[i]->maxLength());
    }
    fitBoxTo(m_ui->txtStdName, QStringLiteral("WWWWWWWW"));
    fitBoxTo(m_ui->txtYear, QStringLiteral("0000"));
    showCharacters(m_ui->txtStdDescript, m_ui->txtStdDescript->maxLength());
    connect(m_ui->cmdDone__0, &QPushButton::clicked, this, [this] { cmdDone_Click(0); });
    connect(m_ui->cmdDone__1, &QPushButton::clicked, this, [this] { cmdDone_Click(1); });
    acceptOnEnter(m_ui->cmdDone__0);

    if (m_forEdit) {
        // The definition of the standard given, as stored.
        m_ui->ssfCopy->hide();
        StandardDefinition d;
        if (!m_standard.isEmpty() && ws.isOpen()) readDefinition(ws.database(), m_standard, d);
        for (int i = 0; i < 12; ++i) {
            txtDesig[i]->setText(d.codes[i]);
            // The text of a slot without a code is left out, so saving afterwards passes an empty
            // text for that slot.
            txtDescript[i]->setText(d.codes[i].isEmpty() ? QString() : d.texts[i]);
        }
        m_ui->txtStdName->setText(m_standard);
        m_ui->txtYear->setText(d.year);
        m_ui->txtStdDescript->setText(d.description);
    } else {
        fillStandardsCombo(m_ui->cboStandards, ws, QString());
    }
    new ChildWindow(this, &ws);
}

frmDesig::~frmDesig() = default;

void frmDesig::cmdDone_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    db::Database& db = m_ws.database();
    StandardDefinition d;
    d.name = m_ui->txtStdName->text().trimmed().toUpper();
    d.year = m_ui->txtYear->text();
    d.description = m_ui->txtStdDescript->text();
    for (int i = 0; i < 12; ++i) {
        d.codes[i] = txtDesig[i]->text();
        d.texts[i] = txtDescript[i]->text();
    }
    const auto refuse = [](const Outcome& o, QLineEdit* focus) {
        MsgBox(o.message);
        if (focus) focus->setFocus();
    };
    if (d.name.isEmpty()) {
        refuse(checkNewStandardName(db, d.name), m_ui->txtStdName);
        return;
    }
    if (!m_forEdit) {
        const Outcome name = checkNewStandardName(db, d.name);
        if (!name.ok) {
            refuse(name, m_ui->txtStdName);
            return;
        }
        // Empty entry data means no source was picked, and the typed designators are used instead.
        // With a source the method returns inside this block, so GoodDesigs does not run for a
        // copy.
        const QString source = m_ui->cboStandards->currentData().toString();
        if (!source.isEmpty()) {
            if (MsgBox(QStringLiteral("Copy ") + source + QStringLiteral(" into ") + d.name + QLatin1Char('?'),
                       mb::YesNo) != MsgResult::Yes)
                return;
            const Outcome copied =
                m_ws.changeStandards([&](db::Database& target) { return copyStandard(target, source, d); });
            MsgBox(copied.message);
            if (copied.ok) accept();
            return;
        }
    }
    const Outcome designators = GoodDesigs(d.codes);
    if (!designators.ok) {
        // Here focus is an index into the twelve boxes: 3 puts the cursor in txtDesig[3], the
        // fourth one.
        refuse(designators, txtDesig[designators.focus]);
        return;
    }
    const Outcome saved = m_ws.changeStandards([&](db::Database& target) {
        return m_forEdit ? saveDefinition(target, m_standard, d) : createStandard(target, d);
    });
    if (!saved.ok) {
        // Here focus 0 stands for the name box, unlike above, where 0 is the first designator box.
        // Another value leaves the cursor where it is.
        refuse(saved, saved.focus == 0 ? m_ui->txtStdName : nullptr);
        return;
    }
    accept();
}

} // namespace kvr
