#pragma once

#include "platform/archive/ArchiveResult.h"
#include "platform/archive/ComponentStatus.h"

#include <QString>

namespace kvr::archive {

// The zip component's actions.
namespace zipAction {
constexpr int None = 0;
constexpr int Add = 4; // build the archive ZIPFile from ItemList
} // namespace zipAction

// The zip component the result and entry exports pack their files with: settings, then an action,
// then ErrorCode (0 on success). Built on ZipWriter: the archive is written anew in a temporary file
// and renamed into place, so a failed add leaves an existing archive as it was.
// MultiVolumeControl is kept but every archive is one file: there is no diskette spanning.
class ZipComponent : public ComponentStatus {
public:
    ZipComponent();

    // The base settings: CompressionFactor 5, AddCommentFlag on with an empty Comment, bare file
    // names without folder entries, MultiVolumeControl 0, other flags off, texts empty.
    void reset();

    // Runs an action and returns ErrorCode. Add: the files ItemList names (paths or patterns in
    // double quotes separated by blanks; missing ones passed over) go into a new archive ZIPFile,
    // under bare names unless NoDirectoryNamesFlag is off, with Comment when AddCommentFlag is on.
    int ActionDZ(int action);

    int CompressionFactor = 5;
    bool AddCommentFlag = true;
    QString Comment;
    bool NoDirectoryNamesFlag = true;
    bool NoDirectoryEntriesFlag = true;
    int MultiVolumeControl = 0;
    QString ZIPFile;
    QString ItemList;
    int ErrorCode = 0;

private:
    ArchiveResult m_result;
};

} // namespace kvr::archive
