#pragma once

#include "core/app/AppPaths.h"
#include "platform_gui/help/HelpWindow.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>

namespace kvrtest {

// A control's text as a help page names it: no access-key marks, one blank between words, no
// function key after a dash ("Add Single - F2"), no closing colon, point or ellipsis, any letter case.
inline QString namedAs(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    static const QRegularExpression functionKey(QStringLiteral("\\s+-\\s+F\\d+\\s*$"));
    text = text.simplified().remove(functionKey);
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.trimmed().toLower();
}

// Every text the window shows on its controls, as namedAs() gives it: buttons with their tips,
// labels, group titles, tabs, menu and toolbar commands, list entries, grid headings and the
// window's title.
inline QSet<QString> controlTexts(QWidget* window) {
    QSet<QString> texts{namedAs(window->windowTitle())};
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        texts << namedAs(b->text()) << namedAs(b->toolTip());
    for (QLabel* l : window->findChildren<QLabel*>())
        texts << namedAs(QTextDocumentFragment::fromHtml(l->text()).toPlainText());
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) texts << namedAs(g->title());
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << namedAs(t->tabText(i));
    for (QAction* a : window->findChildren<QAction*>()) texts << namedAs(a->text());
    for (QComboBox* c : window->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) texts << namedAs(c->itemText(i));
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
        if (!h->model()) continue;
        const int count = h->orientation() == Qt::Horizontal ? h->model()->columnCount() : h->model()->rowCount();
        for (int i = 0; i < count; ++i) texts << namedAs(h->model()->headerData(i, h->orientation()).toString());
    }
    // A text with a note in brackets after it ("YO (Show Yards Only)") is named without the note.
    static const QRegularExpression note(QStringLiteral("\\s*\\(.*\\)$"));
    for (const QString& t : QSet<QString>(texts)) {
        QString bare = t;
        if (bare.remove(note) != t && !bare.isEmpty()) texts << namedAs(bare);
    }
    return texts;
}

// The names a window's help page (help/<objectName>.html, or the page its help-page property names)
// sets in bold that none of the window's controls carries: there a bold name is a control of that
// window, and a path "View > Last Entered First" names a menu and its command. Empty for a window
// without a page of its own.
inline QStringList helpNamesAbsent(QWidget* window) {
    const QVariant named = window->property(kvr::basErrors::kHelpPageProperty);
    const QString name = named.isValid() ? named.toString() : window->objectName();
    QFile page(kvr::AppPaths::programFile(QStringLiteral("help/%1.html").arg(name)));
    if (name.isEmpty() || !page.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(page.readAll());
    const QSet<QString> texts = controlTexts(window);
    QStringList out;
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = bold.globalMatch(html); it.hasNext();) {
        const QString name = QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
        bool found = true;
        for (const QString& part : name.split(QStringLiteral(" > ")))
            found = found && texts.contains(namedAs(part));
        if (!found) out << QStringLiteral("its help page names \"%1\", which it does not show").arg(name.simplified());
    }
    return out;
}

} // namespace kvrtest
