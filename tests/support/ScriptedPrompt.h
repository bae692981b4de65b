#pragma once

#include "platform/prompt/Prompt.h"

#include <QList>
#include <deque>

namespace kvr {

// A prompt for tests: records every box and chooser with its texts, and gives queued answers in
// order. With nothing queued a message box answers its default button and counts as unanswered.
class ScriptedPrompt final : public Prompt {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder };
    struct Call {
        Kind kind;
        QString text;  // message or input prompt; chooser title
        QString title; // box title; chooser start folder
        int style = 0; // message-box style
        QString defaultText; // input box: the answer offered; chooser: the file name offered
        QStringList filters; // chooser: its filters, the shown one first
    };
    // A queued answer: a button for a message box, text (or cancel) for an input box or chooser.
    struct Answer {
        bool isButton = false;
        MsgResult button = MsgResult::OK;
        bool cancelled = false;
        QString text;
    };

    ScriptedPrompt& answer(MsgResult button);
    ScriptedPrompt& answerText(const QString& text); // input box text or chosen path
    ScriptedPrompt& answerCancel();                  // input box or chooser cancelled

    const QList<Call>& calls() const { return m_calls; }
    QStringList messages() const; // texts of the message boxes, in order
    const Call& last() const { return m_calls.constLast(); }
    int unanswered() const { return m_unanswered; }
    int pending() const { return int(m_answers.size()); }
    void clear();

    MsgResult msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileDialogSpec& spec) override;
    QString saveFile(const FileDialogSpec& spec) override;
    QString openOrCreateFile(const FileDialogSpec& spec) override; // recorded as OpenFile
    QString chooseFolder(const FileDialogSpec& spec) override;

    // The button a box of this style answers by default (its default button).
    static MsgResult defaultButton(int style);

private:
    std::optional<QString> takeText();
    QString chooser(Kind kind, const FileDialogSpec& spec);

    QList<Call> m_calls;
    std::deque<Answer> m_answers;
    int m_unanswered = 0;
};

} // namespace kvr
