/*
 * Runs the operations that create, copy, edit, rename, remove, import and export a standard
 * against a test database. A standard is a table of rows plus an entry in the catalogue table
 * STDNAME, and the tests check both, along with the exact message of each outcome. An outcome
 * passed through current() shows its effect in the fixture's standard, which holds the standard in
 * use, so a test wraps a call in it before looking there. Refusals are followed by checks that
 * tables, catalogue and current standard are as they should be.
 */
#include "StandardsTestSupport.h"

#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::standards;
using standardstest::definition;
using standardstest::row;

namespace {

class StandardsStoreTest : public standardstest::StandardsDbTest {
protected:
    // A standard made through the store, with rows added directly.
    void makeStandard(const QString& name, int designators, const QList<StandardRow>& rows) {
        // Also makes the new standard the current one; tests that want to see a later call do so
        // clear standard.table first. A failed ASSERT leaves only this helper, not the test that
        // called it.
        const Outcome o = current(createStandard(db(), definition(name, designators)));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        db::TableCursor t = db().openTable(name);
        for (const StandardRow& r : rows) {
            t.addNew();
            t.setValue("Lo_Age", r.loAge);
            t.setValue("Hi_age", r.hiAge);
            t.setValue("Distance", r.distance);
            t.setValue("Stroke", r.stroke);
            t.setValue("Sex", r.sex);
            t.setValue("I_R", r.kind);
            for (int n = 0; n < kTimeSlots; ++n) {
                // Faster times go to the S columns and slower ones to the F columns. A time of 0
                // is not set, so that its column stays null as it does for a time that was never
                // entered.
                if (r.faster[n]) t.setValue(QStringLiteral("S(%1)").arg(n), r.faster[n]);
                if (r.slower[n]) t.setValue(QStringLiteral("F(%1)").arg(n), r.slower[n]);
            }
            t.update();
        }
    }
    int rowCount(const QString& table) {
        // A table name cannot be bound as a parameter, so it is placed in the text as a quoted
        // identifier.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // May be called many times in a test, as mkpath also succeeds when the folder exists.
    QString exportFolder() {
        const QString folder = path("export");
        QDir().mkpath(folder);
        return folder;
    }
    // The distance grows by 25 with each row, so no two rows are duplicates whatever n is. Slot 24
    // is the third course, designator 0, and each slower time is 500 hundredths above the faster
    // one.
    QList<StandardRow> someRows(int n) {
        QList<StandardRow> rows;
        for (int i = 0; i < n; ++i) {
            StandardRow r = row(i % 2 ? "F" : "M", 1 + i % 5, 50 + 25 * i, 0, 99);
            r.faster[24] = 3000 + i;
            r.slower[24] = 3500 + i;
            rows << r;
        }
        return rows;
    }
};

// The name is trimmed and put in capitals before it is used, so "  pac " makes the table PAC.
TEST_F(StandardsStoreTest, CreatingFromDesignators) {
    StandardDefinition d = definition(QStringLiteral("  pac "), 3);
    const Outcome o = current(createStandard(db(), d));
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(db().tableExists("PAC"));
    EXPECT_EQ(standard.table, QStringLiteral("PAC"));
    EXPECT_EQ(standard.desig.at(2), QStringLiteral("D3"));
    // In desig the codes start at index 0 and the texts at index 13, so the text of designator 1
    // is at 13 while its code is at 0.
    EXPECT_EQ(standard.desig.at(13), QStringLiteral("Level 1"));
    ASSERT_TRUE(standard.rows);
    StandardDefinition stored;
    ASSERT_TRUE(readDefinition(db(), "PAC", stored));
    EXPECT_EQ(stored.texts[2], QStringLiteral("Level 3"));
    EXPECT_EQ(stored.year, QStringLiteral("2024"));
}

// Names are compared in capitals, so "team" meets the table TEAM. A name must be free among all
// tables of the database, not just among the standards.
TEST_F(StandardsStoreTest, CreatingIsRefusedWithItsMessage) {
    struct Case {
        QString name;
        QStringList codes;
        QString message;
        int focus;
    };
    // focus tells which entry to return to: 0 for the name and for a missing first code, else the
    // index of the first gap. With A, B, blank, D the gap is at index 2. An empty first code
    // counts as no designators at all, even when the second is filled.
    const Case cases[] = {
        {"  ", {"A"}, "You must supply a name for the standard.", 0},
        {"team", {"A"}, "TEAM already exists.", 0},
        {"options", {"A"}, "OPTIONS already exists.", 0},
        {"my std", {"A"}, "MY STD is not a valid name for a standard: use at most 8 letters or digits, without blanks "
                          "or the characters . ! ' [ ] \".", 0},
        {"NINECHARS", {"A"}, "NINECHARS is not a valid name for a standard: use at most 8 letters or digits, without "
                             "blanks or the characters . ! ' [ ] \".", 0},
        {"A'B", {"A"}, "A'B is not a valid name for a standard: use at most 8 letters or digits, without blanks or "
                       "the characters . ! ' [ ] \".", 0},
        {"_kvrx", {"A"}, "_KVRX is not a valid name for a standard: use at most 8 letters or digits, without blanks "
                         "or the characters . ! ' [ ] \".", 0},
        {"NEW", {"", "A"}, "You must have at least one Designator or Copy another Standard File.", 0},
        {"NEW", {"A", "B", "", "D"}, "You can't skip any lines when adding designators.", 2},
    };
    for (const Case& c : cases) {
        StandardDefinition d;
        d.name = c.name;
        for (int i = 0; i < c.codes.size(); ++i) d.codes[i] = c.codes.at(i);
        const Outcome o = current(createStandard(db(), d));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.focus, c.focus) << c.message.toStdString();
    }
    EXPECT_TRUE(catalogue(db()).isEmpty());
    // The database starts with 3 tables, so this shows that no refused case left a table behind.
    EXPECT_EQ(db().tableNames().size(), 3);
    EXPECT_EQ(standard.table, QString());
}

// Codes and rows come from the source, while name, year and description come from d. That is why d
// is given no designators here.
TEST_F(StandardsStoreTest, CopyingAStandard) {
    makeStandard("SRC", 4, someRows(40));
    StandardDefinition d;
    d.name = "copy";
    d.year = "2025";
    d.description = "Copied";
    const Outcome o = current(copyStandard(db(), "SRC", d));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.message, QStringLiteral("40 standards copied."));
    EXPECT_EQ(o.count, 40);
    EXPECT_EQ(standard.table, QStringLiteral("COPY"));
    EXPECT_EQ(standard.desig.at(3), QStringLiteral("D4"));
    const QList<StandardRow> from = rowsInIndexOrder(db(), "SRC");
    const QList<StandardRow> to = rowsInIndexOrder(db(), "COPY");
    ASSERT_EQ(to.size(), 40);
    // The same keys in the same index order let the two lists be compared place by place.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(to[i].std, from[i].std); // keys kept
        EXPECT_EQ(to[i].faster, from[i].faster);
    }
    StandardDefinition stored;
    ASSERT_TRUE(readDefinition(db(), "COPY", stored));
    EXPECT_EQ(stored.year, QStringLiteral("2025"));
    EXPECT_EQ(stored.codes[0], QStringLiteral("D1"));

    // Copying again under the same name is refused.
    EXPECT_EQ(current(copyStandard(db(), "SRC", d)).message, QStringLiteral("COPY already exists."));
}

