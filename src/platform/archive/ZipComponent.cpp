/*
 * Turns the zip component's properties into one ZipWriter run. The writer gets its comment,
 * compression, folder and progress settings first, then the items, and write() produces the result
 * behind ErrorCode.
 */
#include "platform/archive/ZipComponent.h"

#include "platform/archive/ArchiveNames.h"
#include "platform/archive/ZipWriter.h"

namespace kvr::archive {

ZipComponent::ZipComponent() { reset(); }

void ZipComponent::reset() {
    resetStatus();
    CompressionFactor = 5;
    AddCommentFlag = true;
    Comment.clear();
    NoDirectoryNamesFlag = true;
    NoDirectoryEntriesFlag = true;
    MultiVolumeControl = 0;
    ZIPFile.clear();
    ItemList.clear();
    ErrorCode = 0;
    m_result = ArchiveResult::success();
}

int ZipComponent::ActionDZ(int action) {
    if (action == zipAction::None) {
        m_result = ArchiveResult::success();
    } else if (action != zipAction::Add) {
        m_result = ArchiveResult::failure(code::BadArguments, QStringLiteral("Unknown action %1.").arg(action));
    } else if (ZIPFile.isEmpty()) {
        // The path is checked before a writer exists, so an empty one ends here with BadArguments.
        m_result = ArchiveResult::failure(code::BadArguments, QStringLiteral("No archive path."));
    } else {
        ZipWriter writer(ZIPFile);
        if (AddCommentFlag) writer.setComment(Comment);
        writer.setCompressionFactor(CompressionFactor);
        // Folder entries need both flags off; after reset() both are on, so items go in without
        // folder names and without folder entries.
        writer.setDirectoryEntries(!NoDirectoryNamesFlag && !NoDirectoryEntriesFlag);
        writer.setProgressHandler(progressRelay());
        for (const QString& item : splitNameList(ItemList)) writer.addItem(item, !NoDirectoryNamesFlag);
        m_result = writer.write();
    }
    ErrorCode = m_result.code;
    return ErrorCode;
}

} // namespace kvr::archive
