#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Where the converter looks for the first edition and where it works.
//
// A "drive" here is a folder root: the home folder, the file system root or a mounted volume.
// The first edition's normal location on a root is "<root>/Program Files/kvr/"; on the home
// folder also the Wine layout "<home>/.wine/drive_c/Program Files/kvr/". Names are matched
// without regard to letter case (KVR.EXE = kvr.exe).
namespace kvr::converter {

// The title of the converter's own message boxes.
inline const QString kConverterTitle = QStringLiteral("KVR-ECONVERT");

// The converter's work folder ("KVR-ETemp" in the program folder), created when missing. It
// receives the restored backup, the work copies and the new database. Empty when it cannot be made.
QString ConverterWorkFolder();

// The main program's data folder, created when missing: the finished database goes there.
QString ConverterDataFolder();

// The roots the user can search: the home folder first, then "/" and the mounted volumes that
// hold ordinary files (no /proc, /sys, /dev or other system mounts), each once.
QStringList SearchRoots();

// The root the converter starts on: the home folder, which holds the data folder.
QString DefaultSearchRoot();

// The normal first-edition folders on root, in the order they are tried, each ending in "/".
QStringList NormalLocations(const QString& root);

// The file of folder named name in any letter case; empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

// True when folder holds a file matching "KVR*.mdb" (any letter case).
bool HasFirstEditionDatabase(const QString& folder);

// The first normal location on root that holds a first-edition database, ending in "/"; empty
// when none does.
QString FindNormalLocation(const QString& root);

// True for the folders a search never enters: /proc, /sys, /dev and everything under them.
bool IsExcludedFolder(const QString& folder);

// How a search reports and is stopped.
struct SearchControl {
    // Called after each folder entry; false stops the search (it then finds nothing).
    std::function<bool()> keepGoing;
    // Called with each folder as it is examined.
    std::function<void(const QString& folder)> folderShown;
};

// Searches the folder tree under start for fileName (any letter case): the folder itself first,
// then its subfolders in name order, depth first. Symbolic links are never followed, excluded
// folders never entered, and folders that cannot be read are passed over. Returns the folder that
// holds the file, ending in "/", or an empty text when it is not there or the search was stopped;
// *lastExamined gets the last folder looked at.
QString FindFileRecursive(const QString& start, const QString& fileName, const SearchControl& control,
                          QString* lastExamined = nullptr);

} // namespace kvr::converter
