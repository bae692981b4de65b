#include "core/backup/UpdateSignature.h"

#include <QFile>

#include <dlfcn.h>
#include <sodium.h>

namespace kvr::update {

namespace {

// The maker's public key. Updates signed with any other key are refused (tools/make-update-key.sh
// makes a key pair and prints the value for here).
constexpr char kMakerPublicKey[] = "1fd6ff75b1227b83ddee54d9830f454d584613c33706f6ab1750c7e718a4d31d";

// An Ed25519 private key in PKCS #8 (DER) is this prefix and the 32-byte seed.
const QByteArray kPkcs8Prefix = QByteArray::fromHex("302e020100300506032b657004220420");
const QByteArray kPemBegin = "-----BEGIN PRIVATE KEY-----";
const QByteArray kPemEnd = "-----END PRIVATE KEY-----";
const QByteArray kSignatureTag = "ed25519 ";

// libsodium, opened when a signature is first made or checked rather than linked, so that the
// program's start neither loads nor relocates it.
struct Sodium {
    decltype(&::sodium_init) init = nullptr;
    decltype(&::crypto_sign_seed_keypair) seedKeypair = nullptr;
    decltype(&::crypto_sign_detached) sign = nullptr;
    decltype(&::crypto_sign_verify_detached) verify = nullptr;
    QString error; // why it could not be opened; empty when it is ready
};

// The library, opened and initialised on the first call and kept; its error says why it is not ready.
const Sodium& sodium() {
    static const Sodium* const loaded = [] {
        auto* s = new Sodium;
        void* handle = dlopen(KVR_SODIUM_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            s->init = reinterpret_cast<decltype(s->init)>(dlsym(handle, "sodium_init"));
            s->seedKeypair = reinterpret_cast<decltype(s->seedKeypair)>(dlsym(handle, "crypto_sign_seed_keypair"));
            s->sign = reinterpret_cast<decltype(s->sign)>(dlsym(handle, "crypto_sign_detached"));
            s->verify = reinterpret_cast<decltype(s->verify)>(dlsym(handle, "crypto_sign_verify_detached"));
        }
        const char* reason = handle ? nullptr : dlerror();
        if (!s->init || !s->seedKeypair || !s->sign || !s->verify || s->init() < 0)
            s->error = QStringLiteral("the signature library %1 could not be loaded%2")
                           .arg(QLatin1String(KVR_SODIUM_SONAME),
                                reason ? QStringLiteral(": ") + QString::fromLocal8Bit(reason) : QString());
        return s;
    }();
    return *loaded;
}

bool ready() { return sodium().error.isEmpty(); }

bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

} // namespace

QByteArray MakerPublicKey() { return QByteArray::fromHex(kMakerPublicKey); }

QString MakerKeyPath() { return qEnvironmentVariable(kMakerKeyVariable); }

bool ReadSigningKey(const QString& path, SigningKey& key, QString* why) {
    key = SigningKey();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(why, QStringLiteral("The maker's key file %1 cannot be read: %2.").arg(path, file.errorString()));
    const QByteArray text = file.read(4096);
    const qsizetype begin = text.indexOf(kPemBegin);
    const qsizetype end = text.indexOf(kPemEnd);
    const QByteArray der = begin >= 0 && end > begin
        ? QByteArray::fromBase64(text.mid(begin + kPemBegin.size(), end - begin - kPemBegin.size()).simplified().replace(' ', ""))
        : QByteArray();
    if (der.size() != kPkcs8Prefix.size() + crypto_sign_SEEDBYTES || !der.startsWith(kPkcs8Prefix))
        return fail(why, QStringLiteral("The maker's key file %1 holds no Ed25519 private key.").arg(path));
    if (!ready())
        return fail(why, QStringLiteral("The maker's key file %1 cannot be used: %2.").arg(path, sodium().error));
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    sodium().seedKeypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                             reinterpret_cast<unsigned char*>(key.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(der.constData() + kPkcs8Prefix.size()));
    return true;
}

QByteArray SignManifest(const QByteArray& manifest, const SigningKey& key) {
    if (!key.isValid() || !ready()) return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    sodium().sign(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(manifest.constData()), quint64(manifest.size()),
                         reinterpret_cast<const unsigned char*>(key.secretKey.constData()));
    return kSignatureTag + signature.toHex() + '\n';
}

bool VerifyManifestSignature(const QByteArray& manifest, const QByteArray& signature, const QByteArray& publicKey,
                             QString* why) {
    const QByteArray line = signature.trimmed();
    const QByteArray hex = line.mid(kSignatureTag.size());
    bool isHex = hex.size() == 2 * crypto_sign_BYTES;
    for (const char c : hex) isHex = isHex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!line.startsWith(kSignatureTag) || !isHex) return fail(why, QStringLiteral("its signature is malformed"));
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return fail(why, QStringLiteral("there is no maker's key to check its signature with"));
    if (!ready()) return fail(why, sodium().error);
    const QByteArray raw = QByteArray::fromHex(hex);
    if (sodium().verify(reinterpret_cast<const unsigned char*>(raw.constData()),
                                    reinterpret_cast<const unsigned char*>(manifest.constData()),
                                    quint64(manifest.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return fail(why, QStringLiteral("its signature is not the maker's: the archive was changed after it was "
                                        "signed, or someone else made it"));
    return true;
}

} // namespace kvr::update
