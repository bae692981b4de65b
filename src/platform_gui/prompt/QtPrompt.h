#pragma once

#include "platform/prompt/Prompt.h"

class QWidget;

namespace kvr {

// Message boxes, input boxes and file choosers as Qt dialogs over the active window.
class QtPrompt final : public Prompt {
public:
    MsgResult msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileDialogSpec& spec) override;
    QString saveFile(const FileDialogSpec& spec) override;
    QString openOrCreateFile(const FileDialogSpec& spec) override;
    QString chooseFolder(const FileDialogSpec& spec) override;
};

} // namespace kvr
