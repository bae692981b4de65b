#pragma once

#include <QByteArray>
#include <QString>

// The maker's signature of update archives: an Ed25519 signature of the archive's manifest (which
// holds the version and every member's SHA-256 sum), carried as the member KVR-EUP.sig and checked
// against the maker's public key built into the program before anything is extracted.
namespace kvr::update {

// The signature member of an update archive.
inline const QString kSignatureFile = QStringLiteral("KVR-EUP.sig");
// The environment variable that names the maker's private key file for Create Update.
inline constexpr char kMakerKeyVariable[] = "KVR_E_UPDATE_KEY";
// The largest signature member that is read.
constexpr qint64 kMaxSignatureBytes = 1024;

// The maker's public key built into the program (32 bytes).
QByteArray MakerPublicKey();

// The private key file named by KVR_E_UPDATE_KEY; empty when it is not set.
QString MakerKeyPath();

// A key pair: the 32-byte public key and the 64-byte secret key.
struct SigningKey {
    QByteArray publicKey;
    QByteArray secretKey;
    bool isValid() const { return publicKey.size() == 32 && secretKey.size() == 64; }
};

// Reads a private key file as "openssl genpkey -algorithm ed25519" writes it (tools/make-update-key.sh);
// false with why (a sentence) when the file cannot be read or holds no Ed25519 private key.
bool ReadSigningKey(const QString& path, SigningKey& key, QString* why);

// The signature member of a manifest: "ed25519 ", the signature in 128 hex digits, a line end.
QByteArray SignManifest(const QByteArray& manifest, const SigningKey& key);

// True when signature (a signature member) is the signature of manifest by publicKey; false with
// why (words, no full stop) when it is malformed or does not match.
bool VerifyManifestSignature(const QByteArray& manifest, const QByteArray& signature, const QByteArray& publicKey,
                             QString* why);

} // namespace kvr::update
