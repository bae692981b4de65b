#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/archive/ZipReader.h"

// Reading a results file into its lines: fixed widths by file family, line ends CR LF or LF,
// every line after the first exactly as long as its family asks, check values tested where the
// family carries them, nothing read after the trailer (Z0) line.
namespace kvr::import {

enum class FileKind { Unknown, SDIF, PX2, OV3, RVOText };

// Kind by extension (letter case ignored): .sd3 SDIF, .px2 PX2, .ov3 OV3, .txt RVO text.
FileKind kindFromName(const QString& path);

struct LineRead {
    QStringList lines;             // index 0 the header line
    FileKind kind = FileKind::Unknown;
    QString problem;               // empty when the file was read
    QString notice;                // told before the problem: the file was made by another program
    bool ok() const { return problem.isEmpty(); }
};

// SDIF and PX2 lines (160 columns, up to and including the first Z0). A file whose header line
// carries "N" in column 158 and a valid PX2 check value is read as PX2 whatever its name; every
// line of a PX2 file must carry its check value, and a D0 line of one with "  :" in columns 89-91
// (a seed time as another program writes it) refuses the file with kNotOurPX2Text as its notice.
LineRead readSdifLines(const QByteArray& data, FileKind byName);

// OV3 lines (130 columns, up to and including the first Z0), each with its check value.
LineRead readOv3Lines(const QByteArray& data);

// Scrambled text lines (131 columns) turned back into OV3 lines, up to and including the first
// line that reads Z0 once descrambled; their check values are not tested.
LineRead readRvoLines(const QByteArray& data);

// By the kind the name gives; an unknown name is recognised by the first line.
LineRead readImportData(const QByteArray& data, FileKind byName);

// The files of a ZIP archive, extracted by their bare names into folder (a private work folder of
// the caller): the paths of the members that are results files (by extension); the others are not
// extracted. Each may unpack to kMaxResultsFileBytes at most and all to kMaxImportArchiveBytes
// (limits may only lower these). Empty with problem set (in words: a full disk, a damaged archive,
// a file too large) when the archive cannot be read or extracted; nothing it held is left in folder
// then. Empty without a problem when the archive holds no results file.
QStringList extractImportArchive(const QString& archivePath, const QString& folder, QString* problem,
                                 const archive::ExtractLimits& limits = {});

// What is offered of the files extracted from an archive: the results files (.px2, .ov3, .sd3) in
// extraction order; an archive with OV3 files and no PX2 file offers, for an import, only its OV3
// files (a PX2 file carries the splits, so it is preferred). The files not offered are to be
// removed from the work folder.
struct ArchiveMembers {
    QStringList usable;  // every results file; none: nothing to offer
    QStringList removed; // not offered
    bool ov3Archive = false;
};
ArchiveMembers sortArchiveMembers(const QStringList& extracted, bool forReports);

// The largest results file read whole: far more than any meet's results (a large championship
// writes a few megabytes), so reading one keeps memory bounded.
constexpr qint64 kMaxResultsFileBytes = 32000000;
// All the results files of one archive together.
constexpr qint64 kMaxImportArchiveBytes = 4 * kMaxResultsFileBytes;

// The bytes of a results file; empty with problem set when it cannot be read or is larger than
// kMaxResultsFileBytes (the problem then names both sizes), in which case nothing is read.
QByteArray readResultsFile(const QString& path, QString* problem);

extern const QString kPX2IntegrityText;
extern const QString kOV3IntegrityText;
extern const QString kNotOurPX2Text;

} // namespace kvr::import
