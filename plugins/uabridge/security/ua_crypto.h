// The cryptography of secure channels and sessions, over OpenSSL: random bytes from the
// system's source, SHA-1 and SHA-256, HMAC, the P_SHA256 key derivation, AES-CBC without
// padding, and RSA signatures and encryption with the keys of X.509 certificates.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace nx::ua::crypto {

using Bytes = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

// Bytes from the system's random source (getrandom); false when it fails. The second form
// throws std::bad_alloc then: nothing goes on with a nonce that is not random.
bool Random(std::span<std::uint8_t> out);
Bytes Random(std::size_t count);

Bytes Sha1(View data);
Bytes HmacSha256(View key, View data);
// The first `length` bytes of P_SHA256(secret, seed).
Bytes PSha256(View secret, View seed, std::size_t length);
// AES-CBC of whole 16-byte blocks, in place of `data`; false for a key of another size or
// data that is no whole number of blocks.
bool AesCbc(bool encrypt, View key, View iv, std::span<std::uint8_t> data);
// Compares in time independent of where the texts differ.
bool SameBytes(View a, View b);

enum class Signature { RsaPkcs15Sha256, RsaPssSha256 };
enum class Encryption { RsaOaepSha1, RsaOaepSha256 };

class Key {
 public:
  Key() = default;
  explicit Key(std::shared_ptr<EVP_PKEY> key) : m_key(std::move(key)) {}
  bool IsNull() const { return m_key == nullptr; }
  EVP_PKEY* Get() const { return m_key.get(); }
  // The modulus size in bytes (0 for a key that is not RSA).
  std::size_t Size() const;

  Bytes Sign(Signature algorithm, View data) const;
  bool Verify(Signature algorithm, View data, View signature) const;
  // Encrypts in blocks of PlainBlock bytes, each giving Size bytes; false on failure.
  bool Encrypt(Encryption algorithm, View plain, Bytes& out) const;
  // Decrypts blocks of Size bytes; false for a length that is no whole number of blocks or
  // any block that does not decrypt.
  bool Decrypt(Encryption algorithm, View cipher, Bytes& out) const;
  std::size_t PlainBlock(Encryption algorithm) const;

  // A private key in PEM; a null key when it does not parse.
  static Key FromPem(View pem);
  std::string ToPem() const;

 private:
  std::shared_ptr<EVP_PKEY> m_key;
};

class Certificate {
 public:
  // The first certificate of a DER encoded chain, with its public key; nothing when the
  // bytes do not begin with an X.509 certificate with an RSA key.
  static std::optional<Certificate> FromDer(View der);

  // The certificate's own encoding (without the rest of a chain).
  const Bytes& Der() const { return m_der; }
  const Key& PublicKey() const { return m_key; }
  const Bytes& Thumbprint() const { return m_thumbprint; }
  // Whether the current time lies within its validity.
  bool IsTimeValid() const;
  // The URI of its subject alternative name (empty when it has none).
  std::string ApplicationUri() const;

 private:
  Bytes m_der;
  std::shared_ptr<X509> m_x509;
  Key m_key;
  Bytes m_thumbprint;
};

// A self-signed application instance certificate with a new 2048-bit RSA key: the subject's
// common name, the application URI and the host name in its alternative names, valid from
// `notBeforeDays` (relative to now, negative for the past) for `validDays`.
bool MakeSelfSigned(const std::string& commonName, const std::string& applicationUri, const std::string& hostName,
                    long notBeforeDays, long validDays, Key& key, Bytes& der);

}  // namespace nx::ua::crypto
