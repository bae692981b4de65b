#pragma once

#include <QString>
#include <functional>

namespace kvr {

// Where long core operations report what they are doing ("Checking DK Report tables..."): the
// window that shows progress installs a sink; without one the texts go nowhere.
using StatusSink = std::function<void(const QString&)>;
void setStatusSink(StatusSink sink);
// The sink installed now (empty when none).
StatusSink statusSink();
void showStatusText(const QString& text);

} // namespace kvr
