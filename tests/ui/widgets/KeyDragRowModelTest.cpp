#include "ui/athletes/AthleteListModel.h"
#include "ui/meets/MeetListModel.h"

#include <QBrush>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace kvr;

namespace {

// Both merge lists share one drag piece: a row's key travels under the list's own type, a drop
// reports the key and the row it landed on and moves nothing.
template <typename Model, typename Row>
void checkKeyDrag(Model& model, QList<Row> rows, qint32 secondKey, const QString& otherType) {
    const QModelIndex second = model.index(1, 1);
    std::unique_ptr<QMimeData> data(model.mimeData({QModelIndex(), second}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(draggedRowKey(data.get(), Model::kMimeType), secondKey);
    EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, model.index(0, 0)));

    QMimeData foreign;
    foreign.setData(otherType, QByteArray::number(secondKey));
    EXPECT_EQ(draggedRowKey(&foreign, Model::kMimeType), 0);
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::MoveAction, -1, -1, model.index(0, 0)));

    QSignalSpy dropped(&model, &Model::dropped);
    struct Case {
        int row;
        QModelIndex parent;
        int target;
    } cases[] = {
        {-1, model.index(0, 2), 0},  // on the first row
        {1, QModelIndex(), 1},       // between the rows
        {2, QModelIndex(), -1},      // below the last row
        {-1, QModelIndex(), -1},     // on the empty part of the grid
    };
    for (const Case& c : cases) {
        dropped.clear();
        EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, c.row, -1, c.parent));
        ASSERT_EQ(dropped.size(), 1) << c.row;
        EXPECT_EQ(dropped[0][0].toInt(), secondKey);
        EXPECT_EQ(dropped[0][1].toInt(), c.target) << c.row;
    }
    dropped.clear();
    EXPECT_FALSE(model.dropMimeData(&foreign, Qt::MoveAction, 0, -1, QModelIndex()));
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(model.rows().size(), rows.size()); // nothing moved
    EXPECT_TRUE(model.flags(second) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
}

TEST(KeyDragRowModelTest, AthleteAndMeetListsDragKeysAndReportDrops) {
    AthleteListModel athleteList;
    QList<athletes::AthleteRow> swimmers(2);
    swimmers[0].key = 11;
    swimmers[0].last = QStringLiteral("REED");
    swimmers[1].key = 12;
    swimmers[1].last = QStringLiteral("ROSS");
    athleteList.setRows(swimmers, 11);
    checkKeyDrag(athleteList, swimmers, 12, MeetListModel::kMimeType);

    MeetListModel meetList;
    QList<meets::MeetRow> meetRows(2);
    meetRows[0].Meet = 7;
    meetRows[0].MName = QStringLiteral("Alpha");
    meetRows[1].Meet = 9;
    meetRows[1].MName = QStringLiteral("Bravo");
    meetRows[1].Start = QDate(2024, 3, 6);
    meetList.setRows(meetRows);
    checkKeyDrag(meetList, meetRows, 9, AthleteListModel::kMimeType);
    // A dragged meet also carries its text for other programs.
    std::unique_ptr<QMimeData> data(meetList.mimeData({meetList.index(1, 0)}));
    EXPECT_EQ(data->text(), QStringLiteral("06-Mar-24  Bravo"));
}

TEST(KeyDragRowModelTest, OneHeadingAtATimeIsYellow) {
    MeetListModel model;
    const auto yellow = [&model] {
        QList<int> marked;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color() == QColor(Qt::yellow)) marked << c;
        return marked;
    };
    EXPECT_EQ(yellow(), QList<int>{MeetListModel::MName}); // ordered by name at first
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setSortedColumn(MeetListModel::Since);
    EXPECT_EQ(yellow(), QList<int>{MeetListModel::Since});
    ASSERT_FALSE(changed.isEmpty());
    // The two-line headings stay centred whatever their cells.
    EXPECT_EQ(model.headerData(MeetListModel::MName, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
}

} // namespace
