/*
 * Puts an SQLite VFS in front of the default one, so that connections opened without naming a VFS
 * pass through it. The VFS is a copy of the real one with its own xOpen, which wraps each file in
 * a WatchedFile whose methods forward to the real file. Only xWrite decides anything: while s_full
 * is set, it refuses to lengthen a file whose name begins with s_folder.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace kvrtest {

namespace {

// One disk at a time: the file methods below reach it through these.
sqlite3_vfs* s_real = nullptr;
sqlite3_vfs s_vfs;
std::string s_folder;
bool s_full = false;
int s_refused = 0;

// SQLite passes the address of base to each method and realOf() casts it back, so base must stay
// the first member.
struct WatchedFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool watched;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }

int xClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    return realOf(f)->pMethods->xRead(realOf(f), buf, amt, off);
}
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    sqlite3_file* r = realOf(f);
    if (s_full && reinterpret_cast<WatchedFile*>(f)->watched) {
        sqlite3_int64 size = 0;
        // With a file of 8192 bytes, 4096 bytes written at 4096 end at 8192 and pass; written at
        // 8192 they would end at 12288 and are refused. A size that cannot be read counts as a
        // refusal too.
        if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || off + amt > size) {
            ++s_refused;
            return SQLITE_FULL;
        }
    }
    return r->pMethods->xWrite(r, buf, amt, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int xSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), off, amt, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), off, p); }

const sqlite3_io_methods s_methods = {
    3,         xClose,      xRead,      xWrite,     xTruncate,   xSync,   xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,     xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap,   xShmLock,    xShmBarrier, xShmUnmap, xFetch,      xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WatchedFile*>(f);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    // SQLite passes a null name for a temporary file, which stays unwatched. Journals beside a
    // database share its folder prefix and are watched with it.
    w->watched = name && std::strncmp(name, s_folder.c_str(), s_folder.size()) == 0;
    const int rc = s_real->xOpen(s_real, name, w->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so this mirrors what
    // the real open left.
    w->base.pMethods = w->real->pMethods ? &s_methods : nullptr;
    return rc;
}

} // namespace

FullDisk::FullDisk(const QString& folder) {
    s_real = sqlite3_vfs_find(nullptr);
    s_vfs = *s_real;
    s_vfs.zName = "kvrtest-full-disk";
    // SQLite allocates this many bytes per file: the wrapper, then the real file that xOpen places
    // at w + 1.
    s_vfs.szOsFile = int(sizeof(WatchedFile)) + s_real->szOsFile;
    s_vfs.xOpen = xOpen;
    // The engine names files by their full paths, links resolved.
    const QString canonical = QDir(folder).canonicalPath();
    // The closing slash keeps a sibling out: "/tmp/a/" does not match "/tmp/ab/x.db".
    // canonicalPath() is empty for a folder that does not exist, hence the absolute path.
    s_folder = QFile::encodeName((canonical.isEmpty() ? QDir(folder).absolutePath() : canonical) + QLatin1Char('/'))
                   .toStdString();
    s_full = false;
    s_refused = 0;
    sqlite3_vfs_register(&s_vfs, 1);
}

FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&s_vfs);
    // Registering the real VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(s_real, 1);
    s_full = false;
}

// The refusal count carries on over repeated fills; only a new FullDisk resets it.
void FullDisk::fill() { s_full = true; }
void FullDisk::makeRoom() { s_full = false; }
bool FullDisk::full() const { return s_full; }
int FullDisk::refusedWrites() const { return s_refused; }

} // namespace kvrtest
