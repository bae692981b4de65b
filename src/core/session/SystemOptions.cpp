/*
 * Moves the system options between their database row and the values a window edits. Loading turns
 * the row into numbers and display texts; saving checks the typed values first, then edits the row
 * and updates the session only after the write succeeded. Fields are handled in separate ErrorExit
 * steps, so they can fail one by one. Age-up dates pass through AgeUpDateText and ParseAgeUpDate,
 * which must agree on the meaning of the session's date order.
 */
#include "core/session/SystemOptions.h"

#include "core/session/OptionsRow.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/prompt/Prompt.h"

#include <QRegularExpression>

namespace kvr::sessions {

namespace {

// A day count typed in a box: its number rounded to a whole Byte; Overflow outside 0-255.
quint8 dayCount(const QString& text) {
    // Halves go to the even neighbour: "60.5" becomes 60 and "61.5" becomes 62. Text without a
    // leading number counts as 0. The range is checked before the cast because a Byte cannot hold
    // other values.
    const double rounded = vb::roundHalfEven(vb::Val(text));
    if (rounded < 0 || rounded > 255) throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<quint8>(rounded);
}

// Going through Val makes a Null or empty field show as "0" rather than as an empty box.
QString numberText(const QVariant& value) { return vb::CStr(vb::Val(value.toString())); }

// A real date is taken as it is; a date kept as text is read in the given order. Null gives an
// invalid date, which the caller tests for.
QDate storedDate(const QVariant& value, quint8 dateOrder) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) return value.toDate();
    return ParseAgeUpDate(value.toString(), dateOrder);
}

void refuse(const QString& text) { MsgBox(text, mb::OKOnly, kAppTitle); }

} // namespace

QString AutoReminderText() {
    return QStringLiteral("KVR-E will automatically remind you to backup and check for updates based on the days "
                          "you enter here.  ") +
           QStringLiteral("The range is 1 to 60 days.  You can enter 0 for the Update Check to disable automatic "
                          "Update checking (for users without Internet access, for example).");
}

// A field that cannot be read leaves its member at the default, while a failure outside the steps,
// such as opening the row, gives no value at all.
std::optional<SystemPreferences> LoadSystemPreferences(Session& s) {
    basErrors::ErrorExit exit(QStringLiteral("frmSystem.LoadFields"));
    return basErrors::guarded(
        exit.source(),
        [&]() -> std::optional<SystemPreferences> {
            db::TableCursor row = OpenOptionsRow(s);
            SystemPreferences p;
            exit.step([&] { p.favSex = row.value(QStringLiteral("FavSex")).toInt(); });
            exit.step([&] { p.useLeadOff = row.value(QStringLiteral("UseLeadOff")).toBool(); });
            exit.step([&] { p.updateDays = numberText(row.value(QStringLiteral("UpdateCheck"))); });
            exit.step([&] { p.backupDays = numberText(row.value(QStringLiteral("BackupCheck"))); });
            exit.step([&] { p.mtAgeUp = row.value(QStringLiteral("MtAgeUp")).toInt(); });
            exit.step([&] {
                // Leaves only this step, not the function. The date matters for choice 2 alone;
                // otherwise mtDate stays at its default.
                if (p.mtAgeUp != 2) return;
                const QDate date = storedDate(row.value(QStringLiteral("MtDate")), s.gDateOrder);
                if (date.isValid()) p.mtDate = AgeUpDateText(date, s.gDateOrder);
            });
            return p;
        },
        []() -> std::optional<SystemPreferences> { return std::nullopt; });
}

