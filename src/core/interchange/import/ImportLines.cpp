/*
 * Turns the raw bytes of a results file into a list of text lines, or into a problem text with no
 * lines. readImportData takes the kind the name gave, or looks at the first bytes when the name
 * said nothing, and hands the data to the reader of that family. The readers share readFixedLines,
 * which splits, measures and optionally converts the lines; the PX2 and OV3 paths then test check
 * values over the finished list. sortArchiveMembers stands apart and sorts extracted paths by
 * their extension alone.
 */
#include "core/interchange/import/ImportLines.h"

#include "core/interchange/import/CheckValues.h"
#include "platform/text/CodePage.h"

#include <QFileInfo>

#include <functional>

namespace kvr::import {

const QString kPX2IntegrityText =
    QStringLiteral("This file failed the SDIF integrity test - please request another copy of the file.");
const QString kOV3IntegrityText =
    QStringLiteral("This file's Integrity has been compromised - please request another copy of the file.");
const QString kNotOurPX2Text =
    QStringLiteral("This .px2 file was not created by Orvane software !\r\r"
                   "Contact the source and ask them to generate an SDIF .sd3 file if their software is not Orvane.\r"
                   "Only Orvane software is authorized to generate a .px2 file.");

FileKind kindFromName(const QString& path) {
    // Only the part after the last dot counts, so "meet.old.PX2" gives "px2".
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("sd3")) return FileKind::SDIF;
    if (ext == QLatin1String("px2")) return FileKind::PX2;
    if (ext == QLatin1String("ov3")) return FileKind::OV3;
    if (ext == QLatin1String("txt")) return FileKind::RVOText;
    return FileKind::Unknown;
}

namespace {

// The lines of a results file: the first as it stands (blanks read where it is short), every later
// line exactly width long, each turned by convert (the descrambling of a text file) before it is
// stored and tested for the trailer; nothing after the first Z0 line is read.
LineRead readFixedLines(const QByteArray& data, int width, bool stopAtZ0,
                        const std::function<QString(QString&, int)>& convert = {}) {
    LineRead read;
    // One separator serves the whole file: LF if the data holds any, otherwise CR. A CR before an
    // LF is cut off below, so it does not count towards the width.
    const char separator = data.contains('\n') ? '\n' : '\r';
    qsizetype start = 0;
    const qsizetype size = data.size();
    while (start < size) {
        qsizetype end = data.indexOf(separator, start);
        if (end < 0) end = size;
        qsizetype stop = end;
        if (separator == '\n' && stop > start && data.at(stop - 1) == '\r') --stop;
        // Windows-1252 has one byte per character, so the length of the text is the number of
        // columns in the file.
        QString line = codepage::fromWindows1252(QByteArrayView(data.constData() + start, stop - start));
        // Moved on before the tests below, so that the continue for an end-of-file mark cannot
        // loop on the same line.
        start = end + 1;
        // An end-of-file mark and blank lines at the end of the file are no records.
        if (line == QLatin1String("\x1a")) continue;
        // A blank line ends the reading only when nothing but blanks follows; one in the middle
        // goes on to the width test.
        if (line.trimmed().isEmpty() && data.mid(start).trimmed().isEmpty()) break;
        if (read.lines.isEmpty()) {
            if (line.size() < width) line = line.leftJustified(width, QLatin1Char(' '));
        } else if (line.size() != width) {
            // A refused file hands back no lines, so a caller never sees the part read before the
            // fault.
            read.lines.clear();
            read.problem = QStringLiteral("Line length error. Line length should be %1. Found %2")
                               .arg(width)
                               .arg(line.size());
            return read;
        }
        if (convert) {
            const QString problem = convert(line, int(read.lines.size()) + 1);
            if (!problem.isEmpty()) {
                read.lines.clear();
                read.problem = problem;
                return read;
            }
        }
        // Tested after the conversion, because a scrambled line shows its Z0 only once it is
        // descrambled.
        const bool trailer = stopAtZ0 && line.startsWith(QLatin1String("Z0"));
        read.lines << line;
        if (trailer) break;
    }
    if (read.lines.isEmpty()) read.problem = QStringLiteral("The file is empty.");
    return read;
}

} // namespace

