/*
 * Fills the session's option values from the OPTIONS table and its favourite filter from
 * FAVORITES, and replaces a meet-type code in the tables that hold it. GetOptions has to run
 * before GetFavorites, which searches for the name GetOptions put in gFavorite. The conversion
 * numbers are read strictly, with Null as an error, while the two check-day fields take Null as 0.
 * UpdateCodes works on the database it is given and leaves the session's values alone.
 */
#include "core/session/Options.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDate>

namespace kvr::sessions {

namespace {

// The OPTIONS fields of gConvert slots 0 to 8 and the values of a row of defaults.
struct ConvertField {
    const char* name;
    double defaultValue;
};
// The position is the gConvert slot, so slot 7 comes from Cvt500 with 0.875 as its default.
// Reordering the entries would move values to other slots without any error.
constexpr ConvertField kConvertFields[] = {
    {"CvtFactor", 1.11}, {"FreeTurn", 0.8}, {"BackTurn", 0.6}, {"BreastTurn", 1.0}, {"FlyTurn", 0.7},
    {"IMTurn", 0.8},     {"Straight", 0.0}, {"Cvt500", 0.875}, {"Cvt1650", 1.006},
};
constexpr double kConvertType = 2;
constexpr int kDefaultCheckDays = 7;

QString field(const char* name) { return QString::fromLatin1(name); }

double toDouble(const QVariant& value) {
    // Tested apart from the conversion, so that Null gives error 94 and text that is no number a
    // type mismatch.
    if (value.isNull()) throw Error(94, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

// The numeric value of a field's text as a Byte; Null reads 0.
quint8 toByte(const QVariant& value) {
    const double d = vb::Val(value.toString());
    const double rounded = vb::roundHalfEven(d);
    // The range is tested after rounding and before the cast, which is undefined for a double
    // outside it. 254.5 rounds to the even 254 and passes; 255.5 rounds to 256 and is an overflow.
    if (rounded < 0 || rounded > 255) throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<quint8>(rounded);
}

void writeDefaultRow(db::RowSet& rows) {
    // Favorite, RptUCase and UseLeadOff get no value here and are left to what the table gives a
    // new row.
    rows.addNew();
    for (const ConvertField& f : kConvertFields) rows.setValue(field(f.name), f.defaultValue);
    rows.setValue(QStringLiteral("CvtType"), kConvertType);
    rows.setValue(QStringLiteral("Y2L"), true);
    rows.setValue(QStringLiteral("BackupCheck"), kDefaultCheckDays);
    rows.setValue(QStringLiteral("UpdateCheck"), kDefaultCheckDays);
    rows.setValue(QStringLiteral("LastBackup"), QDate::currentDate());
    rows.update();
}

} // namespace

void GetOptions(Session& s) {
    basErrors::ErrorExit exit(QStringLiteral("basUtil.GetOptions"));
    basErrors::guarded(
        exit.source(),
        [&] {
            db::RowSet rows = userDatabase(s).openRowSet(QStringLiteral("SELECT * FROM OPTIONS"));
            // An empty table gets its row first, so that moveFirst and the reads below have a row
            // to work on.
            if (rows.recordCount() == 0) writeDefaultRow(rows);
            rows.moveFirst();
            // The bound is the number of entries in kConvertFields; slot 9 has no field and is set
            // after the loop.
            for (int i = 0; i < 9; ++i)
                exit.step([&] { s.gConvert[i] = toDouble(rows.value(field(kConvertFields[i].name))); });
            // The stored conversion type is not read: conversions know one type only.
            s.gConvert[9] = kConvertType;
            exit.step([&] { s.gY2L = rows.value(QStringLiteral("Y2L")).toBool(); });
            exit.step([&] { s.gFavorite = rows.value(QStringLiteral("Favorite")).toString(); });
            exit.step([&] { s.gRptUcase = rows.value(QStringLiteral("RptUCase")).toBool(); });
            exit.step([&] { s.gUseLeadOff = rows.value(QStringLiteral("UseLeadOff")).toBool(); });
            exit.step([&] { s.gBackupCheck = toByte(rows.value(QStringLiteral("BackupCheck"))); });
            exit.step([&] { s.gUpdateCheck = toByte(rows.value(QStringLiteral("UpdateCheck"))); });
            // Comes last, so when the table cannot be opened the stroke names stay as they were.
            LoadStrokeArray(s);
        },
        [] {});
}

void LoadStrokeArray(Session& s) {
    // The list is replaced whole, so loading again does not lengthen it. The empty first entry
    // puts Free at index 1, and the two at the end keep 6 and 7 valid indexes.
    s.gStrokes = QStringList{QString(),          QStringLiteral("Free"), QStringLiteral("Back"),
                             QStringLiteral("Breast"), QStringLiteral("Fly"),  QStringLiteral("IM"),
                             QString(),          QString()};
}

void GetFavorites(Session& s) {
    basErrors::guarded(
        QStringLiteral("basUtil.GetFavorites"),
        [&] {
            db::RowSet rows = userDatabase(s).openRowSet(QStringLiteral("SELECT * FROM FAVORITES ORDER BY FavName"));
            if (rows.recordCount() > 0 && rows.findFirst(QStringLiteral("FavName"), s.gFavorite)) {
                s.gFavMeetType = rows.value(QStringLiteral("FavMeetType")).toString();
                s.gFavCourse = rows.value(QStringLiteral("FavCourse")).toString();
            } else {
                // Without this, the filter of a database opened earlier would stay in the session.
                ClearFavorites(s);
            }
        },
        [] {});
}

void ClearFavorites(Session& s) {
    s.gFavMeetType.clear();
    s.gFavCourse.clear();
}

bool UpdateCodes(db::Database& database, int codeType, const QString& oldCode, const QString& newCode) {
    // Comes before the test for an open database, so another code type succeeds even on a closed
    // one.
    if (codeType != 3) return true;
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateCodes"),
        [&] {
            // A database that is not open goes to the error handler like any failure.
            if (!database.isOpen()) throw Error(91, QStringLiteral("Object variable or With block variable not set"));
            // Leaving the block before commit, as when the second UPDATE throws, undoes the first
            // as well, so MEET and FAVORITES keep matching codes.
            db::Transaction transaction(database);
            // The values follow the order of the question marks: the new code for SET, then the
            // old one for WHERE.
            database.execute(QStringLiteral("UPDATE MEET SET Type = ? WHERE Type = ?"), {newCode, oldCode});
            database.execute(QStringLiteral("UPDATE FAVORITES SET FavMeetType = ? WHERE FavMeetType = ?"),
                             {newCode, oldCode});
            transaction.commit();
            return true;
        },
        [] { return false; });
}

} // namespace kvr::sessions
