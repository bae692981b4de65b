#pragma once

#include <QString>

namespace kvr {

// What shows the main window's caption. The workspace implements it and passes the text on as its
// captionChanged signal; core code that names a state in the caption is handed one.
class CaptionTarget {
public:
    virtual ~CaptionTarget() = default;
    virtual void setCaption(const QString& text) = 0;
};

} // namespace kvr
