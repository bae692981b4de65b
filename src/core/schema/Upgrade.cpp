/*
 * Brings a user database up to the program's schema version, using the version text stored in
 * Options to decide what is needed. UpgradeDatabase first makes sure the DbVersion field exists,
 * then reads the old version, runs the goals step if that version calls for it, and stamps last.
 * The goals step adds only events that are absent, so it can be repeated. NewerDbVersion is a
 * separate check that writes nothing; UpgradeDatabase does not call it, but relies on VersionOlder
 * answering false for a newer version, which skips both the step and the stamp.
 */
#include "core/schema/Upgrade.h"

#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/UserTables.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <QSet>

namespace kvr::basSetup {

namespace {

constexpr int kTextType = 10;
constexpr int kLastEventNumber = 999;


// The leading number of a text as the old runtime's Val reads it ("2.1" -> 2.1, "x" -> 0).
double leadingNumber(const QString& text) {
    // Blanks, a sign, then digits with a fraction or without, or a fraction alone: read by hand, as a
    // pattern would be compiled at every start for two short texts.
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) ++at;
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) ++at;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') ++at;
        return at - from;
    };
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (at < text.size() && text.at(at) == u'.') {
        ++at;
        fraction = digits();
    }
    // A sign or a point without any digit is no number and counts as 0.
    if (whole == 0 && fraction == 0) return 0.0;
    return text.mid(start, at - start).toDouble();
}

// The letter at position i of a version's rest, or 0 (lower than any letter) when there is none.
char16_t letterAt(const QString& rest, qsizetype i) {
    return i < rest.size() ? rest.at(i).unicode() : 0;
}

QString storedVersion(db::Database& database) {
    const QVariant value = database.scalar(QStringLiteral("SELECT DbVersion FROM Options"));
    return value.isNull() ? QString() : value.toString().trimmed();
}

// The preferred event number when the meet has no event of that number, else the next free one.
int freeEventNumber(const QSet<int>& taken, int preferred) {
    int number = preferred;
    // The search goes upwards and wraps from 999 to 1 (999 % 999 + 1). From a start within 1 to
    // 999, the 999 tries meet each number once, so reaching the throw means that all are taken.
    for (int tries = 0; tries < kLastEventNumber; ++tries) {
        if (!taken.contains(number)) return number;
        number = number % kLastEventNumber + 1;
    }
    throw Error(err::DuplicateKey, QStringLiteral("No free event number in the goals meet."));
}

void addFlyEvents(db::Database& database, qint32 meet, const QString& course) {
    struct Wanted {
        const char* sex;
        int preferred;
    };
    static const Wanted wanted[] = {{"M", 37}, {"F", 38}};

    // The meet's numbers are read once and each added event is recorded at the end of the loop.
    // With 37 taken and 38 free, the men's event gets 38 and the women's, finding 38 now taken,
    // gets 39.
    QSet<int> taken;
    {
        // The inner block ends this row set before rows are added to the same table.
        db::RowSet numbers =
            database.openRowSet(QStringLiteral("SELECT MtEv FROM MTEVENT WHERE Meet = ?"), {meet});
        for (numbers.moveFirst(); !numbers.eof(); numbers.moveNext())
            taken.insert(numbers.value(0).toInt());
    }
    for (const Wanted& w : wanted) {
        const QString sex = QString::fromLatin1(w.sex);
        const int present =
            database
                .scalar(QStringLiteral("SELECT COUNT(*) FROM MTEVENT WHERE Meet = ? AND Distance = 200 "
                                       "AND Stroke = 4 AND Course = ? AND Sex = ?"),
                        {meet, course, sex})
                .toInt();
        // An event already there counts whatever its number, so a second run does not add it
        // again.
        if (present > 0) continue;
        const int number = freeEventNumber(taken, w.preferred);
        db::TableCursor events = database.openTable(QStringLiteral("MTEVENT"));
        events.addNew();
        events.setValue(QStringLiteral("Meet"), meet);
        events.setValue(QStringLiteral("MtEv"), number);
        events.setValue(QStringLiteral("Lo_Hi"), 99);
        events.setValue(QStringLiteral("Course"), course);
        events.setValue(QStringLiteral("Distance"), 200);
        events.setValue(QStringLiteral("Stroke"), 4);
        events.setValue(QStringLiteral("Sex"), sex);
        events.setValue(QStringLiteral("I_R"), QStringLiteral("I"));
        events.update();
        taken.insert(number);
    }
}

} // namespace

