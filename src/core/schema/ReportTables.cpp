// Creators of the reports database's work tables, their defaults pass and the import reasons.
#include "core/schema/ReportTables.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "core/schema/TableBuilders.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>

namespace kvr::basSetup {

namespace {

using schema::build::createIn;

bool createReportTable(db::Database& reports, const db::TableDef& def, const char* creator) {
    return schema::build::createInReports(reports, def, QString::fromLatin1(creator));
}

// The error exit of the interchange-report and import-reason creators: a plain box with the
// error's description, no half-made table left behind, false.
bool createReportTableShowingError(db::Database& reports, db::TableDef def) {
    schema::applyReportFieldDefaults(def);
    db::Database* target = nullptr;
    bool existedBefore = true;
    try {
        target = &schema::require(reports);
        existedBefore = target->tableExists(def.name);
        target->createTable(def);
        return FixReportFieldDefaults(*target, def.name);
    } catch (const std::exception& e) {
        MsgBox(basErrors::toError(e).description(), mb::OKOnly);
        if (target && !existedBefore) {
            try {
                if (target->tableExists(def.name)) target->dropTable(def.name);
            } catch (const std::exception&) {
            }
        }
        return false;
    }
}

// Fields of a text file read the way the old runtime's sequential input reads them: a field ends
// at a comma or the end of a line, blanks before it are skipped, and a field that begins with a
// double quote runs to the next double quote and may hold commas.
class FieldReader {
public:
    explicit FieldReader(QString text) : m_text(std::move(text)) {}

    // True when nothing but blanks and line ends is left.
    bool atEnd() {
        while (m_pos < m_text.size() && isBlankOrLineEnd(m_text.at(m_pos))) ++m_pos;
        return m_pos >= m_text.size();
    }

    // The next field; error 62 when the file has no more.
    QString next() {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos))) ++m_pos;
        if (m_pos >= m_text.size()) throw Error(62, QStringLiteral("Input past end of file"));
        QString value;
        if (m_text.at(m_pos) == QLatin1Char('"')) {
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            const qsizetype end = close < 0 ? m_text.size() : close;
            value = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = close < 0 ? m_text.size() : close + 1;
            // Whatever stands between the closing quote and the delimiter is not part of the value.
            while (m_pos < m_text.size() && !isDelimiter(m_text.at(m_pos))) ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && !isDelimiter(m_text.at(m_pos))) ++m_pos;
            value = m_text.mid(start, m_pos - start);
            while (!value.isEmpty() && isBlank(value.back())) value.chop(1);
        }
        skipDelimiter();
        return value;
    }

