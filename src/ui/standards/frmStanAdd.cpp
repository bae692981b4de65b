#include "ui/standards/frmStanAdd.h"

#include "core/session/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

using namespace standards;

namespace {

QGroupBox* frame(const QString& title, const QString& name) {
    auto* g = new QGroupBox(title);
    g->setObjectName(name);
    return g;
}

QLineEdit* numberBox(const QString& name, int length) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(length);
    e->setValidator(new QIntValidator(0, length == 2 ? 99 : 99999, e));
    e->setMaximumWidth(60);
    return e;
}

} // namespace

frmStanAdd::frmStanAdd(Workspace& ws, const QString& table, SexFilter filter, const StandardRow* row, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_table(table), m_forEdit(row != nullptr) {
    setObjectName(QStringLiteral("frmStanAdd"));
    setWindowTitle(QStringLiteral("Add/Edit One Standard"));

    SSOAge = OptionArray::create(this, QStringLiteral("SSOAge"),
                                 {"6 && Under", "8 && Under", "10 && Under", "15 && Over", "Open/Senior", "7 - 8", "9 - 10",
                                  "11 - 12", "13 - 14", "15 - 16", "17 - 18", "Other", "8-8", "9-9", "10-10", "11-11",
                                  "12-12", "13-13", "14-14", "15-15", "16-16", "17-17", "18-18", "15 - 18"});
    SSOptDist = OptionArray::create(this, QStringLiteral("SSOptDist"),
                                    {"25", "50", "100", "200", "400", "500", "800", "1000", "1500", "1650", "Other"});
    SSOptStroke = OptionArray::create(this, QStringLiteral("SSOptStroke"), {"Free", "Back", "Breast", "Fly", "Medley"}, 1);
    SSOSex = OptionArray::create(this, QStringLiteral("SSOSex"), {"Male", "Female"});
    SSOI_R = OptionArray::create(this, QStringLiteral("SSOI_R"), {"Individual", "Relay"});
    txtAge[0] = numberBox(QStringLiteral("txtAge(0)"), 2);
    txtAge[1] = numberBox(QStringLiteral("txtAge(1)"), 2);
    txtDist = numberBox(QStringLiteral("txtDist"), 5);
    lblAge = new QLabel;
    lblAge->setObjectName(QStringLiteral("lblAge"));
    lblInfo = new QLabel(StandardRowForm::instructions());
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    // Age range: the 12 ranges in the first column, the single ages and 15 - 18 in the second.
    QGroupBox* ages = frame(QStringLiteral("Age Range"), QStringLiteral("fraAge"));
    auto* ageGrid = new QGridLayout(ages);
    for (int i = 0; i < 24; ++i) ageGrid->addWidget(SSOAge[i], i < 12 ? i : i - 12, i < 12 ? 0 : 1);
    auto* typed = new QHBoxLayout;
    typed->addWidget(new QLabel(QStringLiteral("Low Age")));
    typed->addWidget(txtAge[0]);
    typed->addWidget(new QLabel(QStringLiteral("High Age")));
    typed->addWidget(txtAge[1]);
    typed->addWidget(lblAge, 1);
    ageGrid->addLayout(typed, 12, 0, 1, 2);

    QGroupBox* distances = frame(QStringLiteral("Distance "), QStringLiteral("fraDist"));
    auto* distGrid = new QGridLayout(distances);
    for (int i = 0; i <= 10; ++i) distGrid->addWidget(SSOptDist[i], i % 6, i / 6);
    distGrid->addWidget(txtDist, 5, 1);

    QGroupBox* strokes = frame(QStringLiteral("Stroke "), QStringLiteral("fraStroke"));
    auto* strokeBox = new QVBoxLayout(strokes);
    for (int i = 1; i <= 5; ++i) strokeBox->addWidget(SSOptStroke[i]);

    QGroupBox* sexes = frame(QStringLiteral("Gender"), QStringLiteral("fraSex"));
    auto* sexBox = new QVBoxLayout(sexes);
    sexBox->addWidget(SSOSex[0]);
    sexBox->addWidget(SSOSex[1]);
    QGroupBox* kinds = frame(QStringLiteral("Ind/Relay"), QStringLiteral("fraIR"));
    auto* kindBox = new QVBoxLayout(kinds);
    kindBox->addWidget(SSOI_R[0]);
    kindBox->addWidget(SSOI_R[1]);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdSave(0)"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdSave(1)"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdSave_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdSave_Click(1); });

    auto* right = new QVBoxLayout;
    right->addWidget(distances);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(strokes);
    auto* small = new QVBoxLayout;
    small->addWidget(sexes);
    small->addWidget(kinds);
    row2->addLayout(small);
    right->addLayout(row2);
    auto* top = new QHBoxLayout;
    top->addWidget(ages);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lblInfo);
    main->addLayout(buttons);

    // The keyboard goes through the controls in the order of the form: ages, distance, stroke,
    // gender, kind, then the buttons.
    QList<QWidget*> order;
    for (int i = 0; i < 24; ++i) order << SSOAge[i];
    order << txtAge[0] << txtAge[1];
    for (int i = 0; i <= 10; ++i) order << SSOptDist[i];
    order << txtDist;
    for (int i = 1; i <= 5; ++i) order << SSOptStroke[i];
    order << SSOSex[0] << SSOSex[1] << SSOI_R[0] << SSOI_R[1] << ok << cancel;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

    // Choices go to the form; the form's state is shown back.
    connect(SSOAge.group(), &QButtonGroup::idClicked, this, [this](int k) {
        m_form.chooseAge(k);
        showForm();
    });
    connect(SSOptDist.group(), &QButtonGroup::idClicked, this, [this](int k) {
        m_form.chooseDistance(k);
        showForm();
    });
    connect(SSOptStroke.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseStroke(k); });
    connect(SSOSex.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseSex(k); });
    connect(SSOI_R.group(), &QButtonGroup::idClicked, this, [this](int k) { m_form.chooseKind(k); });
    for (int box = 0; box < 2; ++box)
        connect(txtAge[box], &QLineEdit::textEdited, this, [this, box](const QString& text) {
            m_form.typeAge(box, text);
            lblAge->setText(m_form.ageLabel());
        });
    connect(txtDist, &QLineEdit::textEdited, this, [this](const QString& text) { m_form.typeDistance(text); });

    if (row) {
        m_ownKey = row->std;
        m_form.load(*row);
    }
    if (filter != SexFilter::Both) {
        m_form.forceSex(filter);
        if (!m_forEdit) MsgBox(StandardRowForm::sexFilterMessage(filter));
    }
    showForm();
    new ChildWindow(this, &ws);
}

