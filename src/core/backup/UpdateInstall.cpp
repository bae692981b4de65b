/*
 * Creates signed update archives and installs them in stages that can be finished or undone after
 * an interruption. Creating either signs a fresh set of files or packs the installed set again
 * with the signed manifest kept from its install. Installing checks the signature, extracts and
 * checks the files, and places each new file beside its target; a second call then renames them
 * over the targets. A journal in the program folder carries the state between these calls and
 * between runs of the program. The start-up step reads it to finish a swap, remove the kept old
 * files or undo a preparation.
 */
#include "core/backup/UpdateInstall.h"

#include "core/app/AppPaths.h"
#include "core/backup/SafeFiles.h"
#include "core/backup/UpdatePackage.h"
#include "core/session/WorkFolders.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <unistd.h>

namespace kvr::update {

namespace {

const QString CR = QStringLiteral("\r");
// Both suffixes are added to the full target path, so the new and the kept file stand in the
// target's own folder and swapping them is a rename within that folder.
const QString kNew = QStringLiteral(".kvr-new");
const QString kOld = QStringLiteral(".kvr-old");
const QString kRetained = QStringLiteral("Previous version will be retained.");

// The journal: a state line, then the targets and the files to remove.
struct Journal {
    // Decides what the next start does: prepared is undone, swapping is carried forward, and
    // swapped only needs the old files removed.
    QString state; // prepared, swapping, swapped
    // Full paths of the installed files, without either suffix.
    QStringList targets;
    // Deleted only once the targets have been swapped, so an install that is undone leaves these
    // files in place.
    QStringList removals;
};

// QSaveFile replaces the journal in one step at commit, so a reader finds the earlier journal or
// the new one, not a part. A failed write also makes commit return false, which is why the write
// itself is not tested.
bool writeJournal(const UpdateTargets& t, const Journal& j) {
    QSaveFile f(JournalPath(t));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // One entry to a line: a keyword, a blank and the rest as it stands, such as "target
    // /home/club/My Reports/Best.rpt". Blanks within a path therefore need no quoting.
    QByteArray text = "state " + j.state.toUtf8() + '\n';
    for (const QString& target : j.targets) text += "target " + target.toUtf8() + '\n';
    for (const QString& path : j.removals) text += "remove " + path.toUtf8() + '\n';
    f.write(text);
    return f.commit();
}

std::optional<Journal> readJournal(const UpdateTargets& t) {
    QFile f(JournalPath(t));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Journal j;
    // The keywords with their blank are 6, 7 and 7 characters long, which are the offsets cut off
    // below. A line with another beginning is passed over, as is the empty piece after the last
    // line break. Without a state line the state stays empty: ApplyPreparedUpdate then refuses the
    // journal and CompleteUpdateAtStart discards it.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QStringLiteral("state "))) j.state = line.mid(6);
        else if (line.startsWith(QStringLiteral("target "))) j.targets << line.mid(7);
        else if (line.startsWith(QStringLiteral("remove "))) j.removals << line.mid(7);
    }
    return j;
}

// Gives an emptied folder, so files of an earlier run cannot mix with those of this one. An empty
// text means that it could not be made, which callers must test before using it.
QString stagingFolder(const QString& name) {
    const QString folder = QDir(AppPaths::programFolder()).filePath(sessions::kTempFolder + QLatin1Char('/') + name);
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) ? folder : QString();
}

void removeQuietly(const QString& path) {
    // isFile follows links, so a link whose destination is gone is found only by the second test.
    // A real folder is left alone.
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) QFile::remove(path);
}

// Removes what a prepared install placed beside its targets.
void discardPrepared(const Journal& j) {
    // Targets that the preparation had not reached have neither file and are passed over, so this
    // suits a preparation cut off at any point. The targets themselves are not touched.
    for (const QString& target : j.targets) {
        removeQuietly(target + kNew);
        removeQuietly(target + kOld);
    }
}

// The previous file kept beside the target until the new program has started once.
bool keepPrevious(const QString& target, QString* why) {
    // No file to keep is a success. The lack of a .kvr-old file later tells the roll-back that
    // this target is new and has to be deleted, not restored.
    if (!QFileInfo::exists(target)) return true;
    // Making a link fails when the name is already taken, so an older kept file goes first.
    removeQuietly(target + kOld);
    // A hard link gives the same file a second name. Renaming the new file over the target later
    // takes away only the first name, and the old content stays under .kvr-old. Where a link
    // cannot be made, a full copy does the same work.
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(target + kOld).constData()) == 0) return true;
    return backup::copyWhole(target, target + kOld, why);
}

// Only shows the message. Removing staged or placed files and the journal is left to the caller,
// since that differs with how far the install got.
void failed(InstallStep step, const QString& detail) {
    MsgBox(QStringLiteral("The update could not be installed: the step \"") + StepName(step) +
               QStringLiteral("\" failed") + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')')) +
               QLatin1Char('.') + CR + kRetained,
           mb::OKOnly);
}

