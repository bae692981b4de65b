/*
 * Stores workout notes in a text file that grows by whole blocks, each headed by a stamp line
 * carrying the workout's pointer. AppendWorkoutNotes leaves earlier blocks in place and adds a
 * newer one at the end, so both readers let a later block with lines override earlier ones.
 * ReadWorkoutNotes picks out one workout, while SplitNotesFile collects them all for
 * CompactNotesFile, which drops superseded blocks and those of workouts no longer in the header
 * table. All of them rely on the marker's fixed width to tell stamp lines from note lines.
 */
#include "core/workouts/engine/WorkoutNotes.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/CodePage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kvr::basDKUtil {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString notesFile(const Session& s, bool workoutFile) {
    return NotesFileName(s, workoutFile ? QStringLiteral("W") : QStringLiteral("M"));
}

// The lines of a notes file; a file that is there but is no text is noted in the error log. reason,
// when given, gets why the file could not be read.
bool readNotesLines(const QString& path, QStringList& lines, QString* reason = nullptr) {
    bool garbled = false;
    if (files::readLines(path, lines, &garbled)) return true;
    // Only the garbled case is logged here. A file that could not be opened, such as one that does
    // not exist yet, gives false without a log entry.
    if (garbled) basErrors::WriteErrorLog(path + QStringLiteral(" is not a text file; its notes are not read"));
    if (reason) {
        QFile file(path);
        *reason = garbled ? QStringLiteral("it is not a text file")
                  : file.open(QIODevice::ReadOnly) ? QStringLiteral("it could not be read")
                                                    : file.errorString();
    }
    return false;
}

} // namespace

QString NotesFileName(const Session& s, const QString& kind) {
    const QString ending = kind == QLatin1String("M") ? QStringLiteral("-DKmodelNotes.txt") : QStringLiteral("-DKNotes.txt");
    return files::dataFolder(s) + QLatin1Char('/') + s.gDBName + ending;
}

QString NotesMarker(qint32 pointer) {
    // Padding to seven digits makes the marker 11 characters long, which IsNotesMarkerLine and the
    // readers count on. This holds for pointers up to 9999999.
    return QStringLiteral("<#") + QStringLiteral("%1").arg(pointer, 7, 10, QLatin1Char('0')) + QStringLiteral("#>");
}

bool IsNotesMarkerLine(const QString& line) {
    // The seven characters between the signs are not checked, so any line with this frame ends the
    // block before it.
    return line.mid(0, 2) == QLatin1String("<#") && line.mid(9, 2) == QLatin1String("#>");
}

bool ReadWorkoutNotes(const Session& s, qint32 pointer, QString& notes, QString& marker, QString& stamp,
                      bool workoutFile) {
    marker = NotesMarker(pointer);
    QStringList lines;
    if (!readNotesLines(notesFile(s, workoutFile), lines)) return false;
    QString text;
    bool inBlock = false;
    bool restart = false;
    for (const QString& line : lines) {
        // Ends the block before the line is tested as a new start, so two successive blocks of the
        // same workout are told apart.
        if (inBlock && IsNotesMarkerLine(line)) inBlock = false;
        if (inBlock) {
            if (restart) {
                // The text found so far is replaced only when the newer block yields its first
                // line. With a block holding "a" followed by a bare stamp line, notes stays "a"
                // while stamp is the later one.
                text = line + CRLF;
                restart = false;
            } else {
                text += line + CRLF;
            }
        }
        if (line.left(11) == marker) {
            inBlock = true;
            restart = true;
            stamp = line;
        }
    }
    notes = text;
    return true;
}

QString NotesCharactersLost(const QString& notes) {
    QStringList lost;
    // Going through code points rather than QChars keeps a character made of a surrogate pair in
    // one piece.
    for (const char32_t c : notes.toUcs4()) {
        if (c < 0x20) continue; // line breaks and tabs are the file's own
        const QString kept = QString::fromUcs4(&c, 1);
        const QString written = codepage::windows1252Text(kept);
        const QString line = kept + QStringLiteral(" as ") + written;
        if (written != kept && !lost.contains(line)) lost << line;
    }
    return lost.join(CRLF);
}

bool AppendWorkoutNotes(const Session& s, const QString& notes, const QString& marker, bool workoutFile,
                        QString* failure) {
    const QString path = notesFile(s, workoutFile);
    QByteArray bytes;
    {
        QFile old(path);
        if (old.exists()) {
            // Stopping here matters: going on with no bytes would replace all earlier notes with
            // the new block alone.
            if (!old.open(QIODevice::ReadOnly)) return files::noteFailure("read", path, old.errorString(), failure);
            bytes = old.readAll();
            // The stamp line must start a line of its own, or the readers would not see its
            // marker. The old file is closed at the end of this scope, before it is replaced;
            // Windows can refuse to replace an open file.
            if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
        }
    }
    // Date and time come from one reading of the clock, so they agree even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString time = s.gClock12 ? locale.toString(now.time(), QStringLiteral("hh:mm:ss AP"))
                                    : locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    QString block = marker + QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    time + CRLF;
    QStringList lines = notes.split(QLatin1Char('\n'));
    // A text that ends with its line break (as read notes do) has no empty line after it.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Without the blank, such a line would end the note early when read back, or start another
        // workout's block.
        if (IsNotesMarkerLine(line)) line.prepend(QLatin1Char(' '));
    }
    block += lines.join(CRLF) + CRLF;
    return files::writeAtomically(path, bytes + files::fileText(block), failure);
}

