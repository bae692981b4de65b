#include "platform/prompt/Prompt.h"

#include <QtGlobal>

namespace kvr {

namespace {

// Used until the program or a test installs its own: answers with the box's first button, cancels
// choosers, and says on the console what it was asked.
class UnattendedPrompt final : public Prompt {
public:
    MsgResult msgBox(const QString& text, int style, const QString& title) override {
        qWarning("Unanswered message box [%s]: %s", qPrintable(title), qPrintable(text));
        switch (style & mb::ButtonsMask) {
        case mb::AbortRetryIgnore:
            return MsgResult::Abort;
        case mb::YesNoCancel:
        case mb::YesNo:
            return MsgResult::Yes;
        case mb::RetryCancel:
            return MsgResult::Retry;
        default:
            return MsgResult::OK;
        }
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const FileDialogSpec&) override { return {}; }
    QString saveFile(const FileDialogSpec&) override { return {}; }
    QString chooseFolder(const FileDialogSpec&) override { return {}; }
};

UnattendedPrompt g_unattended;
Prompt* g_prompt = &g_unattended;

} // namespace

Prompt& prompt() { return *g_prompt; }

void setPrompt(Prompt* p) { g_prompt = p ? p : &g_unattended; }

MsgResult MsgBox(const QString& text, int style, const QString& title) { return g_prompt->msgBox(text, style, title); }

} // namespace kvr
