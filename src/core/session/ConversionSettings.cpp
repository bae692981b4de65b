/*
 * Takes the nine conversion values and the y2l flag into the session first and stores them in the
 * first Options row after that, so the session already has the new values when the row is missing
 * or the database throws.
 */
#include "core/session/ConversionSettings.h"

#include "core/app/Session.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::sessions {

bool SaveConversionSettings(Session& s, const std::array<double, 9>& values, bool y2l) {
    // Runs in the order of gConvert 0 to 8, so values[7] goes to Cvt500; reordering the names
    // would store values in the wrong fields.
    static const char* const kFields[] = {"CvtFactor", "FreeTurn", "BackTurn", "BreastTurn", "FlyTurn",
                                          "IMTurn",    "Straight", "Cvt500",   "Cvt1650"};
    for (size_t i = 0; i < values.size(); ++i) s.gConvert[i] = values[i];
    s.gConvert[9] = 2;
    s.gY2L = y2l;

    db::RowSet rows = userDatabase(s).openRowSet(QStringLiteral("SELECT * FROM Options"));
    if (rows.eof()) return false;
    rows.moveFirst();
    rows.edit();
    for (size_t i = 0; i < values.size(); ++i) rows.setValue(QString::fromLatin1(kFields[i]), values[i]);
    rows.setValue(QStringLiteral("CvtType"), s.gConvert[9]);
    rows.setValue(QStringLiteral("y2l"), y2l);
    rows.update();
    return true;
}

} // namespace kvr::sessions
