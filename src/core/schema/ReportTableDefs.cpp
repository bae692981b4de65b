// Layouts of the reports database's work tables and report header.
#include "core/schema/ReportTables.h"

#include "core/schema/TableBuilders.h"

namespace kvr::schema {

using namespace build;

namespace {

// Fields prefix + first .. prefix + last (with suffix), Text of size, in number order.
void appendNumbered(QList<db::FieldDef>& fields, const QString& prefix, const QString& suffix, int first, int last,
                    int size) {
    // Both ends are included, so first 0 and last 11 give twelve fields, "F(0)" to "F(11)" with
    // prefix "F(" and suffix ")". A first above last appends nothing.
    for (int n = first; n <= last; ++n) fields.append(text(prefix + QString::number(n) + suffix, size));
}

// The lists are taken by value and moved into the definition, so a caller's own list is left
// untouched. Without an indexes argument the table gets none.
db::TableDef table(const QString& name, QList<db::FieldDef> fields, QList<db::IndexDef> indexes = {}) {
    db::TableDef t;
    t.name = name;
    t.fields = std::move(fields);
    t.indexes = std::move(indexes);
    return t;
}

// The listing tables carry the result key in SPLIT; a report may list one key more than once,
// so the index only orders and looks up.
db::IndexDef splitLookupIndex() { return index(QStringLiteral("SPLIT"), {QStringLiteral("SPLIT")}, false, false); }

} // namespace

// One row holds two full sets of address and contact fields, the second marked by a 2. NAME has
// room for LAST, FIRST and INITIAL (20 + 20 + 1 = 41) and two characters more.
db::TableDef rptAthInfoTableDef() {
    return table(QStringLiteral("RATHINFO"),
                 {
                     text("NAME", 43),         text("SEX", 1),           date("BIRTH"),
                     integer("AGE"),           text("CLASS", 3),         text("ID_NO", 17),
                     text("CITIZEN", 3),       text("MAILTO", 40),       text("ADDR", 30),
                     text("SECADDR", 30),      text("CITYSTZIP", 46),    text("CNTRY", 20),
                     text("EMAIL", 36),        text("MAILTO2", 40),      text("ADDR2", 30),
                     text("SECADDR2", 30),     text("CITYSTZIP2", 46),   text("CNTRY2", 20),
                     text("EMAIL2", 36),       text("DAYP1", 20),        text("EVEP1", 20),
                     text("FAXP1", 20),        text("DAYP2", 20),        text("EVEP2", 20),
                     text("FAXP2", 20),        text("MEDCONDITION", 120), text("MEDICATION", 120),
                     text("DOCTORNAME", 30),   text("DOCTORPHONE", 20),  text("EMERCONTACT", 30),
                     text("EMERPHONE", 20),    text("LAST", 20),         text("FIRST", 20),
                     text("INITIAL", 1),       text("CITY", 30),         text("STATE", 3),
                     text("ZIP", 10),          text("PREF", 20),
                 });
}

// Of the numeric fields only Lo_Hi is an Integer, so the reports defaults pass gives it 0 and
// leaves Meet, MtEvent and Fee without a default.
db::TableDef rptEventTableDef() {
    return table(QStringLiteral("REVENT"),
                 {
                     lng("Meet"),         text("MtEv", 8),     single("Fee"),         integer("Lo_Hi"),
                     text("FastCut", 12), text("SlowCut", 12), text("Course", 1),     lng("MtEvent"),
                     text("Fast_L", 12),  text("Slow_L", 12),  text("Fast_Y", 12),    text("Slow_Y", 12),
                     text("TstdFile", 8), text("TstDesig", 4), text("Distance", 12),  text("Stroke", 12),
                     text("Sex", 1),      text("I_R", 1),
                 });
}

db::TableDef rptStandardsTableDef() {
    // These eight fields take positions 0 to 7, so F(n) lands at 8 + n and S(n) at 20 + n. A field
    // added or removed here would shift every limit that is written by position.
    QList<db::FieldDef> fields = {
        text("STANDARD", 8), text("COURSE", 1), text("STROKE", 12), text("DISTANCE", 12),
        integer("LO_AGE"),   integer("HI_AGE"), text("SEX", 1),     text("I_R", 1),
    };
    // The standards report writes the limits by position: F(0)..F(11), then S(0)..S(11).
    appendNumbered(fields, QStringLiteral("F("), QStringLiteral(")"), 0, 11, 8);
    appendNumbered(fields, QStringLiteral("S("), QStringLiteral(")"), 0, 11, 8);
    // The index must let a STANDARD repeat, because one standard needs a row for each stroke,
    // distance, sex and age range.
    return table(QStringLiteral("RPTTSTD"), fields,
                 {index(QStringLiteral("STANDARD"), {QStringLiteral("STANDARD")}, false, false)});
}

// INTDIST is an Integer here and so defaults to 0, while the field of that name in RTT4ONE is a
// long, which the defaults pass leaves alone.
db::TableDef rptIndivMeetTableDef() {
    return table(QStringLiteral("RMEETI"),
                 {
                     text("MEET", 45),     date("MEETSTART"),  text("STROKE", 12),   text("DISTANCE", 12),
                     text("LAST", 20),     text("FIRST", 20),  text("INITIAL", 1),   text("COURSE", 2),
                     text("SCORE", 12),    text("F_P", 1),     lng("SPLIT"),         text("EX", 1),
                     integer("LO_HI"),     text("MTEV", 8),    text("SEX", 1),       integer("AGE"),
                     date("BIRTH"),        integer("PLACE"),   single("POINTS"),     text("MISC", 4),
                     single("IMPROV"),     date("MEETEND"),    lng("MEETID"),        text("POTMEET", 45),
                     date("POTDATE"),      text("I_R", 1),     text("LETTER", 1),    text("MEETCRS", 2),
                     lng("CONVT"),         integer("INTSTROKE"), lng("ATHLETE"),     integer("INTDIST"),
                     text("MEETTYPE", 3),  integer("SORTORDER"), text("NAME", 43),   text("EVENTSEX", 1),
                     text("ID_NO", 17),    text("COMMENT", 50),
                 },
                 {splitLookupIndex()});
}

// The row carries no swimmer name or swimmer key, unlike RMEETI, so rows of several swimmers put
// in together could not be told apart by either.
db::TableDef rptOneSwimmerTableDef() {
    return table(QStringLiteral("RTT4ONE"),
                 {
                     text("MEET", 45),   date("MEETSTART"), text("STROKE", 12),   text("DISTANCE", 12),
                     text("COURSE", 2),  text("SCORE", 12), text("F_P", 1),       lng("SPLIT"),
                     text("EX", 1),      text("SCOREY", 12), text("SCORES", 12),  text("SCOREL", 12),
                     text("I_R", 1),     date("BIRTH"),     text("MISC", 4),      integer("INTSTROKE"),
                     lng("INTDIST"),     integer("Age"),    lng("Convt"),         text("COMMENT", 50),
                 },
                 {splitLookupIndex()});
}

// The start is held twice, as a date value in StartTime and as text of up to 11 characters in
// Start.
db::TableDef rptCalendarTableDef() {
    return table(QStringLiteral("CALENDAR"),
                 {date("DATE"), text("Type", 10), date("StartTime"), text("Comment", 80), text("Start", 11)});
}

db::TableDef impRulesTableDef() {
    // REASON is the key here, unlike the lookup indexes above: each code stands once, and
    // LoadImportRules shows and skips a record the table refuses. DESC is also an SQL keyword, so
    // statements must put the name in double quotes, as ImportRulesAsInFile does.
    return table(QStringLiteral("IMPRULES"), {text("REASON", 1), text("DESC", 50)},
                 {index(QStringLiteral("REASON"), {QStringLiteral("REASON")}, true, true)});
}

db::TableDef rptSplitsTableDef() {
    // SPLITID takes position 0, which is why splits count from 1: split 1 goes to F(0) and split
    // 33 to F(32).
    QList<db::FieldDef> fields = {lng("SPLITID")};
    // Split n (from 1) is written into the field at position n: F(0)..F(32), then SR(0)..SR(32).
    appendNumbered(fields, QStringLiteral("F("), QStringLiteral(")"), 0, 32, 8);
    // The second run continues the numbering at position 34, so split 34 goes to SR(0) and split
    // 66, the last that fits, to SR(32).
    appendNumbered(fields, QStringLiteral("SR("), QStringLiteral(")"), 0, 32, 8);
    // CreateRptSplitsTable runs no defaults pass, so the permission to store "" has to be set
    // here, after both runs are appended. SPLITID is not Text and stays as it is.
    for (db::FieldDef& f : fields)
        if (f.type == db::FieldType::Text) f.allowZeroLength = true;
    // All splits of a result share one row, so the key is unique here, whereas SPLIT in the
    // listing tables may repeat.
    return table(QStringLiteral("RSPLITS"), fields,
                 {index(QStringLiteral("SPLITID"), {QStringLiteral("SPLITID")}, true, true)});
}

db::TableDef rptSpreadTableDef() {
    QList<db::FieldDef> fields = {
        integer("AGE"), text("LAST", 20), text("FIRST", 20), text("INITIAL", 1), text("SEX", 1), boolean("INACTIVE"),
    };
    // Three parallel runs of 22 columns follow the six fixed fields: Dis0 is at position 6, EV0 at
    // 28 and F0 at 50. The same number in each run belongs to the same column of the spread.
    appendNumbered(fields, QStringLiteral("Dis"), QString(), 0, 21, 12);
    appendNumbered(fields, QStringLiteral("EV"), QString(), 0, 21, 12);
    // With the empty suffix these are named F0 to F21, without the parentheses used in RPTTSTD and
    // RSPLITS.
    appendNumbered(fields, QStringLiteral("F"), QString(), 0, 21, 21);
    // Appended last, these stand at positions 72 to 74; placing them earlier would move the
    // numbered runs.
    fields += {integer("LO_HI"), text("CLASS", 3), text("NAME", 43)};
    return table(QStringLiteral("RSPREAD"), fields);
}

// WELLNESS is an Integer and defaults to 0, but HR, SLEEP and WEIGHT are singles without a
// default, so a value not recorded need not look like a zero.
db::TableDef rptHealthTableDef() {
    return table(QStringLiteral("HEALTH"),
                 {
                     text("NAME", 44), date("DATE"), single("HR"), single("SLEEP"), single("WEIGHT"),
                     integer("WELLNESS"), text("COMMENT", 80), text("STARTTIME", 11),
                 });
}

// The defaults pass lets the text lines hold "" and starts Total1 and Total2 at 0, so a report can
// leave unused header parts empty.
db::TableDef rptParamTableDef() {
    return table(QStringLiteral("RPTWINRV"),
                 {
                     date("rev_date"),      text("license", 60),  text("header1", 78),  text("header2", 78),
                     text("DateLine", 78),  text("Title", 88),    text("GirlSex", 6),   text("BoySex", 6),
                     text("OpenEvent", 6),  text("SortBy", 10),   text("Language", 8),  integer("Total1"),
                     integer("Total2"),     text("TeamLine", 78), text("MeetLine", 78), text("MiscLine", 78),
                 });
}

// MEETBEG, MEETEND, BIRTH and AGE are text, not date or number fields, so they can hold "" or a
// value that is not a valid date. REASON is one character wide, like the code in IMPRULES.
db::TableDef rptSdifTableDef() {
    return table(QStringLiteral("RPTISDIN"),
                 {
                     text("REASON", 1),   text("MEETNAME", 45), text("MEETBEG", 10), text("MEETEND", 10),
                     text("LSC", 3),      text("TEAMCODE", 5),  text("TEAMNAME", 30), text("EVSEX", 1),
                     text("DIST", 12),    text("STROKE", 15),   integer("LO_HI"),    text("P_TIME", 8),
                     text("P_CORS", 1),   text("F_TIME", 8),    text("F_CORS", 1),   text("AGE", 2),
                     text("SEX", 1),      text("BIRTH", 10),    text("LN", 20),      text("FN", 20),
                     text("MI", 1),       text("ID_NO", 17),    integer("IntSTROKE"), integer("IntDIST"),
                 });
}

} // namespace kvr::schema
