#pragma once

#include "platform/archive/ArchiveResult.h"
#include "platform/archive/ComponentStatus.h"
#include "platform/archive/ZipReader.h"

#include <QString>
#include <memory>

namespace kvr::archive {

// The unzip component's actions.
namespace unzipAction {
constexpr int None = 0;
constexpr int StartWalk = 1;  // start the member walk before the first member
constexpr int NextMember = 2; // make the next member current: memberPosition, memberName, memberSize
constexpr int Count = 5;      // the number of members into count
constexpr int ReadComment = 6; // the archive comment into comment
constexpr int Extract = 8;    // the members fileSpec matches into destination
} // namespace unzipAction

// The unzip component the restore, update, import and converter windows drive: ZIPFile and the
// action's settings, then an action, then ErrorCode (0 on success). Extraction writes bare names
// into destination, replaces files of the same name, passes over names that match nothing
// (code::NoMatch, 11, when nothing at all matched) and refuses names that would leave the folder
// (code::EntriesRefused); see ZipReader.
class UnzipComponent : public ComponentStatus {
public:
    UnzipComponent();

    // Texts empty, numbers 0, flags off, walk ended.
    void reset();

    // Runs an action and returns ErrorCode. Stepping past the last member gives code::NoMatch.
    int ActionDZ(int action);

    QString ZIPFile;
    QString fileSpec;    // a name, names in double quotes separated by blanks, or patterns; empty: all
    QString destination;
    int ErrorCode = 0;

    int count = 0;
    QString comment;
    int memberPosition = 0; // counting from 1
    QString memberName;
    qint64 memberSize = 0;

private:
    ArchiveResult nextMember();

    std::unique_ptr<ZipReader> m_walk;
    ArchiveResult m_result;
};

} // namespace kvr::archive
