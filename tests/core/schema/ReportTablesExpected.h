/*
 * Holds the expected field layout of twelve report work tables as compact text and checks a stored
 * table against it. Each stored field is turned into the same compact form, and the joined result
 * is compared with the written list as one string. The comparison is exact, so field order, letter
 * case, type and Text size all count. Defaults are not part of the lists; they are checked from
 * each field's type alone.
 */
#pragma once

// The reports database's work tables as the report templates and fillers expect them: fields in
// order, written compactly as "NAME T43" (Text 43), D (Date/Time), I (Integer), L (Long),
// S (Single), B (Boolean).

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace reporttest {

// fieldCount is written by hand and not derived from fields, so a field lost from both the list
// and the creator still fails on the count.
struct ExpectedTable {
    QString name;
    int fieldCount;
    QString fields;
};

// "F(%1) T8" for first..last, joined with ", ".
inline QString numbered(const QString& pattern, int first, int last) {
    // Both ends are included: 0 to 11 gives twelve fields, F(0) T8 up to F(11) T8. With last below
    // first the result is an empty string, and the ", " a caller adds around it would remain.
    QStringList out;
    for (int n = first; n <= last; ++n) out << pattern.arg(n);
    return out.join(QStringLiteral(", "));
}

// The numbered groups must add up to the count beside them. RSPLITS is SPLITID plus 33 F and 33 SR
// fields, 67 in all; RSPREAD is 6 fields, three groups of 22 and 3 more, 75 in all.
inline QList<ExpectedTable> expectedTables() {
    return {
        {"RATHINFO", 38,
         "NAME T43, SEX T1, BIRTH D, AGE I, CLASS T3, ID_NO T17, CITIZEN T3, MAILTO T40, ADDR T30, "
         "SECADDR T30, CITYSTZIP T46, CNTRY T20, EMAIL T36, MAILTO2 T40, ADDR2 T30, SECADDR2 T30, "
         "CITYSTZIP2 T46, CNTRY2 T20, EMAIL2 T36, DAYP1 T20, EVEP1 T20, FAXP1 T20, DAYP2 T20, EVEP2 T20, "
         "FAXP2 T20, MEDCONDITION T120, MEDICATION T120, DOCTORNAME T30, DOCTORPHONE T20, EMERCONTACT T30, "
         "EMERPHONE T20, LAST T20, FIRST T20, INITIAL T1, CITY T30, STATE T3, ZIP T10, PREF T20"},
        {"REVENT", 18,
         "Meet L, MtEv T8, Fee S, Lo_Hi I, FastCut T12, SlowCut T12, Course T1, MtEvent L, Fast_L T12, "
         "Slow_L T12, Fast_Y T12, Slow_Y T12, TstdFile T8, TstDesig T4, Distance T12, Stroke T12, Sex T1, I_R T1"},
        {"RPTTSTD", 32,
         "STANDARD T8, COURSE T1, STROKE T12, DISTANCE T12, LO_AGE I, HI_AGE I, SEX T1, I_R T1, " +
             numbered("F(%1) T8", 0, 11) + ", " + numbered("S(%1) T8", 0, 11)},
        {"RMEETI", 38,
         "MEET T45, MEETSTART D, STROKE T12, DISTANCE T12, LAST T20, FIRST T20, INITIAL T1, COURSE T2, "
         "SCORE T12, F_P T1, SPLIT L, EX T1, LO_HI I, MTEV T8, SEX T1, AGE I, BIRTH D, PLACE I, POINTS S, "
         "MISC T4, IMPROV S, MEETEND D, MEETID L, POTMEET T45, POTDATE D, I_R T1, LETTER T1, MEETCRS T2, "
         "CONVT L, INTSTROKE I, ATHLETE L, INTDIST I, MEETTYPE T3, SORTORDER I, NAME T43, EVENTSEX T1, "
         "ID_NO T17, COMMENT T50"},
        {"RTT4ONE", 20,
         "MEET T45, MEETSTART D, STROKE T12, DISTANCE T12, COURSE T2, SCORE T12, F_P T1, SPLIT L, EX T1, "
         "SCOREY T12, SCORES T12, SCOREL T12, I_R T1, BIRTH D, MISC T4, INTSTROKE I, INTDIST L, Age I, "
         "Convt L, COMMENT T50"},
        {"CALENDAR", 5, "DATE D, Type T10, StartTime D, Comment T80, Start T11"},
        {"IMPRULES", 2, "REASON T1, DESC T50"},
        {"RSPLITS", 67, "SPLITID L, " + numbered("F(%1) T8", 0, 32) + ", " + numbered("SR(%1) T8", 0, 32)},
        {"RSPREAD", 75,
         "AGE I, LAST T20, FIRST T20, INITIAL T1, SEX T1, INACTIVE B, " + numbered("Dis%1 T12", 0, 21) + ", " +
             numbered("EV%1 T12", 0, 21) + ", " + numbered("F%1 T21", 0, 21) + ", LO_HI I, CLASS T3, NAME T43"},
        {"HEALTH", 8, "NAME T44, DATE D, HR S, SLEEP S, WEIGHT S, WELLNESS I, COMMENT T80, STARTTIME T11"},
        {"RPTWINRV", 16,
         "rev_date D, license T60, header1 T78, header2 T78, DateLine T78, Title T88, GirlSex T6, BoySex T6, "
         "OpenEvent T6, SortBy T10, Language T8, Total1 I, Total2 I, TeamLine T78, MeetLine T78, MiscLine T78"},
        {"RPTISDIN", 24,
         "REASON T1, MEETNAME T45, MEETBEG T10, MEETEND T10, LSC T3, TEAMCODE T5, TEAMNAME T30, EVSEX T1, "
         "DIST T12, STROKE T15, LO_HI I, P_TIME T8, P_CORS T1, F_TIME T8, F_CORS T1, AGE T2, SEX T1, BIRTH T10, "
         "LN T20, FN T20, MI T1, ID_NO T17, IntSTROKE I, IntDIST I"},
    };
}

// The compact form of a stored field.
inline QString describe(const kvr::db::FieldDef& f) {
    using kvr::db::FieldType;
    // Only Text shows its size. A type without a letter here becomes "?" and its enum number,
    // which no expected list contains, so it fails the comparison and can be read in the output.
    switch (f.type) {
    case FieldType::Text:
        return f.name + QStringLiteral(" T") + QString::number(f.size);
    case FieldType::Date:
        return f.name + QStringLiteral(" D");
    case FieldType::Integer:
        return f.name + QStringLiteral(" I");
    case FieldType::Long:
        return f.name + QStringLiteral(" L");
    case FieldType::Single:
        return f.name + QStringLiteral(" S");
    case FieldType::Boolean:
        return f.name + QStringLiteral(" B");
    default:
        return f.name + QStringLiteral(" ?") + QString::number(int(f.type));
    }
}

// The stored table matches its expectation field by field, and carries the work tables'
// defaults: Text accepts "", Integer defaults to 0, other types have no default.
inline void expectTableAsSpecified(kvr::db::Database& db, const ExpectedTable& expected) {
    // Callers run this for one table after another, so each failure below has to carry the table's
    // name.
    SCOPED_TRACE(expected.name.toStdString());
    // A missing table ends this function only; a caller's loop still goes on to the next table.
    ASSERT_TRUE(db.tableExists(expected.name));
    const kvr::db::TableDef def = db.tableDef(expected.name);
    QStringList stored;
    for (const kvr::db::FieldDef& f : def.fields) {
        stored << describe(f);
        // The type decides which default rule applies, and a failure prints the field's name
        // because the loop does not stop at the first mismatch.
        if (f.type == kvr::db::FieldType::Text) EXPECT_TRUE(f.allowZeroLength) << f.name.toStdString();
        else if (f.type == kvr::db::FieldType::Integer)
            EXPECT_EQ(f.defaultValue.toString(), QStringLiteral("0")) << f.name.toStdString();
        else EXPECT_FALSE(f.defaultValue.isValid()) << f.name.toStdString();
    }
    EXPECT_EQ(def.fields.size(), expected.fieldCount);
    // Compared as std::string so that gtest prints both lists as plain text when they differ.
    EXPECT_EQ(stored.join(QStringLiteral(", ")).toStdString(), expected.fields.toStdString());
}

} // namespace reporttest