bool isProgramMember(const QString& member) { return member.endsWith(QStringLiteral(".ex_"), Qt::CaseInsensitive); }

// Returns false so that a caller can set the reason and leave in one statement; why may be null.
bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

// A reader's own sentence put in brackets inside the refusal's: without its full stop, since the
// refusal ends with one.
QString inBrackets(QString text) {
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // Supplies the blank before the bracket itself: "Bad header." becomes " (Bad header)".
    return QStringLiteral(" (") + text + QLatin1Char(')');
}

// The members that describe the update rather than belong to it.
bool isPackageFile(const QString& name) { return name == kManifestFile || name == kSignatureFile; }

// The manifest has to be read into memory before its signature can be checked, so its size is
// limited first.
constexpr qint64 kMaxManifestBytes = 64 * 1024;
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

} // namespace

// The program folder and the folder of the running executable are separate fields. Reports,
// standards files and the journal go by the first, the programs and their modules by the second.
UpdateTargets CurrentTargets() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return {AppPaths::programFolder(), program.absolutePath(), program.fileName(), {}};
}

QString JournalPath(const UpdateTargets& targets) {
    return QDir(targets.programFolder).filePath(QStringLiteral("KVR-EUpdate.journal"));
}

QString StepName(InstallStep step) {
    switch (step) {
    case InstallStep::Extract: return QStringLiteral("Extracting the update");
    case InstallStep::Verify: return QStringLiteral("Checking the update's files");
    case InstallStep::SaveReports: return QStringLiteral("Saving the old report files");
    case InstallStep::Prepare: return QStringLiteral("Placing the new files");
    case InstallStep::Swap: return QStringLiteral("Replacing the program files");
    }
    return {};
}

// Maps a member name to the one path where it may be installed; an empty text means that an update
// may not carry it. Installing and passing on both use this mapping, so a file is looked for later
// exactly where it was placed.
QString TargetFor(const UpdateTargets& t, const QString& member) {
    if (member.compare(kManifestFile, Qt::CaseInsensitive) == 0 || member.compare(kSignatureFile, Qt::CaseInsensitive) == 0 ||
        !IsSafeMemberName(member))
        return {};
    // Only the two programs of the product; an update never places any other program.
    if (member.compare(kProgramMember, Qt::CaseInsensitive) == 0) return QDir(t.programDir).filePath(t.programName);
    if (member.compare(QStringLiteral("KVR-ECONVERT.ex_"), Qt::CaseInsensitive) == 0)
        return QDir(t.programDir).filePath(QStringLiteral("KVR-ECONVERT"));
    // Refuses the remaining .ex_ members, so it must stay below the tests for the two programs,
    // whose names end the same way.
    if (isProgramMember(member)) return {};
    // The path takes the list's spelling of the module and not the member's, so a difference in
    // case does not put a second file beside the first.
    for (const QString& module : kProgramModules)
        if (member.compare(module, Qt::CaseInsensitive) == 0) return QDir(t.programDir).filePath(module);
    const QString suffix = QFileInfo(member).suffix().toLower();
    if (suffix == QLatin1String("rpt")) {
        const QString reports = AppPaths::findNoCase(t.programFolder, QStringLiteral("Reports"));
        return AppPaths::findNoCase(reports, member);
    }
    // Standards and help files and the version file; nothing else of the program folder (its
    // databases, logs and settings) can be replaced by an update.
    if (suffix == QLatin1String("std") || suffix == QLatin1String("hlp") ||
        member.compare(kVersionFile, Qt::CaseInsensitive) == 0)
        return AppPaths::findNoCase(t.programFolder, member);
    return {};
}

