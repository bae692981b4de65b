#pragma once

#include "platform/db/Database.h"

#include <QStringList>
#include <algorithm>

// Compact texts of a stored table's layout, compared with expectation tables in the tests.
namespace kvrtest::layout {

// "name:T" per field in creation order, T one of L Long, I Integer, S Single, D Date, B Boolean,
// Tn Text of size n; "+" after an autonumber.
inline QString fields(const kvr::db::TableDef& def) {
    using kvr::db::FieldType;
    QStringList out;
    for (const kvr::db::FieldDef& f : def.fields) {
        QString code;
        switch (f.type) {
        case FieldType::Long:
            code = QStringLiteral("L");
            break;
        case FieldType::Integer:
            code = QStringLiteral("I");
            break;
        case FieldType::Single:
            code = QStringLiteral("S");
            break;
        case FieldType::Date:
            code = QStringLiteral("D");
            break;
        case FieldType::Boolean:
            code = QStringLiteral("B");
            break;
        case FieldType::Text:
            code = QStringLiteral("T%1").arg(f.size);
            break;
        default:
            code = QStringLiteral("?%1").arg(int(f.type));
            break;
        }
        out << f.name + QLatin1Char(':') + code + (f.autoIncrement ? QStringLiteral("+") : QString());
    }
    return out.join(QLatin1Char(' '));
}

// "name(f1,f2)" per index, "P" when primary and "U" when unique after it; sorted by name.
inline QString indexes(const kvr::db::TableDef& def) {
    QStringList out;
    for (const kvr::db::IndexDef& index : def.indexes) {
        QStringList names;
        for (const kvr::db::IndexField& f : index.fields)
            names << f.name;
        out << index.name + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')') +
                   (index.primary ? QStringLiteral("P") : QString()) +
                   (index.unique ? QStringLiteral("U") : QString());
    }
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(' '));
}

inline QString sortedIndexes(const char* expected) {
    QStringList list = QString::fromLatin1(expected).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::sort(list.begin(), list.end());
    return list.join(QLatin1Char(' '));
}

// Fields that break the defaults rule: Text must accept "", the listed types must default to 0 and
// every other field must have no default; no field is required.
inline QStringList defaultsBroken(const kvr::db::TableDef& def, QList<kvr::db::FieldType> zeroDefault) {
    QStringList broken;
    for (const kvr::db::FieldDef& f : def.fields) {
        const bool text = f.type == kvr::db::FieldType::Text;
        const bool zero = zeroDefault.contains(f.type);
        const bool defaultOk = zero ? (f.defaultValue.isValid() && f.defaultValue.toInt() == 0 &&
                                       f.defaultValue.toString() == QLatin1String("0"))
                                    : !f.defaultValue.isValid() || f.defaultValue.isNull();
        if (f.allowZeroLength != text || !defaultOk || f.required) broken << f.name;
    }
    return broken;
}

} // namespace kvrtest::layout
