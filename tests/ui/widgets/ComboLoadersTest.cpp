#include "ui/widgets/ComboLoaders.h"

#include <QComboBox>
#include <gtest/gtest.h>

using kvr::basUtil::LoadComboFromArray;

namespace {

QStringList entries(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
    return texts;
}

TEST(ComboLoadersTest, AddsTheRangeAsTextAndSelectsTheFirstEntry) {
    struct Case {
        int first, last;
        QStringList expected;
    } cases[] = {
        {0, 3, {"50", "100", "Free", "2.5"}},
        {1, 2, {"100", "Free"}},
        {2, 9, {"Free", "2.5"}}, // past the end of the list
        {3, 1, {}},
    };
    const QVariantList list{50, 100, QStringLiteral("Free"), 2.5};
    for (const Case& c : cases) {
        QComboBox combo;
        LoadComboFromArray(&combo, list, c.first, c.last);
        EXPECT_EQ(entries(combo), c.expected) << c.first << "-" << c.last;
        EXPECT_EQ(combo.currentIndex(), c.expected.isEmpty() ? -1 : 0);
    }
}

TEST(ComboLoadersTest, KeepsWhatTheComboHeld) {
    QComboBox combo;
    combo.addItem(QStringLiteral("Any"));
    combo.setCurrentIndex(0);
    LoadComboFromArray(&combo, {QStringLiteral("Y"), QStringLiteral("S")}, 0, 1);
    EXPECT_EQ(entries(combo), (QStringList{"Any", "Y", "S"}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

} // namespace