// A source without rows is refused before a table or catalogue entry remains for the new name. The
// one entry left is EMPTY itself.
TEST_F(StandardsStoreTest, CopyingAStandardWithoutRowsMakesNothing) {
    makeStandard("EMPTY", 1, {});
    standard.table.clear();
    StandardDefinition d;
    d.name = "NEW";
    const Outcome o = current(copyStandard(db(), "EMPTY", d));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("No standards available to copy in selected file."));
    EXPECT_FALSE(db().tableExists("NEW"));
    EXPECT_EQ(catalogue(db()).size(), 1);
    // TEAM exists as a table but has no catalogue entry, so it cannot serve as a source.
    EXPECT_EQ(current(copyStandard(db(), "TEAM", d)).message, QStringLiteral("Error retrieving Copy From Standard Information"));
}

// Saving under the same name changes the catalogue entry and leaves the rows alone.
TEST_F(StandardsStoreTest, EditingTheDefinition) {
    makeStandard("AG", 3, someRows(5));
    StandardDefinition d = definition("AG", 3, " 24");
    d.codes = {"A", "ABCD", "B12"};
    d.description = " Summer ";
    const Outcome o = current(saveDefinition(db(), standard.table, d));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    StandardDefinition stored;
    ASSERT_TRUE(readDefinition(db(), "AG", stored));
    // Codes are right-aligned to 4 characters when the definition is saved: A gets three blanks
    // before it and B12 gets one. An unused code stays empty and is not filled with blanks.
    EXPECT_EQ(stored.codes[0], QStringLiteral("   A"));
    EXPECT_EQ(stored.codes[1], QStringLiteral("ABCD"));
    EXPECT_EQ(stored.codes[2], QStringLiteral(" B12"));
    EXPECT_EQ(stored.codes[3], QString());
    // Blanks around the year and description are kept here, unlike in an import, which trims them.
    EXPECT_EQ(stored.description, QStringLiteral(" Summer "));
    EXPECT_EQ(standard.year, QStringLiteral(" 24"));
    EXPECT_EQ(standard.desig.at(0), QStringLiteral("   A"));
    EXPECT_EQ(rowCount("AG"), 5);
}

