/*
 * Finds the folders the converter works in and looks for a first-edition database on the user's
 * disks. A root from SearchRoots leads through NormalLocations to its usual folders, and
 * FindNormalLocation picks the first of them that holds a matching file. When a whole tree has to
 * be searched, FindFileRecursive checks the start folder and hands it to searchFolder, which calls
 * itself for the subfolders. Nothing is remembered between calls: a search reports through its
 * SearchControl and its output pointers.
 */
#include "core/converter/ConverterFolders.h"

#include "core/app/AppPaths.h"
#include "core/session/WorkFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace kvr::converter {

namespace {

// File systems that hold no user files: never offered as a root.
const QSet<QByteArray> kSystemFileSystems = {
    "proc",      "sysfs",      "devtmpfs", "devpts",  "tmpfs",   "cgroup",   "cgroup2", "securityfs",
    "pstore",    "debugfs",    "tracefs",  "mqueue",  "hugetlbfs", "fusectl", "configfs", "bpf",
    "autofs",    "binfmt_misc", "efivarfs", "ramfs",  "rpc_pipefs", "nsfs",   "squashfs"};

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The entry of folder named name in any letter case; folder + name when there is none.
QString entryNoCase(const QString& folder, const QString& name) {
    // The slash is added and then cut off so that findNoCase gets the same text however the caller
    // wrote the folder: "/data/" and "/data" both arrive as "/data".
    return AppPaths::findNoCase(withSlash(folder).chopped(1), name);
}

// A path below folder whose parts are matched without regard to letter case; the parts that do
// not exist keep the spelling given.
QString pathNoCase(const QString& folder, const QStringList& parts) {
    QString path = folder;
    // Each part is looked up inside the match for the part before it, so a "PROGRAM FILES/Kvr" on
    // disk is found for "Program Files/kvr".
    for (const QString& part : parts) path = entryNoCase(path, part);
    return path;
}

// Stopped is kept apart from NotFound because only NotFound lets the caller go on to the next
// subfolder; Found and Stopped both end the recursion at every level.
enum class Outcome { Found, NotFound, Stopped };

Outcome searchFolder(const QString& folder, const QString& fileName, const SearchControl& control,
                     QString* found, QString* lastExamined) {
    const QString dirPath = withSlash(folder);
    // Set before the folder is read, so it names this folder even when the listing comes back
    // empty or the search is stopped in it.
    if (lastExamined) *lastExamined = dirPath;
    QStringList subfolders;
    bool hasFile = false;
    // Every entry is listed before any subfolder is searched; links are listed, never followed.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The link test must come first: isDir is also true for a link to a folder, and entering
        // one that points to a parent would never end.
        if (entry.isSymLink()) {
            // A link to the file itself still counts as the file being there.
            if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0 && entry.isFile()) hasFile = true;
        } else if (entry.isDir()) {
            subfolders << entry.fileName();
        } else if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0) {
            hasFile = true;
        }
        // Asked after a matching entry too, so a stop in this folder discards a hit already seen
        // in it.
        if (control.keepGoing && !control.keepGoing()) return Outcome::Stopped;
    }
    if (control.folderShown) control.folderShown(dirPath);
    if (hasFile) {
        *found = dirPath;
        return Outcome::Found;
    }
    for (const QString& sub : subfolders) {
        const QString child = dirPath + sub;
        if (IsExcludedFolder(child)) continue;
        const Outcome outcome = searchFolder(child, fileName, control, found, lastExamined);
        if (outcome != Outcome::NotFound) return outcome;
    }
    return Outcome::NotFound;
}

} // namespace

QString ConverterWorkFolder() { return sessions::WorkFolder(sessions::kTempFolder, false); }

QString ConverterDataFolder() {
    const QString folder = AppPaths::dataFolder();
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // repeated calls do no harm.
    QDir().mkpath(folder);
    return folder;
}

QString DefaultSearchRoot() { return QDir::homePath(); }

QStringList SearchRoots() {
    QStringList roots{QDir::homePath(), QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        if (kSystemFileSystems.contains(volume.fileSystemType())) continue;
        const QString root = volume.rootPath();
        // Home and "/" are already in the list and also turn up as mount points; the contains test
        // keeps them from being offered twice.
        if (IsExcludedFolder(root) || roots.contains(root)) continue;
        roots << root;
    }
    return roots;
}

QStringList NormalLocations(const QString& root) {
    const QStringList programFiles{QStringLiteral("Program Files"), QStringLiteral("kvr")};
    QStringList folders{withSlash(pathNoCase(root, programFiles))};
    const QString home = QDir::homePath();
    // Both sides are cleaned so that a root given with a trailing slash still counts as the home
    // folder.
    if (QDir::cleanPath(root) == QDir::cleanPath(home)) {
        const QString wine =
            withSlash(pathNoCase(home, {QStringLiteral(".wine"), QStringLiteral("drive_c"), QStringLiteral("Program Files"),
                                        QStringLiteral("kvr")}));
        if (!folders.contains(wine)) folders << wine;
    }
    return folders;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return {};
    const QString path = entryNoCase(folder, name);
    // A folder of that name does not count, and neither does the plain folder + name that
    // entryNoCase gives when nothing matched.
    return QFileInfo(path).isFile() ? path : QString();
}

bool HasFirstEditionDatabase(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (name.startsWith(QStringLiteral("KVR"), Qt::CaseInsensitive) &&
            name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString FindNormalLocation(const QString& root) {
    for (const QString& folder : NormalLocations(root))
        if (HasFirstEditionDatabase(folder)) return folder;
    return {};
}

bool IsExcludedFolder(const QString& folder) {
    const auto excluded = [](const QString& path) {
        for (const char* system : {"/proc", "/sys", "/dev"}) {
            const QString s = QString::fromLatin1(system);
            // The slash keeps whole names apart: "/proc/1" is excluded, "/process" is not.
            if (path == s || path.startsWith(s + QLatin1Char('/'))) return true;
        }
        return false;
    };
    const QString clean = QDir::cleanPath(folder);
    if (excluded(clean)) return true;
    // The second test catches a link that leads into a system folder. canonicalFilePath is empty
    // for a path that does not exist, and then the first test alone decides.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && excluded(canonical);
}

QString FindFileRecursive(const QString& start, const QString& fileName, const SearchControl& control,
                          QString* lastExamined) {
    if (start.isEmpty() || IsExcludedFolder(start)) {
        if (lastExamined) *lastExamined = withSlash(start);
        return {};
    }
    QString found;
    return searchFolder(start, fileName, control, &found, lastExamined) == Outcome::Found ? found : QString();
}

} // namespace kvr::converter
