#pragma once

#include "core/session/OptionsRow.h"

#include <QDate>
#include <QString>
#include <optional>

// The per-database settings of the system options window: gender designations, relay lead-off
// ranking, reminder days and the meet age-up rule, all in the OPTIONS row.
namespace kvr::sessions {

// The window's controls as values.
struct SystemPreferences {
    int favSex = -1;     // selected SSOSex button (0-2), -1 when none
    bool useLeadOff = false;
    QString backupDays;  // text of txtBackup
    QString updateDays;  // text of txtUpdate
    int mtAgeUp = -1;    // selected SSODate button (0-3), -1 when none
    QString mtDate;      // text of the date box
};

// The caption of the reminder panel pnlAuto.
QString AutoReminderText();

// LoadFields: the OPTIONS row as the controls show it (day counts as numbers, the fixed age-up date
// only when the rule is 2 and a valid date is stored). Empty when the user left at an error.
std::optional<SystemPreferences> LoadSystemPreferences(Session& s);

// What SaveSystemPreferences did.
struct SystemSaveOutcome {
    OptionsSave result = OptionsSave::Refused;
    bool leadOffChanged = false; // the stored lead-off choice changed: every result needs ranking again
    bool dateRefused = false;    // the fixed age-up date was refused (the date box takes the focus)
};

// SaveOptions: checks the age-up date, the update days (0-60) and the backup days (1-60) in that
// order, showing the first failure's message, then writes the row and sets gUseLeadOff. Day texts
// are read as numbers and rounded to whole days. Refused leaves the row as it was.
SystemSaveOutcome SaveSystemPreferences(Session& s, const SystemPreferences& values);

// The age-up date as the date box shows it, in the system's order of day and month (the session's gDateOrder).
QString AgeUpDateText(const QDate& date, quint8 dateOrder);

// The date typed in the date box (day, month and year in the order gDateOrder gives, separated by
// "/", "-" or "."; two-digit years 00-29 are 2000-2029); an invalid date when the text is none.
QDate ParseAgeUpDate(const QString& text, quint8 dateOrder);

} // namespace kvr::sessions
