/*
 * Fills combo boxes through the three loaders and reads back the entries and the current index.
 * Each test builds its own QComboBox, so no selection passes from one test to the next. The meet
 * type cases load the same combo twice with a choice made in between, because the second load
 * compares the old list with the new one to decide what stays chosen.
 */
#include "ui/widgets/ComboLoaders.h"

#include <QComboBox>
#include <gtest/gtest.h>

using kvr::LoadComboFromArray;
using kvr::LoadMeetTypes;
using kvr::SelectFavourite;

namespace {

// Gathers the texts in combo order, so one comparison covers count, order and wording together.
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
    // Numbers and text are mixed on purpose: 50 must appear as "50" and 2.5 as "2.5". Both ends of
    // a range count, so 1 to 2 gives "100" and "Free", while 3 to 1 adds nothing and leaves the
    // index at -1.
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

// The meet types read again: the type chosen stays chosen, follows a renamed code, and is let go
// when it went without one new code to take its place.
TEST(ComboLoadersTest, MeetTypesReadAgainKeepTheChosenTypeOrItsNewCode) {
    // Each type is given as code;description, and the code alone becomes the entry's data. The
    // empty string in front gives the entry that stands for no choice.
    const QStringList before{QString(), "AG;Age Group", "HS;High School", "OP;Open"};
    struct Case {
        const char* what;
        QString chosen;
        QStringList after;
        bool keep;
        QString expected; // the data of the entry chosen afterwards
    } cases[] = {
        {"kept", "HS", before, true, "HS"},
        {"renamed", "HS", {QString(), "AG;Age Group", "HSV;High School Varsity", "OP;Open"}, true, "HSV"},
        {"removed", "HS", {QString(), "AG;Age Group", "OP;Open"}, true, ""},
        {"two new codes", "HS", {QString(), "AG;Age Group", "H1;One", "H2;Two", "OP;Open"}, true, ""},
        {"not kept", "HS", before, false, ""},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        LoadMeetTypes(&combo, before, false);
        combo.setCurrentIndex(combo.findData(c.chosen));
        LoadMeetTypes(&combo, c.after, c.keep);
        EXPECT_EQ(combo.itemText(0), QString()) << c.what;
        EXPECT_EQ(combo.count(), c.after.size()) << c.what;
        // An entry with empty data and no current entry both read as "" here, so "" means that no
        // type is chosen.
        EXPECT_EQ(combo.currentData().toString(), c.expected) << c.what;
    }
    QComboBox combo;
    LoadMeetTypes(&combo, before, false);
    EXPECT_EQ(entries(combo), (QStringList{"", "AG  Age Group", "HS  High School", "OP  Open"}));
    LoadMeetTypes(&combo, std::nullopt, true); // no database: the empty entry only
    EXPECT_EQ(entries(combo), QStringList{""});
}

TEST(ComboLoadersTest, AFavouriteIsSelectedByTextOrDataIgnoringCase) {
    QComboBox combo;
    combo.addItem(QString(), QString());
    combo.addItem(QStringLiteral("Yards"), QStringLiteral("Y"));
    combo.addItem(QStringLiteral("LCM"), QStringLiteral("L"));
    // The last argument picks what is compared: false the text, so "lcm" finds "LCM" at 2; true
    // the data, so "y" finds "Y" at 1.
    SelectFavourite(&combo, QStringLiteral("lcm"), false);
    EXPECT_EQ(combo.currentIndex(), 2);
    SelectFavourite(&combo, QStringLiteral("y"), true);
    EXPECT_EQ(combo.currentIndex(), 1);
    for (const QString& missing : {QString(), QStringLiteral("SCM")}) {
        SelectFavourite(&combo, missing, false); // none or one not listed changes nothing
        EXPECT_EQ(combo.currentIndex(), 1);
    }
}

} // namespace
