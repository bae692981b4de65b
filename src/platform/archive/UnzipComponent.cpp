/*
 * Carries out the unzip component's actions on the properties set beforehand and leaves the
 * outcome in ErrorCode. Counting, reading the comment and extracting each open a reader of their
 * own, so they do not disturb a member walk. The walk keeps its reader in m_walk from StartWalk
 * onwards, and NextMember depends on it.
 */
#include "platform/archive/UnzipComponent.h"

#include "platform/archive/ArchiveNames.h"

namespace kvr::archive {

UnzipComponent::UnzipComponent() { reset(); }

void UnzipComponent::reset() {
    resetStatus();
    ZIPFile.clear();
    fileSpec.clear();
    destination.clear();
    ErrorCode = 0;
    count = 0;
    comment.clear();
    memberPosition = 0;
    memberName.clear();
    memberSize = 0;
    m_walk.reset();
    m_result = ArchiveResult::success();
}

ArchiveResult UnzipComponent::nextMember() {
    if (!m_walk) return ArchiveResult::failure(code::BadArguments, QStringLiteral("The member walk was not started."));
    const QList<ArchiveEntry> entries = m_walk->entries();
    // At the end memberPosition stays where it is, so further steps give NoMatch again until a new
    // walk starts.
    if (memberPosition >= entries.size()) {
        memberName.clear();
        memberSize = 0;
        return ArchiveResult::failure(code::NoMatch, QStringLiteral("No further member."));
    }
    const ArchiveEntry& e = entries[memberPosition];
    // Positions count from 1 and list indexes from 0, so the current member's position is also the
    // index of the next one: after the first member it is 1, which picks the second.
    memberPosition = e.position;
    memberName = e.name;
    memberSize = e.size;
    return ArchiveResult::success();
}

int UnzipComponent::ActionDZ(int action) {
    switch (action) {
    case unzipAction::None:
        m_result = ArchiveResult::success();
        break;
    case unzipAction::StartWalk:
        m_walk = std::make_unique<ZipReader>(ZIPFile);
        memberPosition = 0;
        memberName.clear();
        memberSize = 0;
        m_result = m_walk->open();
        // A failed start leaves no walk, so a following NextMember reports BadArguments.
        if (!m_result.ok()) m_walk.reset();
        break;
    case unzipAction::NextMember:
        m_result = nextMember();
        break;
    case unzipAction::Count: {
        ZipReader reader(ZIPFile);
        m_result = reader.open();
        // A failed open sets 0, so the count of an earlier archive does not linger.
        count = m_result.ok() ? reader.count() : 0;
        break;
    }
    case unzipAction::ReadComment: {
        ZipReader reader(ZIPFile);
        m_result = reader.open();
        comment = m_result.ok() ? reader.comment() : QString();
        break;
    }
    case unzipAction::Extract: {
        ZipReader reader(ZIPFile);
        reader.setProgressHandler(progressRelay());
        m_result = reader.extract(destination, splitNameList(fileSpec));
        break;
    }
    default:
        m_result = ArchiveResult::failure(code::BadArguments, QStringLiteral("Unknown action %1.").arg(action));
    }
    ErrorCode = m_result.code;
    return ErrorCode;
}

} // namespace kvr::archive
