#pragma once

#include "support/DataCheck.h"
#include "support/KeyboardWalk.h"
#include "support/WindowTest.h"

#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace kvrtest {

// What a window shows of the data, as its user reads it: each grid's rows (cell texts and ticks),
// each list box's entries and each named label's text, by object name; and each grid's current row.
struct ShownData {
    QMap<QString, QStringList> rows;
    QMap<QString, QStringList> choices;
    QMap<QString, QString> labels;
    QMap<QString, int> current;
    QMap<QString, bool> options;   // each named option's state
    QMap<QString, QString> picked; // each list box's chosen entry

    // A row as the user reads it: each cell's text, with its tick where it has one.
    static QString rowText(const QAbstractItemModel* model, int row) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex at = model->index(row, c);
            QString cell = at.data().toString();
            const QVariant tick = at.data(Qt::CheckStateRole);
            if (tick.isValid())
                cell += tick.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            cells << cell;
        }
        return cells.join(QLatin1Char('|'));
    }
    // The grids and lists of window that show its data (not a list box's own drop-down list).
    static QList<QAbstractItemView*> viewsOf(const QWidget* window) {
        QList<QAbstractItemView*> out;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            bool inBox = view->objectName().isEmpty() || !view->model();
            for (QWidget* p = view->parentWidget(); p && p != window && !inBox; p = p->parentWidget())
                inBox = qobject_cast<QComboBox*>(p) != nullptr;
            if (!inBox) out << view;
        }
        return out;
    }
    static ShownData of(const QWidget* window) {
        ShownData out;
        for (QAbstractItemView* view : viewsOf(window)) {
            const QAbstractItemModel* model = view->model();
            QStringList rows;
            for (int r = 0; r < model->rowCount(); ++r) rows << rowText(model, r);
            out.rows.insert(view->objectName(), rows);
            out.current.insert(view->objectName(), view->currentIndex().row());
        }
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            if (box->objectName().isEmpty() || box->objectName().startsWith(QLatin1String("qt_"))) continue;
            QStringList entries;
            for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
            out.choices.insert(box->objectName(), entries);
            out.picked.insert(box->objectName(), box->currentText());
        }
        for (QRadioButton* option : window->findChildren<QRadioButton*>())
            if (!option->objectName().isEmpty()) out.options.insert(option->objectName(), option->isChecked());
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->objectName().isEmpty() && !label->objectName().startsWith(QLatin1String("qt_")) &&
                label->isVisibleTo(window))
                out.labels.insert(label->objectName(), label->text());
        return out;
    }
    // The text of a grid's current row (empty without one).
    QString currentText(const QString& view) const {
        const int row = current.value(view, -1);
        const QStringList shown = rows.value(view);
        return row >= 0 && row < shown.size() ? shown[row] : QString();
    }
    // Where this (an open window, after a change) shows other data than fresh (the same window opened
    // anew). The labels of a window speak of its current rows: they are compared where those agree.
    QStringList differencesFrom(const ShownData& fresh) const {
        QStringList out;
        bool sameRows = true;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            if (!fresh.rows.contains(it.key())) continue;
            if (*it != fresh.rows[it.key()])
                out << QStringLiteral("%1 shows rows\n  %2\nin place of\n  %3")
                           .arg(it.key(), it->join(QStringLiteral("\n  ")),
                                fresh.rows[it.key()].join(QStringLiteral("\n  ")));
            sameRows = sameRows && currentText(it.key()) == fresh.currentText(it.key());
        }
        for (auto it = choices.cbegin(); it != choices.cend(); ++it)
            if (fresh.choices.contains(it.key()) && *it != fresh.choices[it.key()])
                out << QStringLiteral("%1 offers %2 in place of %3")
                           .arg(it.key(), it->join(QLatin1Char(',')), fresh.choices[it.key()].join(QLatin1Char(',')));
        if (sameRows)
            for (auto it = labels.cbegin(); it != labels.cend(); ++it)
                if (fresh.labels.contains(it.key()) && *it != fresh.labels[it.key()])
                    out << QStringLiteral("%1 reads \"%2\" in place of \"%3\"")
                               .arg(it.key(), *it, fresh.labels[it.key()]);
        return out;
    }
    // Where a grid's current row went against where it was (before): kept where its row is still
    // shown, else on a neighbour of its place; a grid with rows has one.
    QStringList cursorProblems(const ShownData& before) const {
        QStringList out;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const int was = before.current.value(it.key(), -1), now = current.value(it.key(), -1);
            if (was < 0) continue;
            const QString had = before.currentText(it.key());
            if (it->isEmpty()) continue;
            if (now < 0)
                out << QStringLiteral("%1 has no current row (it was on \"%2\")").arg(it.key(), had);
            else if (it->contains(had) && (*it)[now] != had)
                out << QStringLiteral("%1 moved from \"%2\" to \"%3\"").arg(it.key(), had, (*it)[now]);
            else if (!it->contains(had) && std::abs(now - was) > 1)
                out << QStringLiteral("%1 moved from row %2 (gone) to row %3").arg(it.key()).arg(was).arg(now);
        }
        return out;
    }
};

