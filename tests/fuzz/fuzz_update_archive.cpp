// Update archives' own files: the manifest reader, the version record and the member-name check,
// on every input; a parsed manifest is written out and read back unchanged.
#include "core/backup/UpdatePackage.h"

#include <QByteArray>

using namespace kvr::update;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool checkFailed = false;
    ReadVersionRecord(bytes, &checkFailed);
    QString why;
    if (const auto manifest = ParseManifest(bytes, &why)) {
        for (const Manifest::File& f : manifest->files)
            if (!IsSafeMemberName(f.name) || f.sha256.size() != 64) __builtin_trap();
        const auto again = ParseManifest(WriteManifest(*manifest));
        if (!again || again->files.size() != manifest->files.size() || again->version != manifest->version) __builtin_trap();
    }
    const QString text = QString::fromLatin1(bytes.left(200));
    IsSafeMemberName(text);
    CompareVersions(text, kProgramVersion);
    MajorVersion(text);
    return 0;
}
