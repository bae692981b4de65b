/*
 * Holds a QLockFile for the life of a SingleInstance and turns a failed claim into one of two
 * messages. ClaimSingleInstance must call acquire before heldByOther, because only acquire sets
 * that flag.
 */
#include "core/session/SingleInstance.h"

#include "core/app/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>
#include <QLockFile>

namespace kvr {

SingleInstance::SingleInstance(const QString& lockFile)
    : m_lock(std::make_unique<QLockFile>(lockFile)), m_file(lockFile) {
    // A lock is stale only when its process has ended, however long the program has been running.
    m_lock->setStaleLockTime(0);
}

// Defined here, where QLockFile is a complete type, as unique_ptr needs to delete it; deleting it
// also releases a held lock.
SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (!m_held) {
        m_held = m_lock->tryLock(0);
        // LockFailedError means that another holder has the lock; a permission or other error
        // leaves the flag false.
        m_heldByOther = !m_held && m_lock->error() == QLockFile::LockFailedError;
    }
    return m_held;
}

QString SingleInstance::folder() const { return QFileInfo(m_file).absolutePath(); }

QString SingleInstance::defaultLockFile() {
    return AppPaths::programFolder() + QStringLiteral("/KVR-E.lock");
}

bool ClaimSingleInstance(SingleInstance& lock) {
    if (lock.acquire()) return true;
    if (lock.heldByOther())
        MsgBox(QStringLiteral("KVR-E is already running."), mb::OKOnly);
    else
        MsgBox(QStringLiteral("KVR-E cannot write in its program folder ") + lock.folder() +
                   QStringLiteral(". Make the folder writable for your account, or set KVR_E_HOME to a folder you "
                                  "can write in, and start KVR-E again."),
               mb::OKOnly + mb::Critical);
    return false;
}

} // namespace kvr