// The windows of the sources that show rows of tables (they declare them to their child-window
// helper), by object name: the file's name, which is its window's.
inline QStringList windowsShowingTables(const QString& sources) {
    QStringList names;
    QDirIterator it(sources, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().contains(QLatin1String("/widgets/")) || !file.open(QIODevice::ReadOnly)) continue;
        if (file.readAll().contains("->showsTables(")) names << QFileInfo(file).completeBaseName();
    }
    names.sort();
    return names;
}

// The follow walk: windows left open while a command writes elsewhere must show what is stored
// (as the same window opened anew does), keep the user's row or a neighbour of it, and write
// nothing against a row that is gone when the user acts in them next (ticks, typing, Delete).
template <class Base> class FollowWalk : public Base {
protected:
    // Every open window's shown data, by object name.
    QMap<QString, ShownData> shownByAll(const QList<QPointer<QWidget>>& windows) const {
        QMap<QString, ShownData> out;
        for (const QPointer<QWidget>& w : windows)
            if (w && w->isVisible()) out.insert(w->objectName(), ShownData::of(w));
        return out;
    }

    // The user acts in each grid of window: a click on each tick box of its rows, a time typed into
    // each row's first cell that takes typing, and Delete on its current row (answered Yes). What
    // the acts open is closed at once.
    void actIn(QWidget* window) {
        QPointer<QWidget> guard(window);
        ModalCloser closer(window->isModal() ? window : nullptr);
        for (int pass = 0; pass < 3; ++pass) {
            if (!bringForward(guard)) return;
            for (const QPointer<QAbstractItemView>& view : viewPointers(guard)) {
                for (int r = 0; view && r < std::min(view->model()->rowCount(), 8); ++r)
                    for (int c = 0; view && c < view->model()->columnCount(); ++c) {
                        const QModelIndex at = view->model()->index(r, c);
                        const Qt::ItemFlags flags = at.flags();
                        if (!view->isVisible() || !(flags & Qt::ItemIsEnabled) || columnHidden(view, c)) continue;
                        if (pass == 0 && (flags & Qt::ItemIsUserCheckable)) {
                            this->clickCell(view, r, c);
                            this->settle();
                        } else if (pass == 1 && (flags & Qt::ItemIsEditable) && !(flags & Qt::ItemIsUserCheckable)) {
                            this->clickCell(view, r, c);
                            if (!editing(view)) QTest::keyClick(view, Qt::Key_F2);
                            if (editing(view)) {
                                this->type(QStringLiteral("15.00"));
                                this->key(Qt::Key_Return);
                            }
                            this->settle();
                            break; // one cell a row
                        }
                    }
                if (pass == 2 && view && view->isVisible() && view->currentIndex().isValid()) {
                    view->setFocus(Qt::OtherFocusReason);
                    script().answer(kvr::MsgResult::Yes);
                    this->key(Qt::Key_Delete);
                    this->settle();
                    if (script().pending() > 0) script().clear();
                }
            }
        }
    }

    // The user sets window (opened anew) to the options and list entries chosen in another of its
    // kind: what they show is compared as the same choices show it. A question a choice asks (an offer
    // to write) is answered No.
    void chooseAs(QWidget* window, const ShownData& other) {
        QPointer<QWidget> guard(window);
        if (!bringForward(guard)) return;
        for (int i = 0; i < 4; ++i) script().answer(kvr::MsgResult::No);
        for (auto it = other.options.cbegin(); it != other.options.cend(); ++it) {
            auto* option = guard ? guard->findChild<QRadioButton*>(it.key()) : nullptr;
            if (option && *it && !option->isChecked() && option->isVisible() && option->isEnabled()) {
                this->click(option);
                this->settle();
            }
        }
        for (auto it = other.picked.cbegin(); it != other.picked.cend(); ++it) {
            auto* box = guard ? guard->findChild<QComboBox*>(it.key()) : nullptr;
            if (!box || box->currentText() == *it || !box->isVisible() || !box->isEnabled()) continue;
            if (const int at = box->findText(*it); at >= 0) {
                this->pick(box, at);
                this->settle();
            }
        }
        script().clear();
    }

    // Makes window the active one as a click on its frame does; false once it is gone.
    bool bringForward(const QPointer<QWidget>& window) {
        if (!window) return false;
        if (qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            this->activate(window);
        } else {
            window->activateWindow();
            QApplication::setActiveWindow(window->window());
        }
        this->settle();
        return bool(window);
    }

private:
    static QList<QPointer<QAbstractItemView>> viewPointers(QWidget* window) {
        QList<QPointer<QAbstractItemView>> out;
        if (window)
            for (QAbstractItemView* view : ShownData::viewsOf(window)) out << view;
        return out;
    }
    static bool columnHidden(QAbstractItemView* view, int c) {
        auto* table = qobject_cast<QTableView*>(view);
        return table && table->isColumnHidden(c);
    }
    static bool editing(QAbstractItemView* view) {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != view->viewport() && view->viewport()->isAncestorOf(focus);
    }
};

} // namespace kvrtest
