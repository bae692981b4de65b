#include "ui/widgets/GridFit.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridPictures.h"
#include "ui/widgets/LengthComboBox.h"
#include "ui/widgets/MeasuredWidgets.h"

#include "support/Pixels.h"

#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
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

// The measured labels and check boxes take the size hints the stock ones take, whatever their
// text, font, margins and settings, measured fresh or kept from another of the same look, and again
// after their text or font changes.
TEST(MeasuredWidgetsTest, SizedAsTheStockWidgets) {
    struct Case {
        const char* text;
        int pointSize; // 0: the application's font
        int margin;
        int indent;
        bool wordWrap;
        bool framed;
        bool buddy;
        Qt::TextFormat format;
    };
    const Case cases[] = {
        {"Meet:", 0, 0, -1, false, false, false, Qt::AutoText},
        {"Meet:", 0, 0, -1, false, false, false, Qt::AutoText}, // the same look again: kept
        {"&Stroke:", 0, 0, -1, false, false, true, Qt::AutoText},
        {"&Stroke:", 0, 0, -1, false, false, false, Qt::AutoText},
        {"Results for: Ann Reed", 15, 0, -1, false, false, false, Qt::PlainText},
        {"Two\nlines of a longer caption", 0, 4, 7, false, true, false, Qt::AutoText},
        {"A caption long enough to wrap over more than one line", 0, 0, -1, true, false, false, Qt::AutoText},
        {"<b>Rich</b> text", 0, 0, -1, false, false, false, Qt::AutoText},
        {"", 0, 2, -1, false, true, false, Qt::AutoText},
    };
    QWidget window;
    QLineEdit target(&window);
    for (const Case& c : cases) {
        QLabel stockLabel(&window);
        MeasuredLabel ourLabel(&window);
        QCheckBox stockBox(&window);
        MeasuredCheckBox ourBox(&window);
        for (QLabel* label : {&stockLabel, static_cast<QLabel*>(&ourLabel)}) {
            label->setTextFormat(c.format);
            label->setMargin(c.margin);
            label->setIndent(c.indent);
            label->setWordWrap(c.wordWrap);
            if (c.framed) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            if (c.buddy) label->setBuddy(&target);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{&stockLabel, &ourLabel, &stockBox, &ourBox}) {
            if (c.pointSize) {
                QFont font = w->font();
                font.setPointSize(c.pointSize);
                w->setFont(font);
            }
        }
        const auto same = [&](const QString& text, const char* when) {
            stockLabel.setText(text);
            ourLabel.setText(text);
            stockBox.setText(text);
            ourBox.setText(text);
            EXPECT_EQ(ourLabel.sizeHint(), stockLabel.sizeHint()) << when << ' ' << c.text;
            EXPECT_EQ(ourLabel.minimumSizeHint(), stockLabel.minimumSizeHint()) << when << ' ' << c.text;
            EXPECT_EQ(ourBox.sizeHint(), stockBox.sizeHint()) << when << ' ' << c.text;
            EXPECT_EQ(ourBox.minimumSizeHint(), stockBox.minimumSizeHint()) << when << ' ' << c.text;
        };
        same(QString::fromUtf8(c.text), "first");
        same(QString::fromUtf8(c.text) + QStringLiteral(" and more"), "text changed");
        for (QWidget* w : std::initializer_list<QWidget*>{&stockLabel, &ourLabel, &stockBox, &ourBox}) {
            QFont font = w->font();
            font.setBold(true);
            w->setFont(font);
        }
        same(QString::fromUtf8(c.text), "font changed");
    }
}

// A delegate that paints its check cells from pictures, as a list does.
class CheckCellPictures : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const auto paint = [&](QPainter* own) { QStyledItemDelegate::paint(own, option, index); };
        if (!drawCheckCellPicture(painter, opt, paint)) QStyledItemDelegate::paint(painter, option, index);
    }
};

