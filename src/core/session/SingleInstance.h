#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace kvr {

// Keeps a second copy of the program from running: a lock file in the program folder, held while
// this object lives. A lock left behind by a copy that has ended is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile = defaultLockFile());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy holds the lock (now or already); false when another copy holds it or the
    // lock file cannot be written (folderProblem() then says so).
    bool acquire();

    // After a failed acquire: true when another copy holds the lock, false when the lock file's
    // folder could not be used at all.
    bool heldByOther() const { return m_heldByOther; }
    // The folder that holds the lock file.
    QString folder() const;

    // "KVR-E.lock" in the program folder.
    static QString defaultLockFile();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    bool m_heldByOther = false;
    QString m_file;
};

// Takes the program's single-instance lock; when another copy holds it, "KVR-E is already running."
// is shown and false returned: the program then ends at once. A program folder the lock cannot be
// written in is named as the problem instead.
bool ClaimSingleInstance(SingleInstance& lock);

} // namespace kvr
