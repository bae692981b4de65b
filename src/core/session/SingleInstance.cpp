#include "core/session/SingleInstance.h"

#include "core/app/AppPaths.h"

#include <QFileInfo>
#include <QLockFile>

namespace kvr {

SingleInstance::SingleInstance(const QString& lockFile)
    : m_lock(std::make_unique<QLockFile>(lockFile)), m_file(lockFile) {
    // A lock is stale only when its process has ended, however long the program has been running.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (!m_held) {
        m_held = m_lock->tryLock(0);
        m_heldByOther = !m_held && m_lock->error() == QLockFile::LockFailedError;
    }
    return m_held;
}

QString SingleInstance::folder() const { return QFileInfo(m_file).absolutePath(); }

QString SingleInstance::defaultLockFile() {
    return AppPaths::programFolder() + QStringLiteral("/KVR-E.lock");
}

} // namespace kvr
