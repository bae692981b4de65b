/*
 * Plays back queued answers to the boxes and choosers a test meets, recording each call before it
 * is answered. Buttons, texts and cancels share one first-in, first-out queue, so they must be
 * queued in the order the calls will come. When the front answer is of the wrong kind, it stays
 * queued and the call counts as unanswered.
 */
#include "support/ScriptedPrompt.h"

#include <algorithm>

namespace kvr {

ScriptedPrompt& ScriptedPrompt::answer(MsgResult button) {
    m_answers.push_back({true, button, false, {}});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerText(const QString& text) {
    m_answers.push_back({false, MsgResult::OK, false, text});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerCancel() {
    // The cancel flag keeps this apart from answerText with an empty string, which inputBox still
    // returns as a text.
    m_answers.push_back({false, MsgResult::OK, true, {}});
    return *this;
}

QStringList ScriptedPrompt::messages() const {
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Message) out << c.text;
    return out;
}

void ScriptedPrompt::clear() {
    m_calls.clear();
    m_answers.clear();
    m_unanswered = 0;
}

MsgResult ScriptedPrompt::defaultButton(int style) {
    static const MsgResult buttons[6][3] = {
        {MsgResult::OK, MsgResult::OK, MsgResult::OK},
        {MsgResult::OK, MsgResult::Cancel, MsgResult::Cancel},
        {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore},
        {MsgResult::Yes, MsgResult::No, MsgResult::Cancel},
        {MsgResult::Yes, MsgResult::No, MsgResult::No},
        {MsgResult::Retry, MsgResult::Cancel, MsgResult::Cancel},
    };
    // Rows are button sets, columns the default's position: set 4 with default bits 256 gives row
    // 4, column 1, No. Both indexes are capped to stay inside the table, so default bits 768 give
    // column 2.
    const int set = std::min(style & mb::ButtonsMask, 5);
    const int which = std::min((style & mb::DefaultMask) / 256, 2);
    return buttons[set][which];
}

MsgResult ScriptedPrompt::msgBox(const QString& text, int style, const QString& title) {
    m_calls.append({Kind::Message, text, title, style, QString(), {}});
    if (!m_answers.empty() && m_answers.front().isButton) {
        const MsgResult r = m_answers.front().button;
        m_answers.pop_front();
        return r;
    }
    ++m_unanswered;
    return defaultButton(style);
}

std::optional<QString> ScriptedPrompt::takeText() {
    if (!m_answers.empty() && !m_answers.front().isButton) {
        // Copied, because pop_front destroys the queued element.
        const Answer a = m_answers.front();
        m_answers.pop_front();
        if (a.cancelled) return std::nullopt;
        return a.text;
    }
    ++m_unanswered;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompt::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    m_calls.append({Kind::Input, prompt, title, 0, defaultText, {}});
    return takeText();
}

QString ScriptedPrompt::chooser(Kind kind, const FileDialogSpec& spec) {
    m_calls.append({kind, spec.title, spec.folder, 0, spec.fileName, spec.filters});
    // Cancelled and unanswered choosers both return an empty string; only the unanswered count
    // tells them apart.
    return takeText().value_or(QString());
}

QString ScriptedPrompt::openFile(const FileDialogSpec& spec) { return chooser(Kind::OpenFile, spec); }
QString ScriptedPrompt::saveFile(const FileDialogSpec& spec) { return chooser(Kind::SaveFile, spec); }
QString ScriptedPrompt::openOrCreateFile(const FileDialogSpec& spec) { return chooser(Kind::OpenFile, spec); }
QString ScriptedPrompt::chooseFolder(const FileDialogSpec& spec) { return chooser(Kind::Folder, spec); }

} // namespace kvr
