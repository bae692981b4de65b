// Palm record databases from outside: the file reader and the table decoder on every input; a file
// that reads is written out and read back unchanged.
#include "platform/pdb/PdbFile.h"
#include "platform/pdb/PdbTable.h"

#include <QByteArray>

using namespace kvr::pdb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = Read(bytes);
    if (!file) return 0;
    if (const auto table = DecodeTable(*file)) {
        File again = *file;
        if (!EncodeTable(*table, again)) __builtin_trap();
        const auto back = DecodeTable(again);
        if (!back || back->rows != table->rows || back->columns.size() != table->columns.size()) __builtin_trap();
    }
    const QByteArray written = Write(*file);
    if (written.isEmpty()) return 0; // a name of 32 bytes or a short type cannot be written back
    const auto reread = Read(written);
    if (!reread || reread->records.size() != file->records.size() || reread->appInfo != file->appInfo ||
        reread->name != file->name)
        __builtin_trap();
    for (qsizetype i = 0; i < file->records.size(); ++i)
        if (reread->records[i].data != file->records[i].data) __builtin_trap();
    return 0;
}
