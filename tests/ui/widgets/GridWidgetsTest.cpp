#include "ui/widgets/GridHeader.h"
#include "ui/widgets/LengthComboBox.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// 300 rows of one column, with no row headings.
class RowsWithoutHeadings : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 300; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation orientation, int role) const override {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QStringLiteral("Time")) : QVariant();
    }
};

// The box sized by its minimum contents length takes the sizes the stock box takes with
// AdjustToMinimumContentsLengthWithIcon, whatever its items, font, placeholder or length, and
// builds no list until it opens.
TEST(LengthComboBoxTest, SizedAsTheStockPolicyWithoutItsList) {
    struct Case {
        int length;
        QStringList items;
        int pointSize; // 0: the application's font
        const char* placeholder;
    };
    const Case cases[] = {
        {22, {}, 0, ""},
        {6, {QStringLiteral("All"), QStringLiteral("Long Course Meters, a text longer than six")}, 0, ""},
        {10, {QStringLiteral("X")}, 15, ""},
        {8, {QStringLiteral("Free")}, 0, "Choose a stroke of some length"},
        {0, {QStringLiteral("Backstroke")}, 0, ""},
    };
    for (const Case& c : cases) {
        QWidget window;
        QComboBox stock(&window);
        LengthComboBox ours(&window);
        for (QComboBox* box : {&stock, static_cast<QComboBox*>(&ours)}) {
            if (c.pointSize) {
                QFont font = box->font();
                font.setPointSize(c.pointSize);
                box->setFont(font);
            }
            box->setMinimumContentsLength(c.length);
            box->addItems(c.items);
            box->setPlaceholderText(QString::fromLatin1(c.placeholder));
        }
        stock.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        window.show();
        EXPECT_EQ(ours.sizeHint(), stock.sizeHint()) << c.length;
        EXPECT_EQ(ours.minimumSizeHint(), stock.minimumSizeHint()) << c.length;
        // (A box given a font of its own hands the font to its list, and makes the list for it.)
        if (!c.pointSize) {
            EXPECT_EQ(ours.findChildren<QAbstractItemView*>().size(), 0) << "a list built before it opens " << c.length;
        }
        ours.showPopup();
        EXPECT_EQ(ours.findChildren<QAbstractItemView*>().size(), c.items.isEmpty() ? 0 : 1) << c.length;
        ours.hidePopup();
    }
}

// The headers measure their sections as the stock ones do: headings of text, of none, of a font
// or an icon of their own, with the sort indicator shown or not, rows hidden, and again after a
// change of the headings or of the header's font.
TEST(GridHeaderTest, MeasuresAsTheStockHeader) {
    QStandardItemModel model(300, 4);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Dist"), QStringLiteral("Meet\nEvent"), QString(), QStringLiteral("Time")});
    QFont big = QApplication::font();
    big.setPointSize(big.pointSize() + 6);
    model.setHeaderData(3, Qt::Horizontal, big, Qt::FontRole);
    QPixmap icon(24, 24);
    icon.fill(Qt::red);
    model.setHeaderData(0, Qt::Horizontal, icon, Qt::DecorationRole);
    QTableView stock, ours;
    ours.setHorizontalHeader(new GridHeader(Qt::Horizontal, &ours));
    ours.setVerticalHeader(new RowHeader(&ours));
    bool rowsWithoutHeadings = false;
    const auto same = [&](const char* when) {
        for (int c = 0; c < model.columnCount(); ++c)
            EXPECT_EQ(ours.horizontalHeader()->sectionSizeHint(c), stock.horizontalHeader()->sectionSizeHint(c))
                << when << " column " << c;
        EXPECT_EQ(ours.horizontalHeader()->sizeHint(), stock.horizontalHeader()->sizeHint()) << when;
        if (rowsWithoutHeadings) {
            EXPECT_EQ(ours.verticalHeader()->sizeHint(), stock.verticalHeader()->sizeHint()) << when;
        }
    };
    RowsWithoutHeadings rows;
    for (QTableView* view : {&stock, &ours}) {
        view->setModel(&model);
        view->horizontalHeader()->setSectionsClickable(true);
        view->show();
    }
    same("first");
    same("measured before");
    for (QTableView* view : {&stock, &ours}) view->horizontalHeader()->setSortIndicatorShown(true);
    same("sort indicator");
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("A much longer heading"));
    same("heading changed");
    for (QTableView* view : {&stock, &ours}) {
        QFont font = view->font();
        font.setPointSize(font.pointSize() + 3);
        view->horizontalHeader()->setFont(font);
        view->verticalHeader()->setFont(font);
    }
    same("font changed");
    for (QTableView* view : {&stock, &ours}) {
        view->setModel(&rows);
        for (int r = 0; r < 150; ++r) view->setRowHidden(r, true);
    }
    rowsWithoutHeadings = true;
    same("rows without headings, some hidden");
    for (QTableView* view : {&stock, &ours})
        for (int r = 150; r < rows.rowCount(); ++r) view->setRowHidden(r, true);
    same("every row hidden");
    for (QTableView* view : {&stock, &ours}) view->setModel(nullptr);
    same("no model");
}

} // namespace
