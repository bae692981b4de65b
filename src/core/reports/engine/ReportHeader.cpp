/*
 * Merges two sources into the single row of RPTWINRV in the reports database: the lines the caller
 * passes and the OPTIONS row of the user database. The values gather in the cursor's edit buffer
 * and are stored together by the closing update, so a new field has to be set before that call.
 * The sex and open-event words are chosen here, so templates can print them without knowing the
 * option codes.
 */
#include "core/reports/engine/ReportHeader.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/TableCursor.h"

namespace kvr::basReport {

namespace {

// The user's name line: the installation's user name, set at start.
QString userNameLine(const Session& s) {
    return s.gUserName;
}

} // namespace

void FillReportHeader(const Session& s, const QString& Title, const QString& SortBy, const QString& TeamLine,
                      const QString& MeetLine, const QString& MiscLine, const QString& DateLine) {
    db::TableCursor options = schema::require(s.gDB).openTable(QStringLiteral("OPTIONS"));
    db::TableCursor header = schema::require(s.gReportsDB).openTable(QStringLiteral("RPTWINRV"));
    options.moveFirst();

    // The record count decides between adding and overwriting, which keeps the table at one row
    // however many reports are run.
    if (header.recordCount() == 0) {
        header.addNew();
    } else {
        header.moveFirst();
        header.edit();
    }
    header.setValue(QStringLiteral("license"), userNameLine(s));
    // Blanks go before the cut, so they do not use up any of the 78 characters. The other lines
    // are passed on at full length.
    header.setValue(QStringLiteral("Title"), vb::Trim(Title).left(78));
    header.setValue(QStringLiteral("header1"), options.value(QStringLiteral("Line1")));
    header.setValue(QStringLiteral("header2"), options.value(QStringLiteral("Line2")));
    header.setValue(QStringLiteral("TeamLine"), TeamLine);
    header.setValue(QStringLiteral("MeetLine"), MeetLine);
    header.setValue(QStringLiteral("MiscLine"), MiscLine);
    header.setValue(QStringLiteral("DateLine"), DateLine);
    header.setValue(QStringLiteral("SortBy"), SortBy);

    // An option that holds nothing converts to 0 and so gives Women and Men; a value such as 2
    // falls through to Girls and Boys.
    switch (options.value(QStringLiteral("FavSex")).toInt()) {
    case 0:
        header.setValue(QStringLiteral("GirlSex"), QStringLiteral("Women"));
        header.setValue(QStringLiteral("BoySex"), QStringLiteral("Men"));
        break;
    case 1:
        header.setValue(QStringLiteral("GirlSex"), QStringLiteral("Female"));
        header.setValue(QStringLiteral("BoySex"), QStringLiteral("Male"));
        break;
    default:
        header.setValue(QStringLiteral("GirlSex"), QStringLiteral("Girls"));
        header.setValue(QStringLiteral("BoySex"), QStringLiteral("Boys"));
        break;
    }
    // An option outside the three choices names no word, rather than keeping the last report's.
    switch (options.value(QStringLiteral("NoAge")).toInt()) {
    case 1:
        header.setValue(QStringLiteral("OpenEvent"), QStringLiteral("Senior"));
        break;
    case 2:
        header.setValue(QStringLiteral("OpenEvent"), QStringLiteral("Open"));
        break;
    default:
        header.setValue(QStringLiteral("OpenEvent"), QString());
        break;
    }
    header.update();
}

} // namespace kvr::basReport