// The order of the steps is fixed by what each one needs: the manifest can be written only when
// the sums of the other members are known, and the signature only when the manifest's bytes are
// final. The archive itself is written last, from the files collected on the way.
archive::ArchiveResult BuildUpdateArchive(const QString& archivePath, const QList<QPair<QString, QString>>& files,
                                          const QString& version, const QDate& revision, const SigningKey& key,
                                          const archive::ProgressHandler& progress) {
    if (!key.isValid())
        return archive::ArchiveResult::failure(archive::code::BadArguments, QStringLiteral("No key to sign the update with."));
    const QString work = stagingFolder(QStringLiteral("build"));
    if (work.isEmpty()) return archive::ArchiveResult::failure(archive::code::CannotCreate, archivePath);
    Manifest manifest;
    manifest.version = version;
    archive::ZipWriter writer(archivePath);
    writer.setComment(QStringLiteral("KVRE") + UpdateDescription());
    writer.setCompressionFactor(5);
    if (progress) writer.setProgressHandler(progress);
    QSet<QString> names;
    // Enters a file in the manifest and in the archive together, so the two lists agree. An unsafe
    // name, a source that is not a file, or a name already taken is skipped without an error;
    // after "Best.rpt", "best.rpt" counts as taken.
    auto add = [&](const QString& source, const QString& member) {
        if (!IsSafeMemberName(member) || names.contains(member.toLower()) || !QFileInfo(source).isFile()) return;
        names.insert(member.toLower());
        manifest.files.append({member, backup::fileSha256(source)});
        writer.addFile(source, member);
    };
    // These three members are made below. A version file from the caller would take the name
    // first, and the one made here would then be skipped as a duplicate.
    for (const auto& [source, member] : files)
        if (member.compare(kVersionFile, Qt::CaseInsensitive) != 0 && member.compare(kManifestFile, Qt::CaseInsensitive) != 0 &&
            member.compare(kSignatureFile, Qt::CaseInsensitive) != 0)
            add(source, member);
    const QString versionFile = QDir(work).filePath(kVersionFile);
    {
        QSaveFile f(versionFile);
        if (!f.open(QIODevice::WriteOnly)) return archive::ArchiveResult::failure(archive::code::WriteFailed, versionFile);
        // An invalid date stands for today.
        const QDate date = revision.isValid() ? revision : QDate::currentDate();
        f.write((UpdateVersionRecord(version, date) + UpdateDescription() + QStringLiteral("\r\n")).toLatin1());
        if (!f.commit()) return archive::ArchiveResult::failure(archive::code::WriteFailed, versionFile);
    }
    // Comes after the commit because add reads the file from disk to take its sum.
    add(versionFile, kVersionFile);
    // The manifest and the maker's signature of it.
    const QByteArray manifestBytes = WriteManifest(manifest);
    const QList<QPair<QString, QByteArray>> described = {{kManifestFile, manifestBytes},
                                                         {kSignatureFile, SignManifest(manifestBytes, key)}};
    for (const auto& [name, bytes] : described) {
        const QString file = QDir(work).filePath(name);
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return archive::ArchiveResult::failure(archive::code::WriteFailed, file);
        f.write(bytes);
        if (!f.commit()) return archive::ArchiveResult::failure(archive::code::WriteFailed, file);
        // Goes to the writer directly and not through add: a manifest cannot contain its own sum,
        // nor that of a signature made from it.
        writer.addFile(file, name);
    }
    // Has to be a named object that lives through the write, because its destructor removes the
    // record of the folder.
    const backup::ArchiveWriteRecord writing(QFileInfo(archivePath).absolutePath());
    const archive::ArchiveResult result = writer.write();
    // The version file, the manifest and the signature are stored in this folder, so it may go
    // only after the archive has been written.
    QDir(work).removeRecursively();
    return result;
}

// PrepareUpdate lists this file and the signature among the journal's targets, so they are swapped
// and rolled back together with the files they describe.
QString InstalledManifestPath(const UpdateTargets& t) { return QDir(t.programFolder).filePath(kManifestFile); }

QString InstalledSignaturePath(const UpdateTargets& t) { return QDir(t.programFolder).filePath(kSignatureFile); }

namespace {
void createdMessage(const QString& destination) {
    MsgBox(QStringLiteral("Update file named KVR-EUP.zip has been successfully") + CR +
               QStringLiteral("created and copied to ") + destination + QLatin1Char('/'),
           mb::OKOnly);
}
} // namespace

