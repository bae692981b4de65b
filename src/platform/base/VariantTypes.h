#pragma once

#include <QMetaType>

namespace kvr {

// Whether a value's type id is one of the whole-number types.
inline bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Whole numbers and floating-point numbers.
inline bool isNumberType(int id) { return isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float; }

} // namespace kvr