LineRead readSdifLines(const QByteArray& data, FileKind byName) {
    LineRead read = readFixedLines(data, 160, true);
    if (!read.ok()) return read;
    const QString& header = read.lines.first();
    // Index 157 exists even for a short header, since readFixedLines has padded it to 160 columns.
    const bool marked = header.at(157) == QLatin1Char('N') && interchange::TestPX2Line(header);
    // The name alone is enough to make a file PX2, and so is a marked header under another name;
    // both then go through the check of every line.
    read.kind = (byName == FileKind::PX2 || marked) ? FileKind::PX2 : FileKind::SDIF;
    if (read.kind == FileKind::PX2) {
        for (const QString& line : std::as_const(read.lines)) {
            // Whatever its check value says, such a line was not written by the program.
            const bool foreign = line.startsWith(QLatin1String("D0")) && line.mid(88, 3) == QLatin1String("  :");
            if (foreign || !interchange::TestPX2Line(line)) {
                // line refers into this list, so it must not be used after the clear; foreign was
                // worked out beforehand.
                read.lines.clear();
                read.problem = kPX2IntegrityText;
                if (foreign) read.notice = kNotOurPX2Text;
                return read;
            }
        }
    }
    return read;
}

LineRead readOv3Lines(const QByteArray& data) {
    LineRead read = readFixedLines(data, 130, true);
    // Set before the early return, so a refused file still carries its kind.
    read.kind = FileKind::OV3;
    if (!read.ok()) return read;
    for (const QString& line : std::as_const(read.lines))
        if (!interchange::TestOV3Line(line)) {
            read.lines.clear();
            read.problem = kOV3IntegrityText;
            return read;
        }
    return read;
}

LineRead readRvoLines(const QByteArray& data) {
    // The check values of a text file are not tested: its lines are only descrambled.
    LineRead read = readFixedLines(data, 131, true, [](QString& line, int number) {
        // The width of 131 was tested on the scrambled text; what replaces the line is not
        // measured again.
        QString ov3;
        if (!interchange::UnscrambleRVOLine(line, ov3))
            return QStringLiteral("line %1 begins with the key digit %2, which names no key.")
                .arg(number)
                .arg(line.at(0));
        line = ov3;
        return QString();
    });
    read.kind = FileKind::RVOText;
    return read;
}

LineRead readImportData(const QByteArray& data, FileKind byName) {
    FileKind kind = byName;
    if (kind == FileKind::Unknown) {
        // Recognised by the first line: an SDIF header, an OV3 header, or a key digit.
        const qsizetype firstEnd = data.indexOf('\n');
        // Without an LF this is all of the data, and the prefix tests below still look at its
        // first bytes.
        QByteArray first = data.left(firstEnd < 0 ? data.size() : firstEnd);
        if (first.endsWith('\r')) first.chop(1);
        if (first.startsWith("A0")) kind = FileKind::SDIF;
        else if (first.startsWith("A1")) kind = FileKind::OV3;
        else if (!first.isEmpty() && first.at(0) >= '0' && first.at(0) <= '9' && first.size() > 130)
            kind = FileKind::RVOText;
        else {
            LineRead read;
            read.problem = QStringLiteral("The file is not a results file.");
            return read;
        }
    }
    switch (kind) {
    case FileKind::OV3:
        return readOv3Lines(data);
    case FileKind::RVOText:
        return readRvoLines(data);
    default:
        return readSdifLines(data, kind);
    }
}

// Two passes are needed, because whether an .sd3 file is kept depends on the whole list. For an
// import, a.ov3 with b.sd3 keeps only a.ov3; add c.px2 and all three stay. usable still lists
// b.sd3 in the first case, while removed names it too.
ArchiveMembers sortArchiveMembers(const QStringList& extracted, bool forReports) {
    ArchiveMembers out;
    bool px2Found = false;
    for (const QString& file : extracted) {
        const FileKind kind = kindFromName(file);
        if (kind == FileKind::PX2 || kind == FileKind::OV3 || kind == FileKind::SDIF) out.usable << file;
        if (kind == FileKind::OV3) out.ov3Archive = true;
        if (kind == FileKind::PX2) px2Found = true;
    }
    if (px2Found) out.ov3Archive = false;
    for (const QString& file : extracted) {
        const bool keep = out.usable.contains(file) &&
                          (forReports || !out.ov3Archive || kindFromName(file) == FileKind::OV3);
        if (!keep) out.removed << file;
    }
    return out;
}

} // namespace kvr::import