// Signs nothing: the kept manifest and signature go into the new archive unchanged, next to the
// installed files. That works only while each listed file still has its signed sum, so one changed
// file refuses the whole archive.
bool PassOnInstalledUpdate(const QString& destinationIn, const UpdateTargets& t, const archive::ProgressHandler& progress) {
    // Also drops a trailing slash, since the closing message adds its own: "/media/usb/" is shown
    // as "/media/usb/" and not with two.
    const QString destination = QDir::cleanPath(destinationIn);
    const QString notCreated = QStringLiteral("No update was created.");
    QFile manifestFile(InstalledManifestPath(t));
    QFile signatureFile(InstalledSignaturePath(t));
    if (!manifestFile.open(QIODevice::ReadOnly) || !signatureFile.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("No update has been installed on this computer, so there is nothing to pass on.") + CR +
                   QStringLiteral("Create Update copies the last update installed with 'Install Update' for other "
                                  "computers.  ") +
                   notCreated,
               mb::OKOnly);
        return false;
    }
    // Asking for one byte more than the limit lets an overlong file show itself: it arrives as
    // 65,537 bytes and is not cut to a length that is still allowed.
    const QByteArray manifestBytes = manifestFile.read(kMaxManifestBytes + 1);
    const QByteArray signature = signatureFile.read(kMaxSignatureBytes + 1);
    QString why;
    std::optional<Manifest> manifest;
    // An empty makerKey in the targets selects MakerPublicKey(). The manifest is parsed only after
    // its signature holds, and a failure of either step leaves it unset for the test below.
    if (VerifyManifestSignature(manifestBytes, signature, t.makerKey.isEmpty() ? MakerPublicKey() : t.makerKey, &why))
        manifest = ParseManifest(manifestBytes, &why);
    if (!manifest) {
        MsgBox(QStringLiteral("The installed update cannot be passed on: ") + why + QStringLiteral(".  ") + notCreated,
               mb::OKOnly);
        return false;
    }
    // Every file as the maker signed it, from where the install put it.
    QList<QPair<QString, QString>> files;
    for (const Manifest::File& f : manifest->files) {
        const QString installed = TargetFor(t, f.name);
        // Sums are taken from the files as they are now, so a report template edited since the
        // install stops the pass-on here.
        if (installed.isEmpty() || !QFileInfo(installed).isFile() || backup::fileSha256(installed) != f.sha256) {
            MsgBox(QStringLiteral("The installed update cannot be passed on: ") + f.name +
                       QStringLiteral(" has changed or is missing since the update was installed.  ") + notCreated,
                   mb::OKOnly);
            return false;
        }
        files.append({installed, f.name});
    }
    if (!sessions::CheckDiskInDrive(destination)) return false;
    const QString archivePath = QDir(destination).filePath(kUpdateArchive);
    archive::ZipWriter writer(archivePath);
    writer.setComment(QStringLiteral("KVRE") + UpdateDescription());
    writer.setCompressionFactor(5);
    if (progress) writer.setProgressHandler(progress);
    // Files go back under their member names and not their installed ones, because the signed
    // manifest lists the member names.
    for (const auto& [source, member] : files) writer.addFile(source, member);
    writer.addFile(InstalledManifestPath(t), kManifestFile);
    writer.addFile(InstalledSignaturePath(t), kSignatureFile);
    const backup::ArchiveWriteRecord writing(destination);
    const archive::ArchiveResult result = writer.write();
    if (!result.ok()) {
        MsgBox(QStringLiteral("Error: ") + result.text, mb::OKOnly);
        return false;
    }
    createdMessage(destination);
    return true;
}

bool CreateUpdate(const QString& destinationIn, const UpdateTargets& t, const QDate& revision, const QString& keyFile,
                  const archive::ProgressHandler& progress) {
    // A family passes on what the maker signed; only the maker signs anew.
    if (keyFile.isEmpty()) return PassOnInstalledUpdate(destinationIn, t, progress);
    const QString destination = QDir::cleanPath(destinationIn);
    SigningKey key;
    QString why;
    // The key is compared only when it could be read. From here on an empty why is the sign of
    // success, so each way to fail has to leave a reason in it.
    if (ReadSigningKey(keyFile, key, &why) && key.publicKey != (t.makerKey.isEmpty() ? MakerPublicKey() : t.makerKey))
        why = QStringLiteral("The key in %1 is not the maker's key that KVR-E checks updates with.").arg(keyFile);
    if (!why.isEmpty()) {
        MsgBox(QStringLiteral("The update cannot be signed, so no update was created.") + CR + why, mb::OKOnly);
        return false;
    }
    // The program's modules go with the program: an update without them would leave the old modules
    // beside the new program.
    for (const QString& module : kProgramModules)
        if (!QFileInfo(QDir(t.programDir).filePath(module)).isFile()) {
            MsgBox(QStringLiteral("The program module ") + QDir(t.programDir).filePath(module) +
                       QStringLiteral(" is missing, so no update was created."),
                   mb::OKOnly);
            return false;
        }
    if (!sessions::CheckDiskInDrive(destination)) return false;
    QList<QPair<QString, QString>> files;
    const QDir reports(AppPaths::findNoCase(t.programFolder, QStringLiteral("Reports")));
    for (const QFileInfo& fi : reports.entryInfoList(QDir::Files, QDir::Name))
        if (fi.suffix().compare(QStringLiteral("rpt"), Qt::CaseInsensitive) == 0) files.append({fi.filePath(), fi.fileName()});
    // The program travels under a fixed member name whatever it is called here; TargetFor turns
    // that into the program name of the receiving computer.
    files.append({QDir(t.programDir).filePath(t.programName), kProgramMember});
    const QString converter = QDir(t.programDir).filePath(QStringLiteral("KVR-ECONVERT"));
    // The converter is optional and left out when it is not there, unlike the modules checked
    // above.
    if (QFileInfo(converter).isFile()) files.append({converter, QStringLiteral("KVR-ECONVERT.ex_")});
    for (const QString& module : kProgramModules) files.append({QDir(t.programDir).filePath(module), module});
    for (const QFileInfo& fi : QDir(t.programFolder).entryInfoList(QDir::Files, QDir::Name))
        if (fi.suffix().compare(QStringLiteral("std"), Qt::CaseInsensitive) == 0) files.append({fi.filePath(), fi.fileName()});

    const QString archivePath = QDir(destination).filePath(kUpdateArchive);
    const archive::ArchiveResult result = BuildUpdateArchive(archivePath, files, kProgramVersion, revision, key, progress);
    if (!result.ok()) {
        MsgBox(QStringLiteral("Error: ") + result.text, mb::OKOnly);
        return false;
    }
    createdMessage(destination);
    return true;
}