// Check cells painted from their pictures look as the style paints them: ticked or not, on no
// colour, a colour of their own and the chosen row, the current one with the keyboard, in grids
// whose rows alternate or not; each grid painted twice, the second time from the pictures kept.
TEST(GridPicturesTest, CheckCellsPaintedAsTheStyleDoes) {
    const QColor backgrounds[] = {QColor(), QColor(255, 192, 192), QColor(192, 255, 192), QColor(255, 255, 0)};
    QStandardItemModel model(8, 3);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            auto* item = new QStandardItem;
            item->setCheckable(true);
            item->setCheckState(r % 3 == 1 ? Qt::Checked : Qt::Unchecked);
            if (backgrounds[(r + c) % 4].isValid()) item->setBackground(backgrounds[(r + c) % 4]);
            if (c == 2) item->setText(QStringLiteral("text")); // not a check box alone: painted as usual
            model.setItem(r, c, item);
        }
    for (const bool alternate : {false, true}) {
        QTableView stock, ours;
        ours.setItemDelegate(new CheckCellPictures(&ours));
        for (QTableView* view : {&stock, &ours}) {
            view->setModel(&model);
            view->setAlternatingRowColors(alternate);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->selectRow(2);
            view->setCurrentIndex(model.index(4, 1));
            view->resize(320, 300);
            view->show();
        }
        // Each grid painted with the keyboard in it, its current cell framed (the first shot of each
        // settles its keyboard state).
        kvrtest::shotWithKeyboard(stock);
        kvrtest::shotWithKeyboard(ours);
        for (int round = 0; round < 2; ++round) {
            const QImage want = kvrtest::shotWithKeyboard(stock), got = kvrtest::shotWithKeyboard(ours);
            EXPECT_EQ(kvrtest::differingPixels(want, got), 0) << "alternate " << alternate << ", round " << round;
        }
    }
}

// A grid whose columns were fitted to its rows gives way to its vertical scroll bar as one whose
// cells are measured again: in a grid wide enough, one a little and one far too narrow, after a
// column is narrowed by hand below its fitted width, and with other rows in view than were fitted.
TEST(GridFitTest, AFittedGridGivesWayAsAMeasuredOne) {
    // The first rows have the longest meets; the distances and times have room to spare.
    const auto fill = [](QStandardItemModel& model) {
        model.setHorizontalHeaderLabels({QStringLiteral("Dist"), QStringLiteral("Meet"), QStringLiteral("Time"),
                                         QStringLiteral("Note")});
        for (int r = 0; r < model.rowCount(); ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(50 << (r % 4))));
            model.setItem(r, 1, new QStandardItem(r < 100 ? QStringLiteral("Meet %1 of the long season").arg(r)
                                                          : QStringLiteral("Meet %1").arg(r)));
            model.setItem(r, 2, new QStandardItem(QStringLiteral("1:%1.%2").arg(10 + r % 50).arg(r % 100)));
            model.setItem(r, 3, new QStandardItem(r % 9 ? QString() : QStringLiteral("a note")));
        }
    };
    QStandardItemModel fittedRows(300, 4), measuredRows(300, 4);
    fill(fittedRows);
    fill(measuredRows);
    QTableView fitted, measured;
    fitted.setModel(&fittedRows);
    measured.setModel(&measuredRows);
    const QList<QTableView*> both = {&fitted, &measured};
    // The grids' own widths, fitted to the rows in view; the second's rows then count as changed, so
    // that it measures its cells again.
    const auto fit = [&] {
        for (QTableView* view : both) {
            for (int c = 0; c < 4; ++c) view->setColumnWidth(c, c % 2 ? 40 : 120);
            fitGridColumns(view);
        }
        emit measuredRows.dataChanged(measuredRows.index(0, 0), measuredRows.index(0, 0));
    };
    const auto giveWayAt = [&](int width) {
        for (QTableView* view : both) {
            view->resize(width, 300);
            giveColumnsWay(view);
        }
    };
    const auto same = [&](const QString& when) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(fitted.horizontalHeader()->sectionSize(c), measured.horizontalHeader()->sectionSize(c))
                << qPrintable(when) << ", column " << c;
    };
    for (QTableView* view : both) {
        view->horizontalHeader()->setStretchLastSection(true);
        view->resize(900, 300);
        view->show();
    }
    fit();
    const int whole = gridColumnsWidth(&fitted);
    for (const int width : {whole + 100, whole, whole - 30, whole / 2}) {
        giveWayAt(width);
        same(QStringLiteral("%1 wide").arg(width));
    }
    // A meet narrowed by hand, in a grid as wide as the columns are now.
    fit();
    giveWayAt(900);
    for (QTableView* view : both) view->horizontalHeader()->resizeSection(1, 30);
    giveWayAt(gridColumnsWidth(&fitted));
    same(QStringLiteral("a column narrowed by hand"));
    // Fitted to the last rows (the short meets), then shown from the top.
    for (QTableView* view : both) view->scrollToBottom();
    fit();
    for (QTableView* view : both) view->scrollToTop();
    giveWayAt(gridColumnsWidth(&fitted));
    same(QStringLiteral("fitted to other rows than those in view"));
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