// All checks come before the row is opened, so a refused value leaves nothing half edited. Each
// refusal shows its message and returns an outcome not marked Saved; dateRefused tells the caller
// that the date was the reason.
SystemSaveOutcome SaveSystemPreferences(Session& s, const SystemPreferences& values) {
    basErrors::ErrorExit exit(QStringLiteral("frmSystem.SaveOptions"));
    return basErrors::guarded(
        exit.source(),
        [&]() -> SystemSaveOutcome {
            SystemSaveOutcome outcome;
            // FieldsOK
            QDate ageUpDate;
            if (values.mtAgeUp == 2) {
                ageUpDate = ParseAgeUpDate(values.mtDate, s.gDateOrder);
                if (!ageUpDate.isValid()) {
                    refuse(QStringLiteral("You must enter a valid Age-Up Date."));
                    outcome.dateRefused = true;
                    return outcome;
                }
            }
            quint8 update = 0;
            exit.step([&] { update = dayCount(values.updateDays); });
            // dayCount lets values up to 255 through, so 61 to 255 are turned away here.
            if (update > 60) {
                refuse(QStringLiteral("Range for Update Check is 0 to 60."));
                return outcome;
            }
            quint8 backup = 0;
            exit.step([&] { backup = dayCount(values.backupDays); });
            // backup starts at 0, which lies outside its range, so a count that failed to convert
            // is refused as well.
            if (backup == 0 || backup > 60) {
                refuse(QStringLiteral("Range for Backup Check is 1 to 60."));
                return outcome;
            }

            db::TableCursor row = OpenOptionsRow(s);
            row.edit();
            exit.step([&] {
                row.setValue(QStringLiteral("BackupCheck"), backup);
                row.setValue(QStringLiteral("UpdateCheck"), update);
            });
            exit.step([&] {
                // The stored setting has to be compared before the next line overwrites it in the
                // row being edited.
                outcome.leadOffChanged = row.value(QStringLiteral("UseLeadOff")).toBool() != values.useLeadOff;
                row.setValue(QStringLiteral("UseLeadOff"), values.useLeadOff);
            });
            // A choice outside the range is not written, so the stored value stays.
            if (values.favSex >= 0 && values.favSex <= 2)
                exit.step([&] { row.setValue(QStringLiteral("FavSex"), values.favSex); });
            if (values.mtAgeUp >= 0 && values.mtAgeUp <= 3) {
                exit.step([&] {
                    row.setValue(QStringLiteral("MtAgeUp"), values.mtAgeUp);
                    // ageUpDate was filled by the check above only for choice 2. With other
                    // choices the stored date is kept.
                    if (values.mtAgeUp == 2) row.setValue(QStringLiteral("MtDate"), ageUpDate);
                });
            }
            // A row that was not written is not reported as saved: the window stays open.
            if (!exit.step([&] { row.update(); })) {
                // Drops the pending edit so the row is not left in edit mode. The fresh outcome
                // also discards a leadOffChanged set above, since nothing was stored.
                if (row.editing()) row.cancelUpdate();
                return SystemSaveOutcome{};
            }
            // The session follows only after the row has been written, so both hold the same
            // setting.
            s.gUseLeadOff = values.useLeadOff;
            outcome.result = OptionsSave::Saved;
            return outcome;
        },
        [] { return SystemSaveOutcome{OptionsSave::Left, false, false}; });
}

// Each format puts day, month and year where ParseAgeUpDate expects them for the same order, so a
// text written here reads back as the same date.
QString AgeUpDateText(const QDate& date, quint8 dateOrder) {
    switch (dateOrder) {
    case 1:
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    case 2:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return date.toString(QStringLiteral("MM/dd/yyyy"));
    }
}

// Gives an invalid date for text that does not fit the pattern and for impossible days such as
// 02/30/2007. The separators may be slash, dot or hyphen.
QDate ParseAgeUpDate(const QString& text, quint8 dateOrder) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return {};
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    const int c = m.captured(3).toInt();
    // A first number of more than two digits can only be a year, so "2007-3-5" is 5 March 2007 in
    // every date order. "5.3.2007" is 5 March in order 1 and 3 May in order 0.
    const bool yearFirst = m.captured(1).size() > 2 || dateOrder == 2;
    int year = yearFirst ? a : c;
    int month = 0;
    int day = 0;
    if (yearFirst) {
        month = b;
        day = c;
    } else if (dateOrder == 1) {
        day = a;
        month = b;
    } else {
        month = a;
        day = b;
    }
    const QString yearText = yearFirst ? m.captured(1) : m.captured(3);
    if (yearText.size() == 3) return {};
    // Short years turn at 30: 29 becomes 2029 and 30 becomes 1930. The digits typed decide, not
    // the value, so a year written with four digits is left alone.
    if (yearText.size() <= 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, day);
}

} // namespace kvr::sessions
