#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kvr::pdb {

// One record of a Palm record database: attribute byte, 24-bit unique id and its bytes.
struct Record {
    quint8 attributes = 0;
    quint32 uniqueId = 0; // low 24 bits are stored
    QByteArray data;
};

// A Palm OS record database (.PDB): big-endian header, record list and records, as the public
// Palm file format lays them out. Resource databases (.PRC) are not handled.
struct File {
    QByteArray name;            // at most 31 bytes, no NUL
    quint16 attributes = 0;     // 0x0001 (resource database) is refused by the writer and reader
    quint16 version = 0;
    quint32 creationDate = 0;   // seconds since 1904-01-01 00:00 (Palm epoch)
    quint32 modificationDate = 0;
    quint32 backupDate = 0;
    quint32 modificationNumber = 0;
    QByteArray type;            // exactly 4 bytes
    QByteArray creator;         // exactly 4 bytes
    quint32 uniqueIdSeed = 0;
    QByteArray appInfo;         // empty: none
    QList<Record> records;
};

constexpr int kHeaderSize = 78;      // header and record-list header
constexpr int kRecordEntrySize = 8;  // offset, attributes, unique id
constexpr int kMaxRecords = 65535;
constexpr int kMaxNameLength = 31;

// Seconds since the Palm epoch for a date and time (UTC); 0 for an invalid one.
quint32 ToPalmTime(const QDateTime& when);

// The file's bytes; an empty array and a reason when the File cannot be written as it stands.
QByteArray Write(const File& file, QString* why = nullptr);

// Reads a file's bytes, trusting none of them: every length and offset is checked against the
// data before it is used. std::nullopt and a reason when the bytes are not a sound record database.
std::optional<File> Read(const QByteArray& bytes, QString* why = nullptr);

} // namespace kvr::pdb
