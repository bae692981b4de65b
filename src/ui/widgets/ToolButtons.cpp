#include "ui/widgets/ToolButtons.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace kvr {

QToolBar* makeToolButtons(QWidget* owner, const QList<ToolCommand>& tools) {
    auto* toolbar = new QToolBar(owner);
    toolbar->setIconSize(QSize(20, 20));
    for (const ToolCommand& t : tools) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QStringLiteral("SSCTool(%1)").arg(t.index));
        button->setText(t.caption);
        button->setToolTip(t.tip);
        button->setIcon(owner->style()->standardIcon(t.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (t.run)
            QObject::connect(button, &QToolButton::clicked, owner, t.run);
        else
            button->setEnabled(false);
        if (t.separatorBefore) toolbar->addSeparator();
        toolbar->addWidget(button);
    }
    return toolbar;
}

QAction* addCommand(QWidget* owner, QObject* window, const char* name, const char* caption, std::function<void()> run) {
    auto* a = new QAction(QString::fromLatin1(caption), owner);
    a->setObjectName(QString::fromLatin1(name));
    if (run)
        QObject::connect(a, &QAction::triggered, window, std::move(run));
    else
        a->setEnabled(false);
    owner->addAction(a);
    return a;
}

} // namespace kvr
