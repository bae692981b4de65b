#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {

// Message-box styles as the old runtime numbers them: buttons + icon + default button.
namespace mb {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int ButtonsMask = 7;

constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int IconMask = 112;

// The program's own, beyond the old runtime's numbers: the box is as wide as the longest line of
// its text (up to the screen), so that lines laid out to be read whole are never broken.
constexpr int WholeLines = 0x10000;

constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
constexpr int DefaultMask = 768;
} // namespace mb

// The button a message box was closed with, numbered as the old runtime does.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The title the program's own message boxes carry when no other is given.
inline const QString kAppTitle = QStringLiteral("KVR-E");

// What a file chooser shows: title, start folder, default name and filters ("Databases (*.mdb)").
struct FileDialogSpec {
    QString title;
    QString folder;
    QString fileName;
    QStringList filters;
};

// Every message box, input box and file chooser goes through this interface, so that tests can
// read the texts and script the answers.
class Prompt {
public:
    virtual ~Prompt() = default;

    virtual MsgResult msgBox(const QString& text, int style, const QString& title) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Chosen path, or an empty text when cancelled.
    virtual QString openFile(const FileDialogSpec& spec) = 0;
    virtual QString saveFile(const FileDialogSpec& spec) = 0;
    // An existing file or the name of a new one, without an overwrite question; the save chooser
    // unless the prompt offers a chooser of its own for this.
    virtual QString openOrCreateFile(const FileDialogSpec& spec) { return saveFile(spec); }
    virtual QString chooseFolder(const FileDialogSpec& spec) = 0;
};

// The program-wide prompt. Tests install a scripted one; the program installs the Qt one.
Prompt& prompt();
void setPrompt(Prompt* p);

// The common call: MsgBox(text, style, title) with the program's title by default.
MsgResult MsgBox(const QString& text, int style = mb::OKOnly, const QString& title = kAppTitle);

} // namespace kvr
