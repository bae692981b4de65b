/*
 * Reads and writes small text files whole, turning code-page bytes into lists of lines and back.
 * Reading goes through readLines, which readSettingsFile wraps with moving a bad file aside and
 * telling the user. Writing takes bytes built by crlfText or fileText and passes them to
 * writeAtomically. Failures end in the error log, and those that go through noteFailure also reach
 * the caller as text.
 */
#include "core/workouts/engine/WorkoutFiles.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kvr::basDKUtil::files {

bool readLines(const QString& path, QStringList& lines, bool* garbled, qint64 maxBytes) {
    if (garbled) *garbled = false;
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The size is checked before readAll, so an oversized file is not loaded into memory.
    if (file.size() > maxBytes) {
        if (garbled) *garbled = true;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0')) {
        if (garbled) *garbled = true;
        return false;
    }
    const QString text = codepage::fromWindows1252(bytes);
    lines = text.split(QLatin1Char('\n'));
    // split leaves an empty piece after a final line break: "a\nb\n" gives "a", "b" and "".
    // Dropping it leaves two lines, and an empty file gives none.
    if (text.endsWith(QLatin1Char('\n')) || text.isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return true;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* failure) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // commit runs only once every byte was taken, and it alone replaces the old file. Leaving
    // earlier discards the temporary file. A folder that mkpath could not create shows up here as
    // a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return noteFailure("write", path, file.errorString(), failure);
    return true;
}

bool readSettingsFile(const QString& path, const char* what, const char* effect, QStringList& lines,
                      qint64 maxBytes) {
    lines.clear();
    if (!QFileInfo::exists(path)) return true;
    bool garbled = false;
    if (readLines(path, lines, &garbled, maxBytes)) return true;
    QString reason = QStringLiteral("it is not a text file");
    // readLines does not hand back its error, so the file is opened again just to learn the
    // system's reason.
    if (!garbled) {
        QFile file(path);
        reason = file.open(QIODevice::ReadOnly) ? QStringLiteral("it could not be read") : file.errorString();
    }
    basErrors::WriteErrorLog(QStringLiteral("Could not read %1: %2").arg(path, reason));
    // What is no file (a folder) is left where it is: a save there fails and says so.
    if (!QFileInfo(path).isFile()) return false;
    // A name of its own, so an earlier unreadable copy is kept too.
    QString aside = path + QStringLiteral(".unreadable");
    // Tries .unreadable, then .unreadable2 up to .unreadable999. If all are taken, the rename
    // fails, because QFile::rename does not overwrite, and the message then names no kept copy.
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n) aside = path + QStringLiteral(".unreadable%1").arg(n);
    const bool kept = QFile::rename(path, aside);
    MsgBox(QLatin1String(what) + QStringLiteral(" could not be read: ") + path + QStringLiteral(" (") + reason +
               QStringLiteral(").\r") + QLatin1String(effect) +
               (kept ? QStringLiteral("; the file is kept as ") + aside + QLatin1Char('.') : QStringLiteral(".")),
           mb::OKOnly + mb::Exclamation);
    return false;
}

QString notSavedMessage(const char* what, const QString& failure) {
    return QLatin1String(what) + QStringLiteral(" could not be saved.\r") + failure;
}

// The result is false in every case, so a caller can log and fail in one return statement.
bool noteFailure(const char* doing, const QString& path, const QString& reason, QString* failure) {
    const QString note = QStringLiteral("Could not %1 %2: %3").arg(QLatin1String(doing), path, reason);
    basErrors::WriteErrorLog(note);
    if (failure) *failure = note;
    return false;
}

QByteArray crlfText(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += codepage::toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

// Line breaks go between lines only, unlike crlfText: "a\nb" becomes "a", CR LF, "b". A final
// break survives because split yields an empty last piece.
QByteArray fileText(const QString& text) {
    QByteArray out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (i > 0) out += "\r\n";
        out += codepage::toWindows1252(line);
    }
    return out;
}

QString dataFolder(const Session& s) {
    return s.gDataDir.isEmpty() ? AppPaths::dataFolder() : s.gDataDir;
}

} // namespace kvr::basDKUtil::files