// A first look that reads only the comment and the member names; the signature is checked by
// GetNewVersion and PrepareUpdate. The result is the comment without its first four characters, at
// most 150 of them: "KVRESpring update" gives "Spring update".
std::optional<QString> CheckUpdateArchive(const QString& zipPath) {
    archive::ZipReader reader(zipPath);
    // An archive that cannot be opened yields an empty comment and so gets the same message as a
    // foreign one.
    const QString comment = reader.open().ok() ? reader.comment() : QString();
    if (!comment.startsWith(QStringLiteral("KVR"))) {
        MsgBox(QStringLiteral("This is not a KVR-E backup."), mb::OKOnly);
        return std::nullopt;
    }
    // Folders and links are left out, so only a real file of that name counts as the program.
    for (const archive::ArchiveEntry& e : reader.entries())
        if (!e.isFolder && !e.isSymLink && e.name.compare(kProgramMember, Qt::CaseInsensitive) == 0)
            return comment.mid(4, 150);
    MsgBox(QStringLiteral("Not a valid KVR-E update."), mb::OKOnly);
    return std::nullopt;
}

// The manifest is emptied at the start, and both results are filled only after the signature has
// been checked, so on false the caller holds no unverified manifest.
bool ReadSignedManifest(archive::ZipReader& reader, const UpdateTargets& t, QByteArray& manifest, QString* why,
                        QByteArray* signatureOut) {
    manifest.clear();
    const archive::ArchiveResult opened = reader.open();
    // The reasons given here are clauses without a capital or a full stop, because the callers set
    // them after a colon or inside brackets in their own sentence.
    if (!opened.ok()) return fail(why, QStringLiteral("the archive cannot be read") + inBrackets(opened.text));
    QByteArray signature;
    // NoMatch means that the archive has no such member; it gets its own wording, apart from a
    // member that is there but cannot be read.
    const archive::ArchiveResult signatureRead = reader.readMember(kSignatureFile, kMaxSignatureBytes, signature);
    if (signatureRead.code == archive::code::NoMatch) return fail(why, QStringLiteral("it carries no signature of its maker"));
    if (!signatureRead.ok())
        return fail(why, QStringLiteral("its signature cannot be read") + inBrackets(signatureRead.text));
    QByteArray bytes;
    const archive::ArchiveResult manifestRead = reader.readMember(kManifestFile, kMaxManifestBytes, bytes);
    if (manifestRead.code == archive::code::NoMatch) return fail(why, QStringLiteral("it carries no list of its files"));
    if (!manifestRead.ok())
        return fail(why, QStringLiteral("its list of files cannot be read") + inBrackets(manifestRead.text));
    if (!VerifyManifestSignature(bytes, signature, t.makerKey.isEmpty() ? MakerPublicKey() : t.makerKey, why)) return false;
    manifest = bytes;
    if (signatureOut) *signatureOut = signature;
    return true;
}

// Checks which version the archive carries and asks the user before the same version is installed
// again. The version is assigned only on the way to returning true; a refusal or a No leaves the
// caller's value alone.
bool GetNewVersion(const QString& zipPath, const UpdateTargets& t, QString& version) {
    const QString errorText = QStringLiteral("Error extracting version information.");
    archive::ZipReader reader(zipPath);
    QByteArray signedManifest;
    QString why;
    if (!ReadSignedManifest(reader, t, signedManifest, &why)) {
        MsgBox(QStringLiteral("This update cannot be installed: ") + why + QLatin1Char('.'), mb::OKOnly);
        return false;
    }
    // The version file is read into memory and must be the one the maker signed.
    const std::optional<Manifest> manifest = ParseManifest(signedManifest);
    // The sum covers all the bytes read, and the name must match in case too. A version file that
    // is missing, cannot be read or differs from the signed one leaves listed false.
    QByteArray bytes;
    bool listed = false;
    if (manifest && reader.readMember(kVersionFile, kMaxVersionFileBytes, bytes).ok()) {
        const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        for (const Manifest::File& f : manifest->files) listed = listed || (f.name == kVersionFile && f.sha256 == sum);
    }
    if (!listed) {
        MsgBox(errorText, mb::OKOnly);
        return false;
    }
    bool checkFailed = false;
    // PrepareUpdate reads the same 25 bytes of the extracted file, so both work from the same
    // record.
    const QString text = ReadVersionRecord(bytes.left(25), &checkFailed);
    if (text.isEmpty()) {
        if (checkFailed) MsgBox(QStringLiteral("Problem with version number in the update file."), mb::OKOnly);
        MsgBox(errorText, mb::OKOnly);
        return false;
    }
    const QString denied = QStringLiteral("Permission is denied to install ") + text + QStringLiteral(" over ") +
                           kProgramVersion + QLatin1Char('.');
    if (MajorVersion(text) < MajorVersion(kProgramVersion)) {
        MsgBox(QStringLiteral("You are trying to install an update which is a major version lower than your current one.") +
                   CR + denied,
               mb::OKOnly);
        return false;
    }
    // Only the major version is compared: an update of the same major version keeps every database
    // readable (its versions differ only in the stamp and in rows a later upgrade adds).
    if (CompareVersions(text, kProgramVersion) == 0 &&
        MsgBox(QStringLiteral("This update is the version you have now (") + text + QStringLiteral(").") + CR +
                   QStringLiteral("Do you want to install it again?"),
               mb::YesNo) != MsgResult::Yes)
        return false;
    version = text;
    return true;
}