// The headers paint their sections as the stock ones do, the first time and from the pictures
// kept: headings of one and of two lines, on a colour of their own, of a font of their own, with an
// icon, sorted, under the selection, hovered, in an active and an inactive window, and once more
// after the header's font and the sections' widths change.
TEST(GridHeaderTest, PaintsAsTheStockHeader) {
    QStandardItemModel model(6, 6);
    model.setHorizontalHeaderLabels({QStringLiteral("Distance"), QStringLiteral("Meet\nEvent"), QString(),
                                     QStringLiteral("Time"), QStringLiteral("Stroke"), QStringLiteral("Comment")});
    model.setHeaderData(3, Qt::Horizontal, QBrush(QColor(255, 255, 0)), Qt::BackgroundRole);
    model.setHeaderData(3, Qt::Horizontal, QBrush(Qt::darkBlue), Qt::ForegroundRole);
    QFont big = QApplication::font();
    big.setPointSize(big.pointSize() + 4);
    big.setItalic(true);
    model.setHeaderData(4, Qt::Horizontal, big, Qt::FontRole);
    QPixmap icon(12, 12);
    icon.fill(Qt::red);
    model.setHeaderData(5, Qt::Horizontal, icon, Qt::DecorationRole);
    model.setHeaderData(5, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    QTableView stock, ours;
    ours.setHorizontalHeader(new GridHeader(Qt::Horizontal, &ours));
    ours.setVerticalHeader(new RowHeader(&ours));
    for (QTableView* view : {&stock, &ours}) {
        view->setModel(&model);
        view->horizontalHeader()->setSectionsClickable(true);
        view->horizontalHeader()->setHighlightSections(true);
        view->verticalHeader()->setHighlightSections(true);
        view->horizontalHeader()->setSortIndicatorShown(true);
        view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        view->horizontalHeader()->setMinimumHeight(48);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->selectRow(2);
        view->resize(700, 260);
        view->show();
    }
    QApplication::processEvents();
    const auto differing = [](QWidget* want, QWidget* got) {
        return kvrtest::differingPixels(want->grab().toImage(), got->grab().toImage());
    };
    const auto same = [&](const char* when) {
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(differing(stock.horizontalHeader(), ours.horizontalHeader()), 0) << when << ", round " << round;
            EXPECT_EQ(differing(stock.verticalHeader(), ours.verticalHeader()), 0) << when << ", round " << round;
        }
    };
    same("first");
    for (QTableView* view : {&stock, &ours}) QApplication::setActiveWindow(view);
    same("each window active");
    for (QTableView* view : {&stock, &ours}) view->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    same("sorted by another heading");
    for (QTableView* view : {&stock, &ours}) {
        QFont font = view->font();
        font.setPointSize(font.pointSize() + 2);
        view->horizontalHeader()->setFont(font);
        view->setColumnWidth(0, 140);
        view->setColumnWidth(1, 33);
    }
    same("another font, other widths");
    // A heading painted on a painter already turned is painted by the style itself, as before.
    for (QTableView* view : {&stock, &ours}) {
        QFont font = view->font();
        view->horizontalHeader()->setFont(font);
    }
    QImage turned[2];
    int i = 0;
    for (QTableView* view : {&stock, &ours}) {
        QHeaderView* header = view->horizontalHeader();
        turned[i] = QImage(header->size(), QImage::Format_ARGB32_Premultiplied);
        turned[i].fill(Qt::white);
        QPainter painter(&turned[i]);
        painter.scale(0.5, 0.5);
        header->render(&painter);
        ++i;
    }
    EXPECT_TRUE(turned[0] == turned[1]);
}

} // namespace
