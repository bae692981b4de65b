#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr {

// What is open and who is current, for code that only records it (the error log); the workspace
// implements it.
class CurrentKeys {
public:
    virtual ~CurrentKeys() = default;
    virtual qint32 currentSwimmer() const = 0;
    virtual qint32 currentMeet() const = 0;
    // The name the error log gives the open database (empty: none).
    virtual QString currentDatabaseName() const = 0;
};

} // namespace kvr
