/*
 * Prints one time standard for one course. StandardsReport looks the standard up in STDNAME,
 * empties the work table RPTTSTD, copies the events the course swims into it with their times as
 * text, fills the header record and then runs the template. The order matters, because the
 * template prints what the work table and header hold at that moment. Each row is copied in its
 * own step of the error exit, so the loop can go on after a row that could not be written.
 */
#include "core/reports/engine/StandardsReport.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <optional>

namespace kvr::basReport {

namespace {

// The standard's table name as it may stand in a statement: a table of the user database whose
// name cannot leave its quotes.
QString checkedTable(db::Database& database, const QString& name) {
    // A table name cannot be bound as a parameter the way the STDNAME key is, so it becomes part
    // of the statement's text. Refusing quotes and null characters and requiring an existing table
    // keeps the statement well formed.
    if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QChar(0)) ||
        !database.tableExists(name))
        throw kvr::Error(kvr::err::TableNotFound,
                         QStringLiteral("The time standard table '%1' cannot be found.").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Whether the course swims the event: yards has no individual 800, 1500 or 400 free; metres have
// no 1000 or 1650, and long course no 100 IM.
bool courseSwims(const QString& course, const QString& kind, int distance, int stroke) {
    // Only individual events are refused for yards: an 800 relay passes, and so does a 400 medley,
    // since the 400 is refused for stroke 1 alone.
    if (course == QLatin1String("Y"))
        return !(kind == QLatin1String("I") &&
                 (distance == 800 || distance == 1500 || (distance == 400 && stroke == 1)));
    // This applies to relays as well, and to any course code other than Y.
    if (distance == 1000 || distance == 1650) return false;
    if (course == QLatin1String("L") && distance == 100 && stroke == 5) return false;
    return true;
}

} // namespace

bool StandardsReport(Session& s, const basReport::ReportRunner& run, const QString& table, const QString& CourseCode,
                     bool Portrait) {
    basErrors::ErrorExit exit(QStringLiteral("basReport.StandardsReport"));
    // Checked before anything is read or deleted; on false the function goes no further.
    if (!basSetup::ReportTablesForRun(s)) return false;
    try {
        // The catalogue row of the standard.
        std::optional<QString> description;
        exit.step([&] {
            db::RowSet catalogue = schema::require(s.gDB).openRowSet(
                QStringLiteral("SELECT * FROM STDNAME WHERE StdFile = ?"), {table});
            if (!(catalogue.bof() && catalogue.eof())) {
                catalogue.moveFirst();
                const QVariant d = catalogue.value(QStringLiteral("Descript"));
                // A row without a description gives an empty text, not an unset optional, so the
                // standard still counts as found.
                description = d.isNull() ? QString() : d.toString();
            }
        });
        if (!description) {
            MsgBox(QStringLiteral("Standard File not found"), mb::OKOnly, kAppTitle);
            return false;
        }
        // The long title goes to the header record, where it is cut at 78 characters, so a long
        // description can push out the course words added below. The short title goes to the run.
        QString title = table + QStringLiteral(" STANDARDS ") + QLatin1Char(' ') + vb::Trim(*description);
        const QString shortTitle = table + QStringLiteral(" STANDARDS");

        // Rows of an earlier report would otherwise be printed among the new ones.
        exit.step([&] { schema::require(s.gReportsDB).execute(QStringLiteral("DELETE FROM RPTTSTD")); });
        std::optional<db::TableCursor> target;
        exit.step(
            [&] { target.emplace(schema::require(s.gReportsDB).openTable(QStringLiteral("RPTTSTD"))); });

        std::optional<db::RowSet> rows;
        exit.step([&] {
            db::Database& user = schema::require(s.gDB);
            rows.emplace(user.openRowSet(QStringLiteral("SELECT * FROM ") + checkedTable(user, table) +
                                         QStringLiteral(" ORDER BY SEX,I_R,STROKE,DISTANCE,HI_AGE,LO_AGE")));
        });
        // An empty standard ends here without a message, and the work table is already cleared by
        // then.
        if (!target || !rows || (rows->bof() && rows->eof())) return false;

        // A standard row holds twelve columns per letter for each course: 0 to 11 for S, 12 to 23
        // for L and 24 to 35 for Y. An unknown code keeps 0 and adds no course words to the title.
        int first = 0; // the first time column of the course
        if (CourseCode == QLatin1String("Y")) {
            first = 24;
            title += QStringLiteral(" Yards");
        } else if (CourseCode == QLatin1String("S")) {
            first = 0;
            title += QStringLiteral(" Short Course Meters");
        } else if (CourseCode == QLatin1String("L")) {
            first = 12;
            title += QStringLiteral(" Long Course Meters");
        }

        rows->moveFirst();
        while (!rows->eof()) {
            const db::RowSet& r = *rows;
            // A return inside this function leaves only the current row, and the loop then moves
            // on to the next one.
            exit.step([&] {
                const QVariant stroke = r.value(QStringLiteral("Stroke"));
                const QVariant kind = r.value(QStringLiteral("I_R"));
                const QVariant distance = r.value(QStringLiteral("Distance"));
                const QVariant sex = r.value(QStringLiteral("Sex"));
                if (!courseSwims(CourseCode, kind.toString(), distance.toInt(), stroke.toInt())) return;
                // Both tests stand before addNew, so a skipped row opens no edit. Null values pass
                // through the conversions above as empty text or 0 and are turned away here.
                if (stroke.isNull() || kind.isNull() || distance.isNull() || sex.isNull()) return;

                target->addNew();
                target->setValue(QStringLiteral("STANDARD"), table);
                target->setValue(QStringLiteral("STROKE"),
                                 basUtil::StrokeText(stroke.toInt(), kind.toString()));
                target->setValue(QStringLiteral("DISTANCE"), basUtil::DistanceText(distance.toInt()));
                target->setValue(QStringLiteral("I_R"), kind);
                target->setValue(QStringLiteral("SEX"), sex);
                target->setValue(QStringLiteral("LO_AGE"), r.value(QStringLiteral("Lo_Age")));
                target->setValue(QStringLiteral("HI_AGE"), r.value(QStringLiteral("Hi_age")));
                // Records whether the row received a time in any of its 24 columns, which the
                // metric 500 test below needs.
                bool anyTime = false;
                for (int n = 0; n <= 11; ++n) {
                    for (const QLatin1String letter : {QLatin1String("F"), QLatin1String("S")}) {
                        // The source column is shifted by the course and the target is not: for
                        // yards, n = 3 reads F(27) and writes F(3). One set of twelve target
                        // columns therefore serves all courses.
                        const qint32 time =
                            r.value(QStringLiteral("%1(%2)").arg(letter).arg(first + n)).toInt();
                        // A missing time converts to 0 and leaves its target column unset.
                        if (time > 0) {
                            target->setValue(QStringLiteral("%1(%2)").arg(letter).arg(n),
                                             basUtil::ScoreToTime(time, false));
                            anyTime = true;
                        }
                    }
                }
                // A metric 500 is an event only where the standard gives it a time.
                if (CourseCode != QLatin1String("Y") && distance.toInt() == 500 && !anyTime) {
                    // Whether there is a time is known only after the columns were read, so the
                    // row has already been started and must be dropped.
                    target->cancelUpdate();
                    return;
                }
                target->update();
            });
            // A step that failed between addNew and update leaves its row open. It is cancelled so
            // that the next row starts from a clean cursor.
            if (target->editing()) target->cancelUpdate();
            rows->moveNext();
        }
        rows.reset();

        // Eight characters, the capitals flag and seven blanks, travel in the header's SortBy
        // field.
        const QString marker =
            (s.gRptUcase ? QStringLiteral("Y") : QStringLiteral("N")) + QString(7, QLatin1Char(' '));
        const QString templateFile =
            AppPaths::programFile(Portrait ? QStringLiteral("Reports/KVRStandardsUSS.RPT")
                                           : QStringLiteral("Reports/KVRStandards.RPT"));
        exit.step([&] { FillReportHeader(s, title, marker, QString(), QString(), QString(), QString()); });
        // With an empty sort code and zero groups, the run gets only the session's sort formulas,
        // with no group conditions or section formats.
        return RunCrystalReport(s, run, templateFile, QString(), shortTitle, 0, 0, 0);
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        return false;
    } catch (const std::exception& e) {
        // Catches what was thrown outside a step, such as by moving through the rows, and reports
        // it under the same source name.
        basErrors::HandleAtExit(exit.source(), basErrors::toError(e), false);
        return false;
    }
}

} // namespace kvr::basReport