frmStanAdd::~frmStanAdd() = default;

void frmStanAdd::showForm() {
    // Each group shows the form's choice, or none.
    const std::pair<OptionArray*, int> choices[] = {{&SSOAge, m_form.ageOption()},
                                                    {&SSOptDist, m_form.distanceOption()},
                                                    {&SSOptStroke, m_form.strokeOption()},
                                                    {&SSOSex, m_form.sexOption()},
                                                    {&SSOI_R, m_form.kindOption()}};
    for (const auto& [options, chosen] : choices) {
        options->clear();
        options->select(chosen);
    }
    for (int box = 0; box < 2; ++box) {
        txtAge[box]->setText(m_form.ageBox(box));
        txtAge[box]->setEnabled(m_form.ageBoxesEnabled());
    }
    lblAge->setText(m_form.ageLabel());
    txtDist->setText(m_form.distanceBox());
    txtDist->setEnabled(m_form.distanceBoxEnabled());
    for (int k = 0; k < 2; ++k) SSOSex[k]->setEnabled(m_form.disabledSexOption() != k);
}

void frmStanAdd::ClearForm() {
    m_form.clear();
    showForm();
}

void frmStanAdd::cmdSave_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    const Outcome ok = m_form.StandardOK();
    if (!ok.ok) {
        MsgBox(ok.message);
        return;
    }
    const Outcome written = saveStandardRow(m_ws.database(), m_table, m_form.values(), m_forEdit ? m_ownKey : 0);
    if (!written.ok) {
        MsgBox(written.message);
        return;
    }
    m_savedKey = written.count;
    // The windows that show standards follow; the browser shows the row written as its current one.
    m_ws.notifyStandardsChanged();
    emit saved(m_savedKey);
    ClearForm();
    if (m_forEdit) accept();
}

} // namespace kvr
