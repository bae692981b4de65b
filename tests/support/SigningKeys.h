#pragma once

// Key pairs for signing update archives in tests: random ones, and their private key files in the
// form the maker's key tool (openssl) writes.
#include "core/backup/UpdateSignature.h"

#include <QByteArray>

#include <sodium.h>

namespace kvrtest {

// A new random key pair.
inline kvr::update::SigningKey newSigningKey() {
    kvr::update::SigningKey key;
    if (sodium_init() < 0) return key;
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                        reinterpret_cast<unsigned char*>(key.secretKey.data()));
    return key;
}

// The private key file of key: PKCS #8 in PEM, as "openssl genpkey -algorithm ed25519" writes it
// (libsodium's secret key begins with the 32-byte seed that the file holds).
inline QByteArray signingKeyFile(const kvr::update::SigningKey& key) {
    const QByteArray prefix = QByteArray::fromHex("302e020100300506032b657004220420");
    const QByteArray der = prefix + key.secretKey.left(crypto_sign_SEEDBYTES);
    return "-----BEGIN PRIVATE KEY-----\n" + der.toBase64() + "\n-----END PRIVATE KEY-----\n";
}

} // namespace kvrtest
