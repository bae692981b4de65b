// What every fuzz target shares: message boxes answered at once without a word on the console (an
// error box is answered Abort, so a reader's error leaves it at once), and a program folder of its
// own for the error log, removed at the end.
#include "platform/prompt/Prompt.h"

#include <QTemporaryDir>

namespace {

class SilentPrompt final : public kvr::Prompt {
public:
    kvr::MsgResult msgBox(const QString&, int style, const QString&) override {
        switch (style & kvr::mb::ButtonsMask) {
        case kvr::mb::YesNoCancel:
        case kvr::mb::YesNo:
            return kvr::MsgResult::Yes;
        case kvr::mb::AbortRetryIgnore:
            return kvr::MsgResult::Abort;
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
QTemporaryDir g_home;
const bool g_installed = [] {
    kvr::setPrompt(&g_silent);
    qputenv("KVR_E_HOME", g_home.path().toLocal8Bit());
    return true;
}();

} // namespace
