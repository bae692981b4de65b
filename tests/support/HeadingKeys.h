#pragma once

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <functional>

#include <gtest/gtest.h>

namespace kvrtest {

// The keys that sort a list as a click on a heading does (Ctrl+1, Ctrl+2, ...): a window opened
// twice, its headings used first to last and back, once by their keys and once by clicks, shows
// the same after each step, and the clicks do change the order of its rows.
template <class Base> class HeadingKeys : public Base {
protected:
    using Base::Base;
    using Act = std::function<void(QWidget*)>;
    // Opens the window, runs act on it, closes it.
    using Opener = std::function<void(const Act&)>;

    static constexpr const char* kRows = "rows:";
    // What the grid shows: the headings' colours and fonts that mark the sort, then its rows.
    static QStringList shown(const QTableView* grid) {
        QStringList out;
        const QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color().name() + " " +
                       model->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color().name() + " " +
                       model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().toString();
        out << kRows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
            out << row.join('|');
        }
        return out;
    }

    // What the grid of that name shows at opening, then after each heading of sorting (the columns
    // whose headings sort, in the order of their keys) is used, first to last and back: by its key
    // with the keyboard in the grid named focus, or by a click.
    static QList<QStringList> sortedBy(const Opener& open, const QString& gridName, const QString& focusName,
                                       const QList<int>& sorting, bool keys) {
        QList<QStringList> out;
        QList<int> order;
        for (int n = 0; n < sorting.size(); ++n) order << n;
        for (int n = int(sorting.size()) - 1; n >= 0; --n) order << n;
        open([&](QWidget* window) {
            auto* grid = Base::template find<QTableView>(window, gridName);
            auto* focus = Base::template find<QTableView>(window, focusName);
            if (!grid || !focus) return;
            // The keyboard into the grid: a click, or Tab where the click lands on a part beside it.
            Base::click(focus);
            const auto inFocus = [focus] { return Base::focused() == focus || focus->isAncestorOf(Base::focused()); };
            for (int t = 0; t < 30 && !inFocus(); ++t) Base::key(Qt::Key_Tab);
            out << shown(grid);
            for (int n : order) {
                if (keys) {
                    EXPECT_TRUE(inFocus()) << (Base::focused() ? Base::focused()->objectName().toStdString() : "");
                    Base::key(Qt::Key_1 + n, Qt::ControlModifier);
                } else {
                    Base::clickHeading(grid, sorting[n]);
                }
                out << shown(grid);
            }
        });
        return out;
    }

    static void expectKeysSortAsClicks(const Opener& open, const QString& grid, const QString& focus,
                                       const QList<int>& sorting) {
        const QList<QStringList> byKeys = sortedBy(open, grid, focus, sorting, true);
        const QList<QStringList> byClicks = sortedBy(open, grid, focus, sorting, false);
        ASSERT_FALSE(byClicks.isEmpty());
        EXPECT_EQ(byKeys, byClicks);
        // The headings do sort the rows (not a list that shows the same whatever its order).
        QSet<QStringList> orders;
        for (const QStringList& seen : byClicks) orders << seen.mid(seen.indexOf(kRows));
        EXPECT_GT(orders.size(), 1);
    }
};

} // namespace kvrtest