// The second argument of saveDefinition is the name the standard has now and d.name the one it
// should have. A difference between them is what makes the save a rename.
TEST_F(StandardsStoreTest, RenamingKeepsTheRowsAndRefusesOtherTables) {
    makeStandard("AG", 2, someRows(7));
    const QList<StandardRow> before = rowsInIndexOrder(db(), "AG");
    StandardDefinition d = definition("team", 2);
    Outcome o = current(saveDefinition(db(), standard.table, d));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("TEAM already exists."));
    d.name = "BAD NAME";
    EXPECT_FALSE(current(saveDefinition(db(), standard.table, d)).ok);
    // Both refusals must leave the old table in place and current, since the rename below starts
    // from it.
    EXPECT_TRUE(db().tableExists("AG"));
    EXPECT_EQ(standard.table, QStringLiteral("AG"));

    d.name = "ag2";
    o = current(saveDefinition(db(), standard.table, d));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_FALSE(db().tableExists("AG"));
    EXPECT_EQ(standard.table, QStringLiteral("AG2"));
    // The row set has to be open again after the rename, because the table it was opened on no
    // longer has that name.
    ASSERT_TRUE(standard.rows);
    const QList<StandardRow> after = rowsInIndexOrder(db(), "AG2");
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].faster, before[i].faster);
    ASSERT_EQ(catalogue(db()).size(), 1);
    EXPECT_EQ(catalogue(db()).first().name, QStringLiteral("AG2"));
    // A new standard can take the old name again.
    EXPECT_TRUE(current(createStandard(db(), definition("AG", 1))).ok);
}