// On success each new file stands beside its target as .kvr-new and the journal says prepared,
// while the targets are still the old files. ApplyPreparedUpdate has to follow to swap them; if it
// does not, the next start undoes the preparation.
bool PrepareUpdate(const QString& zipPath, const UpdateTargets& t, const StepHook& hook,
                   const archive::ExtractLimits& limits) {
    // The hook gets 1 before the signature check, 2 before the sums, 3 before the report templates
    // are saved, 4 before the journal, and from 5 on one number for each listed file placed.
    int stepNumber = 0;
    auto step = [&] {
        if (hook) hook(++stepNumber);
    };
    // An earlier install that never reached its swap is undone first.
    CompleteUpdateAtStart(t);

    // Nothing is extracted from an archive that the maker did not sign; its signed manifest is the
    // one every extracted file is checked against.
    step();
    archive::ZipReader reader(zipPath);
    reader.setLimits(limits);
    QByteArray signedManifest;
    QByteArray signature;
    QString why;
    if (!ReadSignedManifest(reader, t, signedManifest, &why, &signature)) {
        failed(InstallStep::Verify, why);
        return false;
    }
    // The signed manifest decides what is extracted: a member it does not name is refused before
    // anything is written, and only the members it names are extracted.
    const std::optional<Manifest> manifest = ParseManifest(signedManifest, &why);
    if (!manifest) {
        failed(InstallStep::Verify, why);
        return false;
    }
    QSet<QString> listed;
    QStringList wanted;
    for (const Manifest::File& f : manifest->files) {
        listed.insert(f.name);
        wanted << f.name;
    }
    // Names must match exactly, case included. The manifest and its signature are exempt because
    // they are not listed, and a folder entry is refused whatever its name.
    for (const archive::ArchiveEntry& e : reader.entries())
        if (!isPackageFile(e.name) && (e.isFolder || !listed.contains(e.name))) {
            failed(InstallStep::Verify, e.name + QStringLiteral(" is not in the manifest"));
            return false;
        }
    // RemoveLeftoversAtStart deletes this same folder, so files from an install killed during
    // extraction do not outlast the next start.
    const QString staging = stagingFolder(QStringLiteral("update"));
    archive::ArchiveResult extracted =
        staging.isEmpty() ? archive::ArchiveResult::failure(
                                archive::code::WriteFailed,
                                QStringLiteral("The work folder %1/update cannot be made.").arg(sessions::kTempFolder))
                          : reader.extract(staging, wanted);
    // A listed file the archive lacks is named by the check below.
    if (extracted.code == archive::code::NoMatch) extracted = archive::ArchiveResult::success();
    if (!extracted.ok()) {
        MsgBox(QStringLiteral("There was an error installing the upgrade.  Error: ") + extracted.text + CR + kRetained,
               mb::OKOnly);
        QDir(staging).removeRecursively();
        return false;
    }
    // Ends the install while only staged files exist: it reports, removes them and gives the false
    // to return.
    auto stop = [&](InstallStep which, const QString& detail) {
        failed(which, detail);
        QDir(staging).removeRecursively();
        return false;
    };

    // Every member must be listed in the manifest with its sum, and every listed file be there.
    step();
    // Sums are taken from the files on disk, so damage done while extracting is found as well as a
    // wrong member.
    for (const Manifest::File& f : manifest->files) {
        const QString staged = QDir(staging).filePath(f.name);
        if (!QFileInfo(staged).isFile()) return stop(InstallStep::Verify, f.name + QStringLiteral(" is missing"));
        if (backup::fileSha256(staged) != f.sha256) return stop(InstallStep::Verify, f.name + QStringLiteral(" has a wrong sum"));
    }
    // Hidden files and folders are asked for explicitly; without those flags the listing would
    // leave them out and the check below could not see them.
    const QFileInfoList stagedFiles = QDir(staging).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : stagedFiles)
        if (!isPackageFile(fi.fileName()) && (!fi.isFile() || !listed.contains(fi.fileName())))
            return stop(InstallStep::Verify, fi.fileName() + QStringLiteral(" is not in the manifest"));
    // A list whose files all match is still refused when the program is not among them.
    if (!listed.contains(kProgramMember)) return stop(InstallStep::Verify, kProgramMember + QStringLiteral(" is missing"));
    // One name without a target stops the whole install before a file is placed, so an update does
    // not go in with parts left out.
    for (const Manifest::File& f : manifest->files)
        if (TargetFor(t, f.name).isEmpty())
            return stop(InstallStep::Verify, f.name + QStringLiteral(" is not a file an update may carry"));
    QFile versionFile(QDir(staging).filePath(kVersionFile));
    const QString version = versionFile.open(QIODevice::ReadOnly) ? ReadVersionRecord(versionFile.read(25)) : QString();
    versionFile.close();
    // The manifest's version is cut to six characters and trimmed before the two are compared:
    // "10.2.15" is compared as "10.2.1".
    if (version.isEmpty() || version != manifest->version.left(6).trimmed())
        return stop(InstallStep::Verify, QStringLiteral("the version file does not match the manifest"));
    // GetNewVersion makes the same test, but nothing here shows that it was called first, so it is
    // made again.
    if (MajorVersion(manifest->version) < MajorVersion(kProgramVersion))
        return stop(InstallStep::Verify, QStringLiteral("version ") + manifest->version +
                                             QStringLiteral(" is a major version lower than ") + kProgramVersion);

    // The report templates as they are now, in Reports/OldRpts.zip.
    step();
    const QString reports = AppPaths::findNoCase(t.programFolder, QStringLiteral("Reports"));
    archive::ZipWriter saved(QDir(reports).filePath(QStringLiteral("OldRpts.zip")));
    saved.addItem(QDir(reports).filePath(QStringLiteral("*.rpt")));
    const archive::ArchiveResult savedResult = saved.write();
    // NothingToDo counts as success, since a folder without templates has nothing to save. After
    // another failure the user decides, and anything but Yes ends the install with the targets
    // unchanged.
    if (!savedResult.ok() && savedResult.code != archive::code::NothingToDo &&
        MsgBox(QStringLiteral("Could not backup old reports.  Continue?"), mb::YesNo) != MsgResult::Yes) {
        QDir(staging).removeRecursively();
        return false;
    }

    // The journal first, so that a cut-off preparation is undone at the next start.
    Journal journal;
    journal.state = QStringLiteral("prepared");
    for (const Manifest::File& f : manifest->files) {
        const QString target = TargetFor(t, f.name);
        if (!target.isEmpty()) journal.targets << target;
    }
    // The maker's signed manifest and its signature are kept with the files, so that Create Update
    // can pass the update on as the maker signed it.
    const QList<QPair<QString, QByteArray>> kept = {{InstalledManifestPath(t), signedManifest},
                                                    {InstalledSignaturePath(t), signature}};
    for (const auto& item : kept) journal.targets << item.first;
    // Only listed here; the deletion waits until the files have been swapped.
    journal.removals << AppPaths::findNoCase(reports, QStringLiteral("KVRReports.MDB"));
    step();
    // Nothing has been placed at this point, so clearing the staged files is enough. The failures
    // further down must also remove the placed files and the journal.
    if (!writeJournal(t, journal)) return stop(InstallStep::Prepare, JournalPath(t));
    for (const Manifest::File& f : manifest->files) {
        const QString target = TargetFor(t, f.name);
        if (target.isEmpty()) continue;
        step();
        QString detail;
        const QString staged = QDir(staging).filePath(f.name);
        // The copy is built under a temporary name and then renamed, so a .kvr-new file that
        // exists is a whole one. ApplyPreparedUpdate and the start-up step depend on this, as they
        // test only whether it exists.
        bool ok = QDir().mkpath(QFileInfo(target).absolutePath()) && backup::copyWhole(staged, target + kNew, &detail) &&
                  keepPrevious(target, &detail);
        // The permissions are set on the .kvr-new file, so the program can be run from the moment
        // it takes its final name.
        if (ok && isProgramMember(f.name))
            ok = QFile::setPermissions(target + kNew, QFile::permissions(target + kNew) | QFile::ExeOwner | QFile::ExeGroup |
                                                          QFile::ExeOther | QFile::ReadOwner);
        if (!ok) {
            discardPrepared(journal);
            // The journal goes last. If the program is cut off before this line, the journal still
            // names the files that the next start has to remove.
            QFile::remove(JournalPath(t));
            return stop(InstallStep::Prepare, detail);
        }
    }
    for (const auto& [target, bytes] : kept) {
        QString detail;
        // These bytes are already in memory, as they were verified, so they are written from there
        // and not copied from the staging folder. The full length must have been written before
        // the file counts as placed.
        QSaveFile f(target + kNew);
        const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit() &&
                        keepPrevious(target, &detail);
        if (!ok) {
            discardPrepared(journal);
            QFile::remove(JournalPath(t));
            return stop(InstallStep::Prepare, detail.isEmpty() ? target + kNew : detail);
        }
    }
    // The .kvr-new files and the journal now hold all that the swap needs.
    QDir(staging).removeRecursively();
    return true;
}

