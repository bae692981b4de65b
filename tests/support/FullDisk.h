#pragma once

#include <QString>

namespace kvrtest {

// A disk that fills up, for the database files under one folder: while an object lives, every
// database connection opened goes through it, and once fill() is called a write that would make a
// file under the folder longer fails as on a full disk ("Not enough space on disk", 3026). Writes
// inside a file's present length still succeed, as they do on a real full disk.
class FullDisk {
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void fill();
    void makeRoom();
    bool full() const;
    int refusedWrites() const; // writes refused since the disk filled
};

} // namespace kvrtest
