/*
 * Checks a Qt table model that shows chosen columns of an XArray owned by the caller. Each
 * GridColumn names the array column it reads, so model positions and array positions are separate:
 * reads pass through that mapping, and accepted edits are written through it into the array. After
 * the array itself is sorted or resized, reload must be called so that the model resets and views
 * read it again.
 */
#include "platform/grid/XArraySort.h"
#include "platform/grid/XArrayTableModel.h"

#include <gtest/gtest.h>

using kvr::GridColumn;
using kvr::XArray;
using kvr::XArrayTableModel;

namespace {

// Rows 1 to 3 of a sets list: repetitions, distance, description, and a hidden sort key.
XArray setsArray() {
    XArray a(1, 3, 0, 3);
    const QVariantList rows[] = {
        {QStringLiteral("4"), 100, QStringLiteral("Free"), QStringLiteral("0003")},
        {QStringLiteral("8"), 50, QStringLiteral("Kick"), QStringLiteral("0001")},
        {QStringLiteral("2"), 200, QStringLiteral("Pull"), QStringLiteral("0002")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) a.setValue(r + 1, c, rows[r][c]);
    return a;
}

QList<GridColumn> setsColumns() {
    GridColumn desc{QStringLiteral("Set Description"), 2, 2940, Qt::AlignLeft | Qt::AlignVCenter};
    // A heading with no alignment of its own takes that of its cells, as Dist does. This one is
    // centred over left-aligned cells, so the two settings can be told apart.
    desc.headingAlignment = Qt::AlignCenter;
    desc.editable = true;
    return {
        {QStringLiteral("Reps"), 0, 480, Qt::AlignCenter},
        {QStringLiteral("Dist"), 1, 600, Qt::AlignRight | Qt::AlignVCenter,
         [](const QVariant& v) { return QStringLiteral("%1 yd").arg(v.toInt()); }},
        desc,
    };
}

} // namespace

TEST(XArrayTableModel, ShowsTheColumnTableOverTheArray) {
    XArray a = setsArray();
    XArrayTableModel m(&a, setsColumns());
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 3); // the hidden key column is not in the table

    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("4"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), QStringLiteral("50 yd")); // through the format
    // Edit role bypasses the column's format, so an editor gets the number 50 and not the text "50
    // yd".
    EXPECT_EQ(m.data(m.index(1, 1), Qt::EditRole), QVariant(50));        // the stored value
    EXPECT_EQ(m.data(m.index(2, 2)).toString(), QStringLiteral("Pull"));
    // Model rows count from 0, so row 3 is just past the last of three and yields an invalid
    // value.
    EXPECT_FALSE(m.data(m.index(3, 0)).isValid());

    EXPECT_EQ(Qt::Alignment(m.data(m.index(0, 0), Qt::TextAlignmentRole).toInt()), Qt::AlignCenter);
    EXPECT_EQ(Qt::Alignment(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);

    struct Heading {
        QString caption;
        Qt::Alignment alignment;
        int twips;
    } headings[] = {
        {QStringLiteral("Reps"), Qt::AlignCenter, 480},
        {QStringLiteral("Dist"), Qt::AlignRight | Qt::AlignVCenter, 600}, // as the cells
        {QStringLiteral("Set Description"), Qt::AlignCenter, 2940},
    };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), headings[c].caption);
        EXPECT_EQ(Qt::Alignment(m.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()), headings[c].alignment);
        EXPECT_EQ(m.headerData(c, Qt::Horizontal, XArrayTableModel::WidthTwipsRole).toInt(), headings[c].twips);
    }
    // Model row 0 is array row 1, the array's lower bound, and model row 2 is array row 3.
    EXPECT_EQ(m.headerData(0, Qt::Vertical).toInt(), 1); // rows carry the array's row numbers
    EXPECT_EQ(m.arrayRow(2), 3);
}

TEST(XArrayTableModel, OnlyEditableColumnsAcceptEditsWhichGoToTheArray) {
    XArray a = setsArray();
    XArrayTableModel m(&a, setsColumns());
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });

    EXPECT_FALSE(m.flags(m.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // The refusal has to come from setData itself: clearing the editable flag only stops views,
    // while code can still call setData directly.
    EXPECT_FALSE(m.setData(m.index(0, 0), QStringLiteral("9")));
    EXPECT_EQ(a.value(1, 0).toString(), QStringLiteral("4"));

    EXPECT_TRUE(m.flags(m.index(1, 2)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m.setData(m.index(1, 2), QStringLiteral("Drill")));
    EXPECT_EQ(a.value(2, 2).toString(), QStringLiteral("Drill"));
    // The count is 1 after two attempts: the refused edit announced nothing, and the accepted one
    // announced itself once.
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(m.setData(m.index(1, 2), QStringLiteral("x"), Qt::DisplayRole));
}

TEST(XArrayTableModel, ReloadShowsTheArrayAfterASortOrResize) {
    XArray a = setsArray();
    XArrayTableModel m(&a, setsColumns());
    int reset = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++reset; });

    // Column 3 is in no GridColumn, yet the array can still be sorted by it. Keys 0003, 0001, 0002
    // bring the rows into the order Kick, Pull, Free.
    kvr::XArraySort().Sort(a, 3); // by the hidden key
    m.reload();
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), QStringLiteral("Kick"));
    EXPECT_EQ(m.data(m.index(2, 2)).toString(), QStringLiteral("Free"));

    // Only array row 1 survives, so after the reload model row 1, valid a moment before, must
    // yield nothing.
    a.redimPreserve(1, 1, 0, 3); // down to one row
    m.reload();
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_FALSE(m.data(m.index(1, 0)).isValid());

    // A column whose source lies outside the array shows nothing rather than failing.
    m.setColumns({{QStringLiteral("Far"), 12, 500}});
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
    EXPECT_FALSE(m.setData(m.index(0, 0), 1));
}