// Second half of the install. Without a journal in the prepared state it returns false and shows
// no message; the failures after that are reported.
bool ApplyPreparedUpdate(const UpdateTargets& t, const StepHook& hook) {
    // Numbering starts at 101 here, apart from the numbers the preparation begins with.
    int stepNumber = 100;
    auto step = [&] {
        if (hook) hook(++stepNumber);
    };
    std::optional<Journal> journal = readJournal(t);
    if (!journal || journal->state != QStringLiteral("prepared")) return false;
    // All new files are looked for before the first rename, so an incomplete set is dropped while
    // the targets are still the old files.
    for (const QString& target : journal->targets)
        if (!QFileInfo::exists(target + kNew)) {
            discardPrepared(*journal);
            QFile::remove(JournalPath(t));
            failed(InstallStep::Swap, target + kNew + QStringLiteral(" is missing"));
            return false;
        }
    step();
    // Must be on disk before the first rename. If the journal still said prepared when the program
    // was cut off between two renames, the next start would delete the remaining new files and the
    // kept old ones, leaving a mix of versions.
    journal->state = QStringLiteral("swapping");
    // When this fails the journal on disk still says prepared and no target has changed, so the
    // next start undoes the preparation.
    if (!writeJournal(t, *journal)) {
        failed(InstallStep::Swap, JournalPath(t));
        return false;
    }
    QStringList swapped;
    for (const QString& target : journal->targets) {
        step();
        QString why;
        if (!backup::renameOver(target + kNew, target, &why)) {
            // Back to the previous files: each was kept beside its target.
            for (const QString& done : swapped) {
                // A target with a kept file gets it back; one without did not exist before and is
                // deleted. If A and B were swapped and C fails, A and B are put back, and C still
                // has its old file.
                if (QFileInfo::exists(done + kOld)) backup::renameOver(done + kOld, done, nullptr);
                else QFile::remove(done);
            }
            journal->state = QStringLiteral("prepared");
            discardPrepared(*journal);
            QFile::remove(JournalPath(t));
            failed(InstallStep::Swap, why);
            return false;
        }
        swapped << target;
    }
    step();
    // Comes after the last rename, so a swap that fails and is rolled back has deleted none of
    // these.
    for (const QString& path : journal->removals) removeQuietly(path);
    journal->state = QStringLiteral("swapped");
    // The .kvr-old files stay until the next start finds this state and removes them. If this
    // write fails, the journal still says swapping; the next start then finds nothing left to
    // rename, repeats the removals and sets the state again.
    writeJournal(t, *journal);
    return true;
}

