/*
 * Runs a dialog that turns option clicks and typed ages or distances into one row of a standard's
 * table. The form object m_form holds the state: the handlers pass each input to it, and showForm
 * reads it back into the controls. Saving first lets the form check itself, then writes its
 * values, announces the row's key and clears the form. Edit mode then closes the dialog, while add
 * mode leaves it open for another row.
 */
#include "ui/standards/frmStanAdd.h"

#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmStanAdd.h"

#include <QButtonGroup>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace kvr {

using namespace standards;

frmStanAdd::frmStanAdd(Workspace& ws, const QString& table, SexFilter filter, const StandardRow* row, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_table(table), m_forEdit(row != nullptr),
      m_ui(new Ui::frmStanAdd) {
    m_ui->setupUi(this);
    nameArrays(this);
    SSOAge = OptionArray::find(this, QStringLiteral("SSOAge"));
    SSOptDist = OptionArray::find(this, QStringLiteral("SSOptDist"));
    SSOptStroke = OptionArray::find(this, QStringLiteral("SSOptStroke"), 1);
    SSOSex = OptionArray::find(this, QStringLiteral("SSOSex"));
    SSOI_R = OptionArray::find(this, QStringLiteral("SSOI_R"));
    txtAge[0] = m_ui->txtAge__0;
    txtAge[1] = m_ui->txtAge__1;
    // The validator still lets a box be emptied, so the form can receive an empty text as well as
    // 0 to 99.
    for (QLineEdit* box : txtAge) box->setValidator(new QIntValidator(0, 99, box));
    reserveLabelRoom(m_ui->lblAge, basUtil::AgeRangeLabelTexts());
    m_ui->txtDist->setValidator(new QIntValidator(0, 99999, m_ui->txtDist));
    m_ui->lblInfo->setText(StandardRowForm::instructions());
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, [this] { cmdSave_Click(0); });
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, [this] { cmdSave_Click(1); });
    acceptOnEnter(m_ui->cmdSave__0);

    // Choices go to the form; the form's state is shown back.
    connect(SSOAge.group(), &QButtonGroup::idClicked, this, [this](int k) {
        m_form.chooseAge(k);
        showForm();
    });
    connect(SSOptDist.group(), &QButtonGroup::idClicked, this, [this](int k) {
        m_form.chooseDistance(k);
        showForm();
    });
    // These three only record the choice. Age and distance clicks also repaint, since the text and
    // enabled state of their boxes come from the form.
    connect(SSOptStroke.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseStroke(k); });
    connect(SSOSex.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseSex(k); });
    connect(SSOI_R.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseKind(k); });
    // textEdited fires for the user's typing but not for setText, so showForm can fill the boxes
    // without feeding the form again.
    for (int box = 0; box < 2; ++box)
        connect(txtAge[box], &QLineEdit::textEdited, this, [this, box](const QString& text) {
            m_form.typeAge(box, text);
            // Only the label is refreshed here: a full showForm would call setText on the box
            // being typed in and move its cursor to the end.
            m_ui->lblAge->setText(m_form.ageLabel());
        });
    connect(m_ui->txtDist, &QLineEdit::textEdited, this, [this](const QString& text) { m_form.typeDistance(text); });

    if (row) {
        m_ownKey = row->std;
        m_form.load(*row);
    }
    // Applied after the row is loaded, so the filter acts on the row's values and not on a blank
    // form.
    if (filter != SexFilter::Both) {
        m_form.forceSex(filter);
        if (!m_forEdit) MsgBox(StandardRowForm::sexFilterMessage(filter));
    }
    showForm();
    new ChildWindow(this, &ws);
}

// Defined here, where Ui::frmStanAdd is a complete type, as the unique_ptr needs to delete it.
frmStanAdd::~frmStanAdd() = default;

void frmStanAdd::showForm() {
    // Each group shows the form's choice, or none.
    const std::pair<OptionArray*, int> choices[] = {{&SSOAge, m_form.ageOption()},
                                                    {&SSOptDist, m_form.distanceOption()},
                                                    {&SSOptStroke, m_form.strokeOption()},
                                                    {&SSOSex, m_form.sexOption()},
                                                    {&SSOI_R, m_form.kindOption()}};
    for (const auto& [options, chosen] : choices) {
        // Cleared first, so that a group without a choice doesn't keep its earlier button.
        options->clear();
        options->select(chosen);
    }
    for (int box = 0; box < 2; ++box) {
        txtAge[box]->setText(m_form.ageBox(box));
        txtAge[box]->setEnabled(m_form.ageBoxesEnabled());
    }
    m_ui->lblAge->setText(m_form.ageLabel());
    m_ui->txtDist->setText(m_form.distanceBox());
    m_ui->txtDist->setEnabled(m_form.distanceBoxEnabled());
    // With 0 as the disabled option, button 0 is greyed and button 1 stays usable; a value other
    // than 0 or 1 leaves both enabled.
    for (int k = 0; k < 2; ++k) SSOSex[k]->setEnabled(m_form.disabledSexOption() != k);
}

void frmStanAdd::ClearForm() {
    m_form.clear();
    showForm();
}

void frmStanAdd::cmdSave_Click(int index) {
    // Leaving this way writes nothing, but rows already added while the dialog was open stay
    // written.
    if (index != 0) {
        reject();
        return;
    }
    const Outcome ok = m_form.StandardOK();
    if (!ok.ok) {
        MsgBox(ok.message);
        return;
    }
    // Key 0 stands for a new row; edit mode passes the key of the row it was opened with. On
    // failure the entries stay in place for another try.
    const Outcome written = saveStandardRow(m_ws.database(), m_table, m_form.values(), m_forEdit ? m_ownKey : 0);
    if (!written.ok) {
        MsgBox(written.message);
        return;
    }
    // On success the outcome's count carries the key of the written row.
    m_savedKey = written.count;
    // The browser shows the row written as its current one (the windows that show standards follow
    // the database's notice).
    emit saved(m_savedKey);
    ClearForm();
    if (m_forEdit) accept();
}

} // namespace kvr