TEST_F(StandardsStoreTest, RemovingAStandardNeverDropsAnotherTable) {
    makeStandard("AG", 2, someRows(3));
    ASSERT_TRUE(current(removeStandard(db(), "AG")).ok);
    EXPECT_FALSE(db().tableExists("AG"));
    EXPECT_TRUE(catalogue(db()).isEmpty());
    // Removing the current standard also clears its name and closes its row set, so nothing keeps
    // pointing at the dropped table.
    EXPECT_EQ(standard.table, QString());
    EXPECT_FALSE(standard.rows);

    // A catalogue row that names the TEAM table goes; the table stays.
    db().execute("INSERT INTO STDNAME (StdFile) VALUES ('TEAM')");
    ASSERT_TRUE(current(removeStandard(db(), "TEAM")).ok);
    EXPECT_TRUE(db().tableExists("TEAM"));
    EXPECT_TRUE(catalogue(db()).isEmpty());
    EXPECT_FALSE(current(removeStandard(db(), "")).ok);
}

// For rows, count in the outcome is the row's key Std and not a number of rows. Passing 0 as the
// last argument adds a row; passing a key changes the row that has it.
TEST_F(StandardsStoreTest, RowsAreAddedEditedAndRefusedAsDuplicates) {
    makeStandard("AG", 1, {});
    // The values are low age, high age, distance, stroke, sex and kind. The two rows below differ
    // only in sex, which is enough to make them different standards.
    RowValues girls{9, 10, 100, 2, "F", "I"};
    Outcome first = saveStandardRow(db(), "AG", girls, 0);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    RowValues boys{9, 10, 100, 2, "M", "I"};
    Outcome second = saveStandardRow(db(), "AG", boys, 0);
    ASSERT_TRUE(second.ok);
    EXPECT_NE(first.count, second.count);

    // Saved again unchanged: its own key matches.
    EXPECT_TRUE(saveStandardRow(db(), "AG", girls, first.count).ok);
    // Changed into the other row, or added again: refused, naming the row found.
    Outcome dup = saveStandardRow(db(), "AG", boys, first.count);
    // On a duplicate, count holds the key of the row already there, here that of the boys' row, so
    // a caller can move to it.
    EXPECT_FALSE(dup.ok);
    EXPECT_EQ(dup.message, QStringLiteral("That times standard already exists."));
    EXPECT_EQ(dup.count, second.count);
    EXPECT_FALSE(saveStandardRow(db(), "AG", girls, 0).ok);

    // A row of sex X and ages 1-99 is written back as it is.
    RowValues mixed{1, 99, 200, 5, "X", "I"};
    ASSERT_TRUE(saveStandardRow(db(), "AG", mixed, first.count).ok);
    // The flag chooses faster or slower and 24 is the slot. Both calls write to the same slot
    // number, so the two reads below also show that the columns are not mixed up.
    setStandardTime(db(), "AG", first.count, true, 24, 6532);
    setStandardTime(db(), "AG", first.count, false, 24, 7000);
    const QList<StandardRow> rows = selectRows(db(), "AG", "Std = ?", {first.count}, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].sex, QStringLiteral("X"));
    EXPECT_EQ(rows[0].loAge, 1);
    EXPECT_EQ(rows[0].faster[24], 6532);
    EXPECT_EQ(rows[0].slower[24], 7000);
    // A time of 0 clears the column to null instead of storing 0, matching rows that never had the
    // time.
    setStandardTime(db(), "AG", first.count, true, 24, 0);
    EXPECT_TRUE(db().scalar("SELECT \"S(24)\" FROM AG WHERE Std = ?", {first.count}).isNull());

    deleteStandardRow(db(), "AG", first.count);
    // Only the boys' row is left: the refused saves above added nothing.
    EXPECT_EQ(rowCount("AG"), 1);
}

