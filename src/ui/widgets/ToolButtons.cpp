#include "ui/widgets/ToolButtons.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace kvr {

namespace {

// The standard icons a style has made for the toolbars, kept with the style (and gone with it).
struct StyleIcons : QObject {
    using QObject::QObject;
    QHash<int, QIcon> icons;
};

// The style's standard icon in its smallest form, made once per process and style: the style's own
// icon decodes every size it has (up to 128 pixels) when it is made, and a new icon each time a
// window opens would read its pictures again and miss the pixmap cache.
QIcon standardIcon(QStyle* style, QStyle::StandardPixmap which) {
    static const QString name = QStringLiteral("kvrToolButtonIcons");
    auto* kept = static_cast<StyleIcons*>(style->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (!kept) {
        kept = new StyleIcons(style);
        kept->setObjectName(name);
    }
    auto it = kept->icons.find(int(which));
    if (it == kept->icons.end()) {
        const QPixmap smallest = style->standardPixmap(which);
        it = kept->icons.insert(int(which), smallest.isNull() ? style->standardIcon(which) : QIcon(smallest));
    }
    return *it;
}

} // namespace

QToolBar* makeToolButtons(QWidget* owner, const QList<ToolCommand>& tools) {
    auto* toolbar = new QToolBar(owner);
    toolbar->setIconSize(QSize(20, 20));
    for (const ToolCommand& t : tools) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QStringLiteral("SSCTool(%1)").arg(t.index));
        button->setText(t.caption);
        button->setToolTip(t.tip);
        button->setIcon(standardIcon(owner->style(), t.icon));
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
