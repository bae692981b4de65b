#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The contents of an update archive that the install reads before it trusts anything: the version
// record zdane.bmt and the manifest of members with their SHA-256 sums. Every byte of both comes
// from outside and is checked here; nothing in this file touches the disk.
namespace kvr::update {

// The running program's version.
inline const QString kProgramVersion = QStringLiteral("2.1Da");
// The version file and the manifest inside an update archive.
inline const QString kVersionFile = QStringLiteral("zdane.bmt");
inline const QString kManifestFile = QStringLiteral("KVR-EUP.sha256");
inline const QString kUpdateArchive = QStringLiteral("KVR-EUP.zip");
// The maker's product page, where updates are published: the browser's start page, the page the
// update reminder opens and the address the update texts name.
inline const QString kMakerUpdatePage = QStringLiteral("https://www.orvane.example/kvr-e/updates");
// The member that carries the main program.
inline const QString kProgramMember = QStringLiteral("KVR-E.ex_");
// The program's two modules, loaded from the program's folder: an update that carries the program
// carries them too (members of the same names), so that program and modules are replaced together.
inline const QStringList kProgramModules = {QStringLiteral("KVR-E-web.so"), QStringLiteral("KVR-E-graph.so")};

// The text that follows the record in zdane.bmt and the tag in the archive comment.
QString UpdateDescription();

// The seven-digit check number of the record's first 18 characters.
QString CheckNumber(const QString& first18);

// The 25-character version record: "KVRE", the version right-aligned in 6, the revision date as
// yyyyMMdd, the check number.
QString UpdateVersionRecord(const QString& version, const QDate& revision);

// The version text of a record (positions 5-10, trimmed), or empty when the text is shorter than 25
// characters, does not begin with "KVRE" or its check number is wrong (checkFailed set then).
QString ReadVersionRecord(const QByteArray& fileBytes, bool* checkFailed = nullptr);

// Orders two version texts: runs of digits compare as numbers, other characters one by one
// without regard to case. Negative, 0 or positive.
int CompareVersions(const QString& a, const QString& b);

// The major version: the number of the leading digits, 0 when there are none.
int MajorVersion(const QString& version);

// A bare member name the install may write: 1 to 100 characters of letters, digits, blanks and
// ". _ - + ( )", not starting with "." or a blank.
bool IsSafeMemberName(const QString& name);

// The manifest: the full version and each member's name with its SHA-256 sum (64 lower-case hex).
struct Manifest {
    QString version;
    struct File {
        QString name;
        QByteArray sha256;
    };
    QList<File> files;
};

// The manifest text:
//   KVRE-UPDATE-MANIFEST 1
//   version <version>
//   <sha256>  <name>          (one line per member)
QByteArray WriteManifest(const Manifest& manifest);

// Reads a manifest; empty (with why) when any line is malformed, a name is unsafe or repeats
// (letter case ignored), there is no file, or the text is larger than 64 KB.
std::optional<Manifest> ParseManifest(const QByteArray& text, QString* why = nullptr);

} // namespace kvr::update
