/*
 * Defines the three work tables that workout reports read and creates those the reports database
 * lacks. Each layout function builds a table definition, a creator passes it on under its own
 * error source, and a step table ties the creator to the name to look for. CheckDKReportTables
 * walks that step table in order, and DKReportTableNames lists the same names, so a new report
 * table needs a layout, a creator and one step.
 */
#include "core/app/StatusTarget.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/TableBuilders.h"
#include "core/schema/WorkoutTables.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>

namespace kvr::basDKUtil {

using namespace schema::build;

namespace {

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Lines of a report in blocks, read by the templates in block order.
db::IndexDef seqPlainIndex() {
    // With event_change first, the block outranks the sequence number: a row with block 1 and
    // seq_no 5 comes before one with block 2 and seq_no 1.
    return index(QStringLiteral("seqplain"), {"event_change", "seq_no"}, false, false);
}

bool createReportTable(db::Database& reportsDb, const db::TableDef& def, const char* creator) {
    // The error source is the module name plus the creator's, for example
    // "basDKUtil.CreateRptStatsTable".
    return schema::build::createInReports(reportsDb, def, QStringLiteral("basDKUtil.") + s(creator));
}

// True when the database holds a table whose upper-cased name equals name.
bool hasTable(const db::Database& database, const QString& name) {
    // Only the stored name is upper-cased, so the caller must pass capitals; that is how
    // "PARAMETERS" finds the table created as "parameters".
    for (const QString& stored : database.tableNames())
        if (stored.toUpper() == name) return true;
    return false;
}

} // namespace

db::TableDef rptLogBookTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("DKLOGBOOK");
    t.fields = {
        single("seq_no"),       single("look_ahead"), lng("wk_ptr"),
        text("wk_numltr", 4),   text("wk_name", 100), lng("event_change"),
        text("div_Header", 70), text("item_type", 1), text("text_line", 140),
    };
    t.indexes = {seqPlainIndex()};
    return t;
}

db::TableDef rptStatsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("DKSTATS");
    t.fields = {
        single("seq_no"),    single("look_ahead"), text("group_name", 100),
        lng("event_change"), text("item_type", 1), text("text_line", 140),
    };
    t.indexes = {seqPlainIndex()};
    return t;
}

// Created under a lower-case name; table names are compared without regard to case.
db::TableDef rptParametersTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("parameters");
    t.fields = {
        integer("num_columns"), text("incl_datetime", 1), boolean("sep_pages"),    integer("page_length"),
        text("course_yls", 1),  text("attend_type", 1),   text("percent_dist", 4),
    };
    // Adds percent_dist1 to percent_dist11 beside the unnumbered percent_dist, then col_1 to
    // col_13: with the seven fields above, 31 in all.
    for (int i = 1; i <= 11; ++i)
        t.fields.append(text(QStringLiteral("percent_dist%1").arg(i), 4));
    for (int i = 1; i <= 13; ++i)
        t.fields.append(text(QStringLiteral("col_%1").arg(i), 9));
    return t;
}

bool CreateRptLogBookTable(db::Database& reportsDb) {
    return createReportTable(reportsDb, rptLogBookTableDef(), "CreateRptLogBookTable");
}

bool CreateRptParametersTable(db::Database& reportsDb) {
    return createReportTable(reportsDb, rptParametersTableDef(), "CreateRptParametersTable");
}

bool CreateRptStatsTable(db::Database& reportsDb) {
    return createReportTable(reportsDb, rptStatsTableDef(), "CreateRptStatsTable");
}

namespace {

struct DKStep {
    const char* name;
    const char* displayName;
    bool (*creator)(db::Database&);
};

// Names stand in capitals because hasTable compares them with upper-cased table names.
const DKStep kDKSteps[] = {
    {"DKLOGBOOK", "Report Logbooks", CreateRptLogBookTable},
    {"PARAMETERS", "Report Parameters", CreateRptParametersTable},
    {"DKSTATS", "Report Statistics", CreateRptStatsTable},
};

} // namespace

QStringList DKReportTableNames() {
    QStringList names;
    for (const DKStep& step : kDKSteps) names << QString::fromLatin1(step.name);
    return names;
}

// The two kinds of failure differ: a lookup that throws is reported and the loop goes on, while a
// failed creation ends the check at once, leaving later tables unchecked.
bool CheckDKReportTables(db::Database& reportsDb, StatusTarget* status) {
    static const QString CRLF = QStringLiteral("\r\n");
    const auto problem = [&](const QString& displayName, const QString& description) {
        MsgBox(QStringLiteral("Problem Creating the ") + displayName + QStringLiteral(" Table") + CRLF +
                   description,
               mb::OKOnly);
    };

    // Pending events are handled before and after the status change, so the text can be painted
    // before the database work holds up the thread.
    QCoreApplication::processEvents();
    if (status) status->showStatus(QStringLiteral("Checking DK Report tables..."));
    QCoreApplication::processEvents();

    bool allPresent = true;
    for (const DKStep& step : kDKSteps) {
        bool present = false;
        try {
            present = hasTable(reportsDb, s(step.name));
        } catch (const std::exception& e) {
            // The table could not be looked for: say so, try the next one, and do not answer success.
            problem(QString(), basErrors::toError(e).description());
            allPresent = false;
            continue;
        }
        if (present) continue;
        // The creator has reported its own error, so no error description is pending here.
        if (!step.creator(reportsDb)) {
            problem(s(step.displayName), QString());
            return false;
        }
    }
    // A table that was missing and has just been created still counts as present; only a lookup
    // that threw makes this false.
    return allPresent;
}

} // namespace kvr::basDKUtil
