// The error exit of the shared time helpers, reduced for the fuzz targets: an error found while
// reading a line makes the helper leave (it is never retried).
#include "core/app/basErrors.h"

namespace kvr::basErrors {

Error toError(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    return Error(5, QString::fromUtf8(e.what()));
}

int HandleAtExit(const QString&, const Error&, bool) { return Retry + 2; }

} // namespace kvr::basErrors

// Message boxes answered at once with their first button, without a word on the console.
#include "platform/prompt/Prompt.h"

namespace {

class SilentPrompt final : public kvr::Prompt {
public:
    kvr::MsgResult msgBox(const QString&, int style, const QString&) override {
        switch (style & kvr::mb::ButtonsMask) {
        case kvr::mb::YesNoCancel:
        case kvr::mb::YesNo:
            return kvr::MsgResult::Yes;
        default:
            return kvr::MsgResult::OK;
        }
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const kvr::FileDialogSpec&) override { return {}; }
    QString saveFile(const kvr::FileDialogSpec&) override { return {}; }
    QString chooseFolder(const kvr::FileDialogSpec&) override { return {}; }
};

SilentPrompt g_silent;
const bool g_installed = [] {
    kvr::setPrompt(&g_silent);
    return true;
}();

} // namespace
