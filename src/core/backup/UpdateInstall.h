#pragma once

#include "core/backup/UpdateSignature.h"
#include "platform/archive/ArchiveResult.h"
#include "platform/archive/ZipReader.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// Program updates: making an update archive, checking one, and installing it in two halves. The
// first half (before the program shuts down) extracts the archive into a staging folder, checks
// every member against the manifest and the version, and places each new file beside the one it
// replaces; the second half (after a normal shutdown) renames the new files over the old ones. A
// journal in the program folder records the state, so that an install cut off at any point is
// finished or undone at the next start and the program always starts.
namespace kvr::update {

// Where an update's files go.
struct UpdateTargets {
    QString programFolder; // the user's program folder: report templates and data files
    QString programDir;    // the folder the programs run from
    QString programName;   // the main program's file there
    QByteArray makerKey;   // the public key updates must be signed with; empty: the maker's key built in
};

// The running program's targets.
UpdateTargets CurrentTargets();

// The file that a member of an update archive replaces: the main program (KVR-E.ex_), the
// converter (KVR-ECONVERT.ex_) and the two program modules beside the running program, templates (".rpt") into Reports,
// standards (".std"), help (".hlp") and the version file into the program folder. Empty for the
// manifest and for any other member, which an update may not carry.
QString TargetFor(const UpdateTargets& targets, const QString& member);

// Writes an update archive at archivePath from files (source path, member name): the files, the
// version file, the manifest and the manifest's signature by key, with the comment "KVRE" + the
// description.
archive::ArchiveResult BuildUpdateArchive(const QString& archivePath, const QList<QPair<QString, QString>>& files,
                                          const QString& version, const QDate& revision, const SigningKey& key,
                                          const archive::ProgressHandler& progress = {});

// Create Update: writes KVR-EUP.zip in destination and says how it went. True when it was written.
// progress follows the writing of the archive.
// - Without a key file (every family): passes on the update installed here, as the maker signed it
//   (PassOnInstalledUpdate).
// - With the maker's private key file: gathers the report templates, the programs, the program's two
//   modules and the standards files and signs them anew; without both modules nothing is written. A key that cannot be read, or whose public key is not the one the
//   targets check, is said and nothing is written.
bool CreateUpdate(const QString& destination, const UpdateTargets& targets, const QDate& revision,
                  const QString& keyFile = MakerKeyPath(), const archive::ProgressHandler& progress = {});

// The signed manifest and its signature of the last update installed, kept in the program folder.
QString InstalledManifestPath(const UpdateTargets& targets);
QString InstalledSignaturePath(const UpdateTargets& targets);

// Packs the update installed here into KVR-EUP.zip in destination: the maker's signed manifest, its
// signature and every file it lists, taken from where the install put it, so that the receiving
// program checks the maker's signature over exactly those files. Says so and writes nothing when no
// update was installed, its signature is not the targets' maker's, or one of its files has changed
// since (a changed file would be refused by every receiver). True when the archive was written.
bool PassOnInstalledUpdate(const QString& destination, const UpdateTargets& targets,
                           const archive::ProgressHandler& progress = {});

// Reads the manifest of the update archive into manifest and checks its signature against the
// targets' key, without extracting anything. False with why (words, no full stop) when it is not
// signed by the maker. signature, when given, receives the signature member.
bool ReadSignedManifest(archive::ZipReader& reader, const UpdateTargets& targets, QByteArray& manifest, QString* why,
                        QByteArray* signature = nullptr);

// The comment of an update archive from its fifth character (at most 150); empty after the message
// when the comment does not begin with "KVR" ("This is not a KVR-E backup.") or the archive has no
// main program ("Not a valid KVR-E update.").
std::optional<QString> CheckUpdateArchive(const QString& zipPath);

// Reads and checks the version of the update archive without extracting it: the maker's signature of
// the manifest, the version file's sum in it and its check number, then the version against the
// program's (older ones are refused, the same one is installed only when the user agrees). True with
// the update's version text in version.
bool GetNewVersion(const QString& zipPath, const UpdateTargets& targets, QString& version);

// The steps of an install, as a failure message names them.
enum class InstallStep { Extract, Verify, SaveReports, Prepare, Swap };
QString StepName(InstallStep step);

// Called before each file-system step of the install with a running number; tests make it throw to
// cut the install off there as a crash would.
using StepHook = std::function<void(int step)>;

// The first half of the install: check the maker's signature and that the signed manifest names every
// member, extract only the members it names (within limits), verify them against it and the version,
// save the old report templates (Reports/OldRpts.zip) and place every new file beside its target. A failure says which step failed and leaves the installed
// program as it was. True when the update is ready to be swapped in after the shutdown.
bool PrepareUpdate(const QString& zipPath, const UpdateTargets& targets, const StepHook& hook = {},
                   const archive::ExtractLimits& limits = {});

// The second half, after the program has shut down normally: every new file renamed over its
// target, the reports database removed so that the next start builds it anew. On a failure the
// files already swapped are put back. True when the update is installed.
bool ApplyPreparedUpdate(const UpdateTargets& targets, const StepHook& hook = {});

// What the start found of an earlier install.
enum class PendingUpdate {
    None,
    Discarded, // prepared but never swapped: the new files were removed
    Finished,  // cut off while swapping: the rest was swapped in now
    Completed, // swapped before: the previous files kept for this start were removed
};

// Run at each start before anything else: finishes or undoes an install that was cut off, and once
// the new program has started removes the previous files.
PendingUpdate CompleteUpdateAtStart(const UpdateTargets& targets);

// The install's journal file.
QString JournalPath(const UpdateTargets& targets);

} // namespace kvr::update
