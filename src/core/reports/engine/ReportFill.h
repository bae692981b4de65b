#pragma once

#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

// Small helpers the report fillers share while they write work tables.
namespace kvr::basReport::fill {

// A source value as text, the empty text where the source holds nothing.
inline QString missingAsEmpty(const QVariant& value) {
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

// The date a value holds, or an invalid date when it holds none.
inline QDate dateOf(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        return d;
    }
    return {};
}

// The text sizes of a table's fields, so that a value too long for its field is refused on its own
// and the other fields of the row are still written.
class FieldSizes {
public:
    FieldSizes(const db::Database& database, const QString& table) {
        for (const db::FieldDef& f : database.tableDef(table).fields)
            if (f.type == db::FieldType::Text) m_sizes.insert(f.name.toLower(), f.size);
    }
    // Sets the field, or throws 3163 when the text is longer than the field.
    void set(db::TableCursor& cursor, const QString& field, const QVariant& value) const {
        const int size = m_sizes.value(field.toLower(), 0);
        if (size > 0 && !value.isNull() && value.toString().size() > size)
            throw kvr::Error(
                kvr::err::FieldTooSmall,
                QStringLiteral("The field is too small to accept the amount of data you attempted to "
                               "add. Try inserting or pasting less data."));
        cursor.setValue(field, value);
    }

private:
    QHash<QString, int> m_sizes;
};

} // namespace kvr::basReport::fill