// "2.1Bc" is older than "2.1Da": the numbers are equal and B comes before D. "2.1" is older than
// "2.1Bc", as its missing letter counts as 0. An empty version is older than any other text, but
// not older than another empty one.
bool VersionOlder(const QString& version, const QString& reference) {
    if (version == reference) return false;
    if (version.isEmpty()) return true;
    // The number is exactly the first three characters, so "2.10" would be read as 2.1 with the
    // rest "0". A future version number must keep to that width to compare correctly.
    const double number = leadingNumber(version.left(3));
    const double referenceNumber = leadingNumber(reference.left(3));
    if (number != referenceNumber) return number < referenceNumber;
    const QString rest = version.mid(3).trimmed();
    const QString referenceRest = reference.mid(3).trimmed();
    const char16_t major = letterAt(rest, 0), referenceMajor = letterAt(referenceRest, 0);
    if (major != referenceMajor) return major < referenceMajor;
    return letterAt(rest, 1) < letterAt(referenceRest, 1);
}

QString NewerDbVersion(db::Database& database) {
    // The query in storedVersion names the field, so a database without it is answered before the
    // query runs.
    if (!database.fieldExists(QStringLiteral("Options"), QStringLiteral("DbVersion"))) return {};
    const QString stored = storedVersion(database);
    // The arguments are turned round to ask whether the program's version is the older one. An
    // empty stored version reads as number 0, and 2.1 is not below 0, so the answer is empty.
    return VersionOlder(kCurrentDbVersion, stored) ? stored : QString();
}

QString StampDbVersion(db::Database& database) {
    schema::require(database);
    const QString old = storedVersion(database);
    // An empty old version counts as older and is stamped as well. The update has no condition and
    // sets every row of Options.
    if (VersionOlder(old, kCurrentDbVersion))
        database.execute(QStringLiteral("UPDATE Options SET DbVersion = ?"), {kCurrentDbVersion});
    return old;
}

void AddGoals200Fly(db::Database& database) {
    schema::require(database);
    for (const QString& course : {QStringLiteral("Y"), QStringLiteral("S")}) {
        // The meets are collected first, so the reading of MEET is over before addFlyEvents starts
        // to query and write.
        QList<qint32> meets;
        {
            db::RowSet goals = database.openRowSet(
                QStringLiteral("SELECT Meet FROM MEET WHERE Type = 'G' AND Course = ? ORDER BY Meet"),
                {course});
            for (goals.moveFirst(); !goals.eof(); goals.moveNext())
                meets.append(goals.value(0).toInt());
        }
        for (const qint32 meet : meets)
            addFlyEvents(database, meet, course);
    }
}

bool UpgradeDatabase(db::Database& database) {
    // AddFieldIfMissing shows its own message when it fails; without the field nothing can follow.
    if (!AddFieldIfMissing(database, QStringLiteral("Options"), kTextType, QStringLiteral("DbVersion"), 5))
        return false;
    // The field was added before the transaction begins, so it is not part of it; a later call
    // simply finds the field present.
    try {
        db::Transaction transaction(database);
        // Read before the stamp, which would hide the need for the step. A newly added, empty
        // field counts as older and runs it; a stored "2.1Bc" equals the limit and does not.
        const QString old = storedVersion(database);
        if (VersionOlder(old, kGoalsFlyVersion)) AddGoals200Fly(database);
        // Stamped only once every step has succeeded, so a failed step runs again next time.
        StampDbVersion(database);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        basErrors::LogError(QStringLiteral("basSetup.UpgradeDatabase"), basErrors::toError(e));
        return false;
    }
}

} // namespace kvr::basSetup