// Settles what an earlier install left, according to the journal's state. PrepareUpdate calls it
// too, so a new install does not begin on top of the journal and placed files of an old one.
PendingUpdate CompleteUpdateAtStart(const UpdateTargets& t) {
    const std::optional<Journal> journal = readJournal(t);
    if (!journal) return PendingUpdate::None;
    if (journal->state == QStringLiteral("swapping")) {
        // A target without a .kvr-new file has already been renamed. With three targets and a stop
        // after the first, only the other two are renamed now, and a further cut-off can be
        // continued in the same way.
        for (const QString& target : journal->targets)
            if (QFileInfo::exists(target + kNew)) backup::renameOver(target + kNew, target, nullptr);
        for (const QString& path : journal->removals) removeQuietly(path);
        Journal done = *journal;
        // The old files are kept for one more start; the next one finds swapped and removes them.
        done.state = QStringLiteral("swapped");
        writeJournal(t, done);
        return PendingUpdate::Finished;
    }
    if (journal->state == QStringLiteral("swapped")) {
        // The old files go before the journal, so a start that is cut off here repeats the
        // clean-up next time.
        for (const QString& target : journal->targets) removeQuietly(target + kOld);
        QFile::remove(JournalPath(t));
        return PendingUpdate::Completed;
    }
    // Reached for prepared and for a state that is neither of the two above, such as an empty one.
    // The placed files are removed and the targets stay as they are.
    discardPrepared(*journal);
    QFile::remove(JournalPath(t));
    return PendingUpdate::Discarded;
}

} // namespace kvr::update