private:
    static bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
    static bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
    static bool isBlankOrLineEnd(QChar c) { return isBlank(c) || isLineEnd(c); }
    static bool isDelimiter(QChar c) { return c == QLatin1Char(',') || isLineEnd(c); }

    void skipDelimiter() {
        if (m_pos >= m_text.size()) return;
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('\r') && m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n')) ++m_pos;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

bool CreateRptAthInfoTable(db::Database& reports) { return createReportTable(reports, schema::rptAthInfoTableDef(), "CreateRptAthInfoTable"); }
bool CreateRptEventTable(db::Database& reports) { return createReportTable(reports, schema::rptEventTableDef(), "CreateRptEventTable"); }
bool CreateRptStandardsTable(db::Database& reports) {
    return createReportTable(reports, schema::rptStandardsTableDef(), "CreateRptStandardsTable");
}
bool CreateRptIndivMeetTable(db::Database& reports) {
    return createReportTable(reports, schema::rptIndivMeetTableDef(), "CreateRptIndivMeetTable");
}
bool CreateRptOneSwimmer(db::Database& reports) { return createReportTable(reports, schema::rptOneSwimmerTableDef(), "CreateRptOneSwimmer"); }
bool CreateRptCalendarTable(db::Database& reports) {
    return createReportTable(reports, schema::rptCalendarTableDef(), "CreateRptCalendarTable");
}
bool CreateRptSpreadTable(db::Database& reports) { return createReportTable(reports, schema::rptSpreadTableDef(), "CreateRptSpreadTable"); }
bool CreateRptHealthTable(db::Database& reports) { return createReportTable(reports, schema::rptHealthTableDef(), "CreateRptHealthTable"); }
bool CreateRptParamTable(db::Database& reports) { return createReportTable(reports, schema::rptParamTableDef(), "CreateRptParamTable"); }

bool CreateRptSplitsTable(db::Database& reports) {
    // Its split fields accept "" by their definition; no defaults pass.
    return createIn(reports, schema::rptSplitsTableDef(), QStringLiteral("CreateRptSplitsTable"), {});
}

bool CreateRptSdifTable(db::Database& reports) { return createReportTableShowingError(reports, schema::rptSdifTableDef()); }
bool CreateImpRulesTable(db::Database& reports) { return createReportTableShowingError(reports, schema::impRulesTableDef()); }

bool ImportRulesAsInFile(db::Database& reports) {
    QFile file(AppPaths::programFile(QStringLiteral("KVR-Eimprul.txt")));
    // Without the file there is nothing to load again: a table with rows is kept as it is.
    if (!file.open(QIODevice::ReadOnly))
        return reports.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPRULES")).toLongLong() > 0;
    FieldReader reader(QString::fromUtf8(file.readAll()));
    QStringList records;
    try {
        while (!reader.atEnd()) {
            const QString code = reader.next();
            records << code + QLatin1Char('\n') + reader.next();
        }
    } catch (const Error&) {
        // A record cut short at the end of the file is not loaded either.
    }
    QStringList rows;
    for (db::RowSet r = reports.openRowSet(QStringLiteral("SELECT REASON, \"DESC\" FROM IMPRULES")); !r.eof();
         r.moveNext())
        rows << r.value(0).toString() + QLatin1Char('\n') + r.value(1).toString();
    records.sort();
    rows.sort();
    return rows == records;
}

bool FixReportFieldDefaults(db::Database& reports, const QString& table) {
    return schema::runDefaultsPass(reports, table, schema::applyReportFieldDefaults);
}

bool LoadImportRules(db::Database& reports) {
    const QString path = AppPaths::programFile(QStringLiteral("KVR-Eimprul.txt"));
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("Required KVR-Eimprul.txt file not found."), mb::OKOnly);
        return false;
    }

    bool allStored = true;
    // One step of the load: a failure is shown with its description alone and the load goes on.
    auto step = [&allStored](const auto& body) {
        try {
            body();
            return true;
        } catch (const std::exception& e) {
            allStored = false;
            MsgBox(basErrors::toError(e).description(), mb::OKOnly);
            return false;
        }
    };

    db::Database* db = nullptr;
    if (!step([&] { db = &schema::require(reports); })) return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(file.errorString(), mb::OKOnly);
        return false;
    }
    FieldReader reader(QString::fromUtf8(file.readAll()));
    file.close();

    if (!step([&] { db->execute(QStringLiteral("DELETE FROM IMPRULES")); })) return false;
    std::optional<db::TableCursor> rules;
    if (!step([&] { rules.emplace(db->openTable(QStringLiteral("IMPRULES"))); })) return false;

    while (!reader.atEnd()) {
        QString code, text;
        // A record cut short at the end of the file ends the load.
        if (!step([&] {
                code = reader.next();
                text = reader.next();
            }))
            break;
        if (!step([&] { rules->addNew(); })) continue;
        step([&] { rules->setValue(QStringLiteral("Reason"), code); });
        step([&] { rules->setValue(QStringLiteral("Desc"), text); });
        if (!step([&] { rules->update(); }) && rules->editing()) step([&] { rules->cancelUpdate(); });
    }
    return allStored;
}

void ClearReportTables(db::Database& reports) {
    for (const char* table : {"RATHINFO", "RMEETI", "RSPREAD"}) {
        try {
            reports.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        } catch (const std::exception&) {
            // A work table that is not there holds nothing to clear.
        }
    }
}

} // namespace kvr::basSetup
