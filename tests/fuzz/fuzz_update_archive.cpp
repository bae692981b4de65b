// Update archives' own files: the manifest reader, the version record, the member-name check and
// the signature check, on every input; a parsed manifest is written out and read back unchanged,
// and no input passes as signed by a key whose secret the input cannot know.
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"
#include "support/SigningKeys.h"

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
    // The input as a signature member and the manifest it claims to sign: never the maker's.
    static const SigningKey key = kvrtest::newSigningKey();
    const qsizetype split = bytes.indexOf('\n') + 1;
    if (VerifyManifestSignature(bytes.mid(split), bytes.left(split), key.publicKey, &why)) __builtin_trap();
    // A signature made here checks out, and fails for the manifest with one byte more.
    const QByteArray signature = SignManifest(bytes, key);
    if (!VerifyManifestSignature(bytes, signature, key.publicKey, nullptr) ||
        VerifyManifestSignature(bytes + 'x', signature, key.publicKey, nullptr))
        __builtin_trap();
    const QString text = QString::fromLatin1(bytes.left(200));
    IsSafeMemberName(text);
    CompareVersions(text, kProgramVersion);
    MajorVersion(text);
    return 0;
}
