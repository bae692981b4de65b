#!/bin/sh
# Makes the maker's key pair for signing update archives: a private key file (keep it safe, never in
# the repository) and the public key that the program checks every update against.
# Usage: tools/make-update-key.sh <private key file>
set -eu
if [ $# -ne 1 ]; then
    echo "Usage: $0 <private key file>" >&2
    exit 2
fi
key=$1
if [ -e "$key" ]; then
    echo "$key exists already; it is not overwritten." >&2
    exit 1
fi
command -v openssl >/dev/null 2>&1 || { echo "openssl is needed: apt-get install openssl" >&2; exit 1; }
(umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
public=$(openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n')
echo "Private key file: $key"
echo "  Create Update signs with it when KVR_E_UPDATE_KEY names it: export KVR_E_UPDATE_KEY=$key"
echo "Public key: $public"
echo "  The program accepts only updates signed with the private key of kMakerPublicKey in"
echo "  src/core/backup/UpdateSignature.cpp: put this value there for the program you ship."
