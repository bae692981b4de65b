#include "ui/athletes/frmMerge.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmMerge::frmMerge(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(QStringLiteral("Duplicate Athlete Name Options"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(QStringLiteral(" Warning: You already have a swimmer on file with the same name"), this);
    warning->setObjectName(QStringLiteral("SSPWarning"));
    warning->setFrameShape(QFrame::Panel);
    warning->setFrameShadow(QFrame::Sunken);
    warning->setStyleSheet(QStringLiteral("font-weight: bold; padding: 6px;"));
    layout->addWidget(warning);
    layout->addWidget(new QLabel(QStringLiteral("You have Three Options:"), this));

    struct Choice {
        const char* caption;
        const char* line1;
        const char* line2;
    };
    static const Choice choices[] = {
        {"Merge", "Merge with the other swimmer on file.", "(Only if on a different Team)"},
        {"Save as is", "Save the record as entered.", ""},
        {"Continue Editing", "Return to editing this record.", ""},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(choices[i].caption), this);
        button->setObjectName(QStringLiteral("cmdMerge(%1)").arg(i));
        button->setMinimumWidth(120);
        QString explanation = QString::fromLatin1(choices[i].line1);
        if (*choices[i].line2) explanation += QLatin1Char('\n') + QString::fromLatin1(choices[i].line2);
        auto* label = new QLabel(explanation, this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        grid->addWidget(button, 0, i, Qt::AlignHCenter);
        grid->addWidget(label, 1, i);
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_option = i;
            accept();
        });
    }
    layout->addLayout(grid);
}

void frmMerge::reject() {
    m_option = 2;
    QDialog::reject();
}

} // namespace kvr