bool SplitNotesFile(const QString& path, QMap<qint32, QString>& blocks, QString* reason) {
    QStringList lines;
    if (!readNotesLines(path, lines, reason)) return false;
    QString current;
    qint32 pointer = 0;
    bool hasLines = false;
    // Runs at each marker line and once after the loop, as the last block has no marker behind it.
    // insert replaces an earlier block of the same pointer, and a block without lines is not
    // stored, so the earlier one stays.
    auto store = [&] {
        if (pointer >= 1 && hasLines && !vb::Trim(current).isEmpty()) blocks.insert(pointer, current);
    };
    for (const QString& line : lines) {
        if (IsNotesMarkerLine(line)) {
            store();
            // Characters 3 to 9 hold the pointer: "<#0000123#>" gives 123. Text that is no number
            // gives 0, and store then drops that block.
            pointer = SliceValue(line.mid(2, 7));
            current = line + CRLF;
            hasLines = false;
        } else {
            current += line + CRLF;
            hasLines = true;
        }
    }
    store();
    return true;
}

bool CompactNotesFile(bool workoutFile, db::Database& db, const Session& s, QString* failure) {
    const QString table = workoutFile ? QStringLiteral("WkParam") : QStringLiteral("modelparam");
    if (!db.tableExists(table) || !db.fieldExists(table, QStringLiteral("wk_ptr"))) return true;
    QList<qint32> pointers;
    {
        // The descending order of this query is the order of the blocks in the rewritten file.
        db::RowSet rows = db.openRowSet(QStringLiteral("SELECT wk_ptr FROM \"%1\" WHERE wk_ptr IS NOT NULL "
                                                       "ORDER BY wk_ptr DESC")
                                            .arg(table));
        for (; !rows.eof(); rows.moveNext())
            pointers << rows.value(0).toInt();
    }
    if (pointers.isEmpty()) return true;

    const QString path = notesFile(s, workoutFile);
    if (!QFileInfo::exists(path)) return true; // no notes to compact
    QMap<qint32, QString> blocks;
    // A failed read ends the run before anything is written.
    if (QString reason; !SplitNotesFile(path, blocks, &reason))
        return files::noteFailure("read", path, reason, failure);

    QByteArray compacted;
    int written = 0;
    for (const qint32 pointer : pointers) {
        // A workout without a block gives an empty text and is skipped. Blocks whose pointer is
        // not in the table are never looked up and so are left out.
        QString text = blocks.value(pointer);
        if (vb::Trim(text).isEmpty()) continue;
        // Each pass removes trailing blanks and one CR LF. The first takes the last line's own
        // ending, the other three up to three empty lines: "x" with two empty lines after it is
        // down to "x" after three passes.
        for (int k = 0; k < 4; ++k) {
            text = vb::Trim(text);
            if (text.endsWith(QLatin1Char('\n'))) text.chop(2);
        }
        text = vb::Trim(text);
        // Eleven characters are a bare marker, with neither a stamp time nor a note.
        if (text.size() == 11) continue;
        compacted += files::fileText(text) + "\r\n";
        ++written;
    }
    // With nothing to keep, the file stays as it is instead of being emptied.
    if (written == 0) return true;

    QFile current(path);
    if (!current.open(QIODevice::ReadOnly)) return files::noteFailure("read", path, current.errorString(), failure);
    // The copy is made from the raw bytes, not the split blocks, so it also holds everything the
    // compaction leaves out. It replaces the copy of an earlier run.
    const QByteArray before = current.readAll();
    current.close();
    const QString ending = workoutFile ? QStringLiteral("-DKNotesOld.txt") : QStringLiteral("-DKmodelNotesOld.txt");
    const QString copy = files::dataFolder(s) + QLatin1Char('/') + s.gDBName + ending;
    // The file is rewritten only once its copy is kept.
    if (!files::writeAtomically(copy, before, failure)) return false;
    return files::writeAtomically(path, compacted, failure);
}

QString NotesNotCompactedText(const QString& failure, const QString& lineBreak) {
    QString text = QStringLiteral("The database was optimized, but the workout notes could not be compacted.");
    if (!failure.isEmpty()) text += lineBreak + failure;
    return text + lineBreak + QStringLiteral("The notes file is as it was.");
}

} // namespace kvr::basDKUtil