// The four answers lead to different actions: a free name can be used, a standard may be replaced,
// and another table or an invalid name needs a new choice.
TEST_F(StandardsStoreTest, ImportNamesAreChecked) {
    makeStandard("AG", 1, {});
    QString reason;
    EXPECT_EQ(importNameStatus(db(), "NEW", reason), ImportName::Free);
    EXPECT_EQ(importNameStatus(db(), "AG", reason), ImportName::Standard);
    EXPECT_EQ(importNameStatus(db(), "TEAM", reason), ImportName::OtherTable);
    EXPECT_EQ(reason, QStringLiteral("TEAM is the name of a table of the database that is not a time standard.  "
                                     "Please choose another name."));
    EXPECT_EQ(importNameStatus(db(), "STDNAME", reason), ImportName::OtherTable);
    EXPECT_EQ(importNameStatus(db(), "MY STD", reason), ImportName::Invalid);

    StandardsFileContent content;
    // The last argument allows replacing. It covers standards only, so TEAM is refused even with
    // true, and AG is refused without it.
    const Outcome o = current(importStandard(db(), "TEAM", content, "2024", "x", true));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, reason = QStringLiteral("TEAM is the name of a table of the database that is not a time "
                                                 "standard.  Please choose another name."));
    EXPECT_TRUE(db().tableExists("TEAM"));
    EXPECT_EQ(current(importStandard(db(), "AG", content, "", "", false)).message, QStringLiteral("AG already exists."));
}

TEST_F(StandardsStoreTest, ImportAddsIndividualRowsAndCountsOnlySavedOnes) {
    StandardsFileContent content;
    content.codes[0] = "AAAA";
    content.texts[0] = "Age Group";
    for (int i = 0; i < 88; ++i) {
        // The first 5 of the 88 rows are relays and are left out, so 83 remain. The distance
        // differs in each of them, so the row repeated below is the only duplicate.
        StandardRow r = row(i % 2 ? "F" : "M", 1 + i % 5, 25 * (1 + i), 0, 99, i < 5 ? "R" : "I");
        r.faster[0] = 6000 + i;
        content.rows << r;
    }
    content.rows << content.rows.last(); // a repeated row is not saved and not counted
    const Outcome o = current(importStandard(db(), "STATE04", content, "2004 ", " Age Group ", false));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.count, 83);
    // The message counts three for each saved row, 3 x 83 = 249, while count gives the rows
    // themselves.
    EXPECT_EQ(o.message, QStringLiteral("A Total of 249 standards were imported."));
    EXPECT_EQ(rowCount("STATE04"), 83);
    EXPECT_EQ(standard.table, QStringLiteral("STATE04"));
    // Year and description come from the arguments, not from the content, and are trimmed.
    EXPECT_EQ(standard.year, QStringLiteral("2004"));
    EXPECT_EQ(standard.description, QStringLiteral("Age Group"));
    EXPECT_EQ(standard.desig.at(0), QStringLiteral("AAAA"));
    ASSERT_TRUE(standard.rows);
}

// Replacing drops the old rows and puts in new ones, so both have to succeed or fail together. OLD
// is made first so that AG has second place in the catalogue.
TEST_F(StandardsStoreTest, ImportReplacesAStandardInOneTransaction) {
    makeStandard("OLD", 1, {});
    makeStandard("AG", 2, someRows(4));
    StandardsFileContent content;
    content.codes[0] = "NEW";
    content.rows << row("F", 1, 50, 0, 99);

    // A failure part way (a year too long for its field) leaves the old standard whole.
    Outcome o = current(importStandard(db(), "AG", content, "20045", "", true));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("The standard could not be imported; the database is as it was.")));
    EXPECT_EQ(rowCount("AG"), 4);
    StandardDefinition stored;
    ASSERT_TRUE(readDefinition(db(), "AG", stored));
    EXPECT_EQ(stored.codes[0], QStringLiteral("D1"));
    // A failed import must not change the current standard either, because its table is still the
    // old one.
    EXPECT_EQ(standard.table, QStringLiteral("AG"));

    o = current(importStandard(db(), "AG", content, "2025", "New", true));
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(rowCount("AG"), 1);
    const QList<StandardDefinition> list = catalogue(db());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].name, QStringLiteral("AG")); // keeps its place
    EXPECT_EQ(list[1].codes[0], QStringLiteral("NEW"));
    // The old standard had a second designator. It must not remain beside the new one's single
    // code.
    EXPECT_EQ(list[1].codes[1], QString());
    EXPECT_EQ(list[1].description, QStringLiteral("New"));
}

