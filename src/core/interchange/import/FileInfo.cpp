/*
 * Resets the import state for a newly picked file and fills the window's information fields from
 * its header and meet lines. SDIF and PX2 files are described from the already loaded A0Rec, OV3
 * files straight from fixed columns of the header text. Field 0 takes the producer, 1 the
 * description, 2 the meet name and 3 its date. BeginImportFile has to come first, since it wipes
 * the records and marks that the other functions read or set.
 */
#include "core/interchange/import/FileInfo.h"

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/SdifRecords.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace kvr::import {

void BeginImportFile(ImportState& s, const CurrentSwimmer& swimmer, bool familyMode,
                     const QList<FamilyMember>& family, const QString& fileName) {
    // The whole state is replaced before the arguments are copied in, so swimmer and family must
    // not refer to members of s, or they would be emptied first.
    s = ImportState{};
    s.swimmer = swimmer;
    // Names and sex are trimmed and upper-cased here, while the family list is taken as it comes
    // and must already be in that form.
    s.swimmer.First = swimmer.First.trimmed().toUpper();
    s.swimmer.Last = swimmer.Last.trimmed().toUpper();
    s.swimmer.Pref = swimmer.Pref.trimmed().toUpper();
    s.swimmer.Sex = swimmer.Sex.trimmed().toUpper();
    s.gAthlete = swimmer.Athlete;
    s.gFamilyMode = familyMode;
    s.gFamily = familyMode ? family : QList<FamilyMember>{};
    s.fileName = fileName;
}

// "03152024" becomes "2024/03/15" for order 2, "15/03/2024" for order 1 and "03/15/2024"
// otherwise. Text after the eighth character is appended unchanged, which lets a time follow the
// date. The digits are not checked, and empty text gives "//".
QString SDIFDateText(const QString& text) {
    const QString mm = text.mid(0, 2), dd = text.mid(2, 2), yyyy = text.mid(4, 4), rest = text.mid(8);
    // In the order the user reads numeric dates.
    const int order = dates::userOrder();
    QString date;
    if (order == 2) date = yyyy + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    else if (order == 1) date = dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
    else date = mm + QLatin1Char('/') + dd + QLatin1Char('/') + yyyy;
    return date + rest;
}

QString ShowSDIFFileInfo(ImportState& s, ImportWindow& window) {
    const A0Record& r = s.A0Rec;
    QString version = r.SoftwareVersion;
    version.remove(QLatin1Char(' '));
    // Both placeholder dates are shown as nothing after "on" instead of as a real day.
    const QString date = r.FileDate == kNoDate || r.FileDate == kBlankFileDate
                             ? QString()
                             : dates::numericText(r.FileDate);
    window.setInfo(0, r.SoftwareName.trimmed() + QStringLiteral("   version: ") + version + QStringLiteral(" on ") + date);
    QString description = QStringLiteral("Contents Unknown");
    if (r.FileCode == QLatin1String("02")) description = QStringLiteral("Meet Results");
    else if (r.FileCode == QLatin1String("16")) description = QStringLiteral("Top 16");
    else if (r.FileCode == QLatin1String("20")) {
        // The subcode counts only under file code 20. There, an unlisted subcode keeps "Contents
        // Unknown", which is not the refusal text.
        if (r.SubCode == QLatin1String("42")) description = QStringLiteral("Best Times");
        else if (r.SubCode == QLatin1String("41")) description = QStringLiteral("Meet Entries");
        else if (r.SubCode == QLatin1String("43")) {
            // The producer decides whether a roster goes on: "RV" passes only with a version below
            // 2, "LG" with any version. Every other roster brings up the message and returns the
            // refusal text, which is also shown in field 1.
            if (r.ProducerCode == QLatin1String("RV") && numberValue(r.SoftwareVersion) < 2)
                description = QStringLiteral("WINRV Athlete Roster");
            else if (r.ProducerCode == QLatin1String("LG"))
                description = QStringLiteral("Ledgerine Athlete Roster");
            else {
                MsgBox(QStringLiteral("This file is an Athlete Roster file.\rUse the Import Athlete Roster Menu "
                                      "Option for this file."));
                description = kNoValidForImport;
            }
        }
    }
    window.setInfo(1, description);
    return description;
}

QString ov3FileType(const QString& header) { return header.mid(2, 2); }

// Positions count from 0: the producer is at 29-43, the version at 44-57 and the date with its
// trailing text at 58-74. Entry and roster files also change the record captions, an empty one
// blanking its label; the result types leave the captions alone.
QString ShowOV3FileInfo(ImportState& s, ImportWindow& window, const QString& header) {
    QString software = header.mid(44, 14);
    software.remove(QLatin1Char(' '));
    window.setInfo(0, header.mid(29, 15).trimmed() + QStringLiteral("   version: ") + software +
                          QStringLiteral(" on ") + SDIFDateText(header.mid(58, 17)));
    const QString type = ov3FileType(header);
    QString description = QStringLiteral("Contents Unknown");
    if (type == QLatin1String("01") || type == QLatin1String("02")) {
        description = QStringLiteral("Meet Entries");
        window.setRecsCaption(2, QStringLiteral("Individual Entries"));
        window.setRecsCaption(3, QStringLiteral("Relay Entries"));
        window.setRecsCaption(4, QString());
    } else if (type == QLatin1String("03")) {
        description = QStringLiteral("Team Roster");
        // Nothing here takes the mark back for other types; that relies on the reset in
        // BeginImportFile.
        s.gRosterFile = true;
        window.setRecsCaption(0, QString());
        window.setRecsCaption(2, QStringLiteral("Athletes"));
        window.setRecsCaption(3, QString());
        window.setRecsCaption(4, QString());
    } else if (type == QLatin1String("04")) {
        description = QStringLiteral("HEATWISE to HEATWISE Results");
    } else if (type == QLatin1String("07")) {
        description = QStringLiteral("HEATWISE to ROSTAVEL Results");
    } else if (type == QLatin1String("09")) {
        description = QStringLiteral("ROSTAVEL to ROSTAVEL Results");
    }
    window.setInfo(1, description);
    return description;
}

void ShowOV3MeetInfo(ImportWindow& window, const QString& line) {
    if (line.startsWith(QLatin1String("B1"))) {
        window.setInfo(2, line.mid(2, 45).trimmed());
        window.setInfo(3, SDIFDateText(line.mid(92, 8)));
    } else {
        // Only the name field is replaced here; the date field keeps what it showed.
        window.setInfo(2, QStringLiteral("(Not Applicable)"));
    }
}

void ShowSDIFMeetInfo(ImportState& s, ImportWindow& window, const QStringList& lines) {
    const auto first = std::find_if(lines.cbegin(), lines.cend(),
                                    [](const QString& line) { return line.startsWith(QLatin1String("B1")); });
    if (first == lines.cend()) return;
    // The meet line is read as the run reads it; the buffer keeps what the check pass left.
    const B1Record kept = s.B1Rec;
    // LoadB1Rec writes into s.B1Rec, so the record is copied beforehand and the exchange puts it
    // back while handing over the freshly read meet. Without this, merely showing the name would
    // change the state of the run.
    LoadB1Rec(s, *first);
    const B1Record meet = std::exchange(s.B1Rec, kept);
    // A meet without a name leaves both fields as they were, even when its date is good.
    if (meet.MeetName.trimmed().isEmpty()) return;
    window.setInfo(2, meet.MeetName.trimmed());
    if (meet.Start.isValid() && meet.Start != kNoDate && meet.Start != kBlankFileDate)
        window.setInfo(3, validDateText(meet.Start));
}

} // namespace kvr::import
