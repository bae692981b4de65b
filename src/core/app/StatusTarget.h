#pragma once

#include <QString>

namespace kvr {

// Where long core operations report what they are doing ("Checking DK Report tables..."). The
// operations that show status take one (none: the texts go nowhere); the workspace and the start-up
// window implement it.
class StatusTarget {
public:
    virtual ~StatusTarget() = default;
    virtual void showStatus(const QString& text) = 0;
};

} // namespace kvr
