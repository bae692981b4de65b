#pragma once

#include <QtGlobal>

namespace kvr {

// Who is current, for code that only records it (the error log); the workspace implements it.
class CurrentKeys {
public:
    virtual ~CurrentKeys() = default;
    virtual qint32 currentSwimmer() const = 0;
    virtual qint32 currentMeet() const = 0;
};

} // namespace kvr
