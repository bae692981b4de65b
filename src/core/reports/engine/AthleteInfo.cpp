/*
 * Rebuilds RATHINFO in the reports database from the athlete table, adding one row per athlete
 * and, on request, fields from the matching ATHINFO row. Opening, seeking and writing run as
 * separate steps of one error exit: a step can answer false and let the fill carry on, or end it
 * through LeaveProcedure. The table is emptied first, then the cursors are opened, and the loop
 * edits one target row at a time between addNew and update.
 */
#include "core/reports/engine/AthleteInfo.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportFill.h"
#include "core/reports/engine/ReportText.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <optional>

namespace kvr::basReport {

using fill::missingAsEmpty;

bool GetAthletesForReports(Session& s, bool withInfo, bool upperCase, qint32 theAthlete, const QString& orderBy,
                           bool firstNameOnly, bool withMedical) {
    basErrors::ErrorExit exit(QStringLiteral("basReport.GetAthletesForReports"));
    // Declared outside the try so that the handler can still reach target, and optional because
    // each is built inside a step; one whose step failed stays empty and has to be tested before
    // use.
    std::optional<db::TableCursor> target;
    std::optional<db::TableCursor> info;
    std::optional<db::RowSet> athletes;
    std::optional<fill::FieldSizes> sizes;
    bool answer = false;
    try {
        exit.step([&] { schema::require(s.gReportsDB).execute(QStringLiteral("DELETE FROM RATHINFO")); });
        exit.step([&] {
            db::Database& reports = schema::require(s.gReportsDB);
            // Built before target in the same step, so a filled target means sizes is filled too;
            // put relies on this and tests neither.
            sizes.emplace(reports, QStringLiteral("RATHINFO"));
            target.emplace(reports.openTable(QStringLiteral("RATHINFO")));
        });
        exit.step([&] {
            info.emplace(schema::require(s.gDB).openTable(QStringLiteral("ATHINFO")));
            info->setIndex(QStringLiteral("ZID"));
        });
        exit.step([&] {
            athletes.emplace(schema::require(s.gDB).openRowSet(QStringLiteral("select * from athlete") +
                                                               GetAthleteWhere(theAthlete) + orderBy));
        });
        // info is not tested here: without it the rows still get their athlete fields. A false
        // answer at this point comes after the delete step, so the earlier rows are not kept for
        // the caller.
        if (!target || !athletes || (athletes->bof() && athletes->eof())) return false;

        athletes->moveFirst();
        while (!athletes->eof()) {
            const db::RowSet& a = *athletes;
            // One step per field, so when a failed step returns, the row's other fields are still
            // written.
            auto put = [&](const char* field, const QVariant& value) {
                exit.step([&] { sizes->set(*target, QLatin1String(field), value); });
            };
            auto text = [&](const char* field) { return missingAsEmpty(a.value(QLatin1String(field))); };

            exit.step([&] { target->addNew(); });
            // Group A: the athlete row.
            put("CITIZEN", text("Citizen"));
            put("NAME", FormatReportName(s, vb::Trim(text("Last")), vb::Trim(text("First")),
                                         vb::Trim(text("Initial")), vb::Trim(text("Pref")), firstNameOnly));
            put("LAST", a.value(QStringLiteral("Last")));
            put("FIRST", a.value(QStringLiteral("First")));
            put("PREF", a.value(QStringLiteral("Pref")));
            put("INITIAL", a.value(QStringLiteral("Initial")));
            put("SEX", a.value(QStringLiteral("Sex")));
            const QVariant birth = a.value(QStringLiteral("Birth"));
            put("BIRTH", birth);
            put("AGE",
                fill::dateOf(birth).isValid() ? basUtil::AgeOnDate(birth, QDateTime::currentDateTime()) : 0);
            put("ID_NO", text("ID_NO"));

            // Groups B to D: the athlete's contact row, when asked for and present.
            bool found = false;
            // found stays false without withInfo, without an open ATHINFO, after a failed seek or
            // when the athlete has no row there. upperCase and withMedical then have no effect,
            // since both are looked at only inside the block below.
            if (withInfo && info)
                exit.step(
                    [&] { found = info->seek(QStringLiteral("="), {a.value(QStringLiteral("Athlete"))}); });
            if (found) {
                const db::TableCursor& i = *info;
                auto infoText = [&](const char* field) {
                    return missingAsEmpty(i.value(QLatin1String(field)));
                };
                const QString addr = ReportCase(s, infoText("Addr"));
                put("MAILTO", ReportCase(s, infoText("MailTo")));
                put("ADDR", addr);
                put("SECADDR", ReportCase(s, infoText("SecAddr")));
                put("CITYSTZIP", FormatCityStateZip(s, vb::Trim(infoText("City")), vb::Trim(infoText("State")),
                                                    vb::Trim(infoText("ZIP"))));
                put("CNTRY", infoText("Cntry"));
                for (const char* phone : {"DAYP1", "EVEP1", "FAXP1", "DAYP2", "EVEP2", "FAXP2"})
                    put(phone, infoText(phone));
                put("MAILTO2", ReportCase(s, infoText("MailTo2")));
                put("ADDR2", ReportCase(s, infoText("Addr2")));
                put("SECADDR2", ReportCase(s, infoText("SecAddr2")));
                put("CITYSTZIP2",
                    FormatCityStateZip(s, vb::Trim(infoText("City2")), vb::Trim(infoText("State2")),
                                       vb::Trim(infoText("ZIP2"))));
                put("CNTRY2", infoText("Cntry2"));
                put("EMAIL", infoText("EMail"));
                put("EMAIL2", infoText("EMail2"));
                // Has to follow the earlier puts, because it replaces ADDR and the four name
                // parts: a Last of "Smith" ends up as "SMITH" in LAST. CITY, STATE and ZIP are
                // filled only here, while NAME and CITYSTZIP keep their form.
                if (upperCase) {
                    put("ADDR", addr.toUpper());
                    put("LAST", text("Last").toUpper());
                    put("FIRST", text("First").toUpper());
                    put("INITIAL", text("Initial").toUpper());
                    put("PREF", text("Pref").toUpper());
                    put("CITY", infoText("City").toUpper());
                    put("STATE", infoText("State").toUpper());
                    put("ZIP", infoText("ZIP").toUpper());
                }
                if (withMedical)
                    for (const char* field : {"MEDCONDITION", "MEDICATION", "DOCTORNAME", "DOCTORPHONE",
                                              "EMERCONTACT", "EMERPHONE"})
                        put(field, infoText(field));
            }
            // A failed update can leave the new row open for editing; dropping it loses this
            // athlete only and lets the next addNew start afresh.
            if (!exit.step([&] { target->update(); }) && target->editing()) target->cancelUpdate();
            athletes->moveNext();
        }
        answer = target->recordCount() > 0;
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        // Only the unfinished row is dropped; no transaction is opened here, so rows updated
        // before the failure stay in RATHINFO although the answer is false.
        if (target && target->editing()) target->cancelUpdate();
        return false;
    } catch (const std::exception& e) {
        // A failure between the statements (moving through the athletes) ends the fill.
        basErrors::HandleAtExit(exit.source(), basErrors::toError(e), false);
        return false;
    }
    return answer;
}

} // namespace kvr::basReport