// The change from .STD to .ST2 falls between 9 and 10 designators. The size is four records, the
// header and three rows: 1040 bytes in .STD and 1280 in .ST2.
TEST_F(StandardsStoreTest, ExportTakesTheVariantOfItsDesignators) {
    struct Case {
        int designators;
        const char* file;
        int recordLength;
    };
    for (const Case& c : {Case{9, "S9.STD", 260}, Case{10, "S10.ST2", 320}, Case{12, "S12.ST2", 320}}) {
        const QString name = QString::fromLatin1(c.file).section('.', 0, 0);
        makeStandard(name, c.designators, someRows(3));
        // makeStandard has already made the standard current, so the name is cleared to show that
        // the export sets it.
        standard.table.clear();
        const Outcome o = current(exportStandard(db(), name, exportFolder(), QDate(2024, 5, 6)));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_EQ(o.message, QStringLiteral("3 standards exported."));
        EXPECT_EQ(QFileInfo(o.path).fileName(), QString::fromLatin1(c.file));
        EXPECT_EQ(QFileInfo(o.path).size(), 4 * c.recordLength);
        EXPECT_EQ(standard.table, name); // the exported standard becomes current
    }
}

// Each case checks that a refusal gives its own message; where a folder is involved, also that no
// file appears in it.
TEST_F(StandardsStoreTest, ExportRefusals) {
    makeStandard("EMPTY", 2, {});
    Outcome o = current(exportStandard(db(), "EMPTY", exportFolder(), QDate(2024, 5, 6)));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("The standard EMPTY has no standards to export.  No file was written."));
    EXPECT_FALSE(QFile::exists(exportFolder() + "/EMPTY.STD"));
    // The standard is selected before its rows are found missing, so it becomes current although
    // the export is refused.
    EXPECT_EQ(standard.table, QStringLiteral("EMPTY"));

    // Changed directly in the table to reach a state without a first code, which createStandard
    // does not allow.
    db().execute("UPDATE STDNAME SET D1 = '' WHERE StdFile = 'EMPTY'");
    EXPECT_EQ(current(exportStandard(db(), "EMPTY", exportFolder(), QDate())).message,
              QStringLiteral("No Designators for selected file."));
    // Catalogued, but its table is missing.
    db().execute("INSERT INTO STDNAME (StdFile, D1) VALUES ('GONE', 'A')");
    EXPECT_EQ(current(exportStandard(db(), "GONE", exportFolder(), QDate())).message,
              QStringLiteral("No Designators for selected file."));
    // With its table missing, GONE cannot become current, and EMPTY does not stay so: nothing is
    // selected.
    EXPECT_EQ(standard.table, QString());

    // A folder that cannot be written: nothing is left behind.
    makeStandard("AG", 1, someRows(2));
    // This folder is not created, unlike the one from exportFolder(), so opening the file fails.
    const QString missing = path("no/such/folder");
    o = current(exportStandard(db(), "AG", missing, QDate()));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("Could not create export file ") + missing + "/AG.STD ("));
    EXPECT_TRUE(o.message.endsWith(QStringLiteral(").  No file was written.")));
    EXPECT_FALSE(QFile::exists(missing + "/AG.STD"));
}

TEST_F(StandardsStoreTest, ExportReplacesALongerFile) {
    makeStandard("AG", 1, someRows(2));
    const QString file = exportFolder() + "/AG.STD";
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 5000 bytes are more than the 780 of the export. If the file were overwritten without being
    // cut, the old tail would remain and a reader would refuse the size. It is closed first so
    // that the bytes are on disk.
    old.write(QByteArray(5000, 'x'));
    old.close();
    ASSERT_TRUE(current(exportStandard(db(), "AG", exportFolder(), QDate())).ok);
    EXPECT_EQ(QFileInfo(file).size(), 3 * 260);
}

// Export, then import under another name, gives back the individual rows, their times, the
// designators, their texts and a short year; relay rows stay out.
TEST_F(StandardsStoreTest, ExportThenImportGivesBackTheStandard) {
    // 3 designators go through an .STD file with ten places for each course and 11 through an .ST2
    // file with twelve.
    for (int designators : {3, 11}) {
        const QString name = QStringLiteral("RT%1").arg(designators);
        QList<StandardRow> rows = someRows(30);
        // These rows bring in sex X, a closed age range and a low age with an open upper end,
        // which are stored in different ways.
        rows[3].sex = "X";
        rows[4].loAge = 11;
        rows[4].hiAge = 12;
        rows[5].loAge = 15;
        for (StandardRow& r : rows)
            for (int c = 0; c < 3; ++c)
                for (int d = 0; d < designators; ++d) {
                    // The time depends on designator, course and distance, so a time that lands in
                    // a wrong slot or row is noticed. Designator 1 of the first course at distance
                    // 50 gets 2500 + 997 + 50 = 3547.
                    r.faster[12 * c + d] = 2500 + 997 * d + 31 * c + r.distance;
                    r.slower[12 * c + d] = d % 2 ? 0 : 2600 + 997 * d + r.distance;
                }
        StandardRow relay = row("F", 1, 200, 0, 99, "R");
        relay.faster[0] = 12000;
        rows << relay;
        makeStandard(name, designators, rows);
        // Set directly after creation so that the year is shorter than its four columns when the
        // header is written.
        db().execute(QStringLiteral("UPDATE STDNAME SET Year = '04' WHERE StdFile = ?"), {name});
        const Outcome out = current(exportStandard(db(), name, exportFolder(), QDate(2024, 1, 2)));
        ASSERT_TRUE(out.ok) << out.message.toStdString();

        QFile f(out.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        StandardsFileContent content;
        QString reason;
        FileVariant variant;
        QString fileName;
        ASSERT_TRUE(variantOfFileName(out.path, variant, fileName));
        EXPECT_EQ(fileName, name);
        ASSERT_TRUE(readStandardsFile(f.readAll(), variant, content, reason)) << reason.toStdString();
        // BACK is free in the first pass and holds a standard in the second. Allowing replacement
        // serves both.
        const Outcome in = current(importStandard(db(), "BACK", content, content.year, content.description, true));
        ASSERT_TRUE(in.ok) << in.message.toStdString();
        EXPECT_EQ(in.count, 30);

        const QList<StandardRow> a = rowsInIndexOrder(db(), name);
        const QList<StandardRow> b = rowsInIndexOrder(db(), "BACK");
        // The source table still has its relay, so only its individual rows are comparable with
        // the imported ones. Filtering keeps their order, so both lists stay in index order.
        QList<StandardRow> individual;
        for (const StandardRow& r : a)
            if (r.kind == "I") individual << r;
        ASSERT_EQ(b.size(), individual.size());
        for (qsizetype i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].sex, individual[i].sex);
            EXPECT_EQ(b[i].loAge, individual[i].loAge);
            EXPECT_EQ(b[i].hiAge, individual[i].hiAge);
            EXPECT_EQ(b[i].distance, individual[i].distance);
            EXPECT_EQ(b[i].stroke, individual[i].stroke);
            EXPECT_EQ(b[i].faster, individual[i].faster);
            EXPECT_EQ(b[i].slower, individual[i].slower);
        }
        StandardDefinition was, now;
        ASSERT_TRUE(readDefinition(db(), name, was));
        ASSERT_TRUE(readDefinition(db(), "BACK", now));
        EXPECT_EQ(now.year, QStringLiteral("04"));
        EXPECT_EQ(now.codes, was.codes);
        EXPECT_EQ(now.texts, was.texts);
        // The file carries no description of its own. The reader takes the first designator's
        // text, and that is what the import stores.
        EXPECT_EQ(now.description, was.texts[0]);
    }
}

} // namespace
