/*
 * Wraps the OpenSSL calls that the secure channel and the certificate store need: random bytes,
 * digests, key derivation, AES, RSA and X.509. Owning pointers release each OpenSSL object on
 * every return path. Failure is reported by false, an empty result or a null key, not by OpenSSL's
 * error codes; only the random function that returns bytes throws. A Key counts as usable when it
 * is RSA, which Size answers with a number other than 0, and the loading functions and the block
 * arithmetic rely on that.
 */
#include "plugins/uabridge/security/ua_crypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

namespace nx::ua::crypto {
namespace {

// The free function is a template argument and not a stored pointer, so each kind of handle gets
// its own stateless deleter.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Takes over the caller's reference, so the raw pointer must not be freed afterwards.
std::shared_ptr<EVP_PKEY> Share(EVP_PKEY* key) { return {key, EVP_PKEY_free}; }

Bytes Digest(const EVP_MD* md, View data) {
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) return {};
  out.resize(length);
  return out;
}

// Sets the same hash for the label and for the mask generation. Both sides must agree on both, or
// decryption fails.
bool SetOaep(EVP_PKEY_CTX* ctx, Encryption algorithm) {
  const EVP_MD* md = algorithm == Encryption::RsaOaepSha1 ? EVP_sha1() : EVP_sha256();
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 && EVP_PKEY_CTX_set_rsa_oaep_md(ctx, md) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, md) == 1;
}

// PSS uses a salt as long as the digest, 32 bytes for SHA-256. The context must already be
// initialised for signing or verifying when this is called.
bool SetSignaturePadding(EVP_PKEY_CTX* ctx, Signature algorithm) {
  if (algorithm == Signature::RsaPkcs15Sha256) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PSS_PADDING) == 1 &&
         EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx, RSA_PSS_SALTLEN_DIGEST) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) == 1;
}

}  // namespace

bool Random(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    // A signal can interrupt the call before any byte is delivered; that is no failure. A short
    // count is dealt with by the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

Bytes Random(std::size_t count) {
  Bytes out(count);
  if (!Random(out)) throw std::bad_alloc();  // no random source: nothing may go on unsecured
  return out;
}

Bytes Sha1(View data) { return Digest(EVP_sha1(), data); }

Bytes HmacSha256(View key, View data) {
  Bytes out(32);
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length) ==
      nullptr)
    return {};
  out.resize(length);
  return out;
}

// Stretches a secret and a seed to any length in blocks of 32 bytes: for 80 bytes it runs three
// rounds, making 96, and cuts the last 16 off. The result is deterministic, so both ends of a
// channel derive the same keys from the same nonces.
Bytes PSha256(View secret, View seed, std::size_t length) {
  // A(0) = seed, A(i) = HMAC(secret, A(i-1)); the output is HMAC(secret, A(i) + seed), ...
  Bytes out;
  Bytes a(seed.begin(), seed.end());
  while (out.size() < length) {
    a = HmacSha256(secret, a);
    // A copy, because a must go into the next round without the seed appended.
    Bytes input = a;
    input.insert(input.end(), seed.begin(), seed.end());
    const Bytes block = HmacSha256(secret, input);
    if (block.empty()) return {};
    out.insert(out.end(), block.begin(), block.end());
  }
  out.resize(length);
  return out;
}

// Works in place, so output and input have the same length and the caller adds or strips padding.
// The key length picks the cipher, 16 or 32 bytes; other lengths, an IV that is not 16 bytes or
// data that is not whole blocks are refused before anything is changed.
bool AesCbc(bool encrypt, View key, View iv, std::span<std::uint8_t> data) {
  const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : key.size() == 32 ? EVP_aes_256_cbc() : nullptr;
  if (cipher == nullptr || iv.size() != 16 || data.size() % 16 != 0 || data.size() > static_cast<std::size_t>(INT_MAX))
    return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) return false;
  // With OpenSSL's own padding on, encryption would add a further block of up to 16 bytes and
  // write past the end of data.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), data.data(), &written, data.data(), static_cast<int>(data.size())) != 1) return false;
  int last = 0;
  return EVP_CipherFinal_ex(ctx.get(), data.data() + written, &last) == 1 &&
         static_cast<std::size_t>(written + last) == data.size();
}

// CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does not tell
// how much of a signature was right. The lengths come first because it reads the same count from
// both.
bool SameBytes(View a, View b) { return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

// The modulus length in bytes, which is also the length of a signature and of a cipher block. 0
// stands for no key or one that is not RSA.
std::size_t Key::Size() const {
  if (!m_key || EVP_PKEY_get_base_id(m_key.get()) != EVP_PKEY_RSA) return 0;
  return static_cast<std::size_t>(EVP_PKEY_get_size(m_key.get()));
}

Bytes Key::Sign(Signature algorithm, View data) const {
  MdCtx ctx(EVP_MD_CTX_new());
  // Points into ctx, which owns it, so it is not freed here.
  EVP_PKEY_CTX* pctx = nullptr;
  if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, m_key.get()) != 1 ||
      !SetSignaturePadding(pctx, algorithm))
    return {};
  std::size_t length = 0;
  // Without a buffer the call only reports the largest length; the second call signs and sets the
  // true one.
  if (EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1) return {};
  Bytes out(length);
  if (EVP_DigestSign(ctx.get(), out.data(), &length, data.data(), data.size()) != 1) return {};
  out.resize(length);
  return out;
}

bool Key::Verify(Signature algorithm, View data, View signature) const {
  if (!m_key) return false;
  MdCtx ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha256(), nullptr, m_key.get()) != 1 ||
      !SetSignaturePadding(pctx, algorithm))
    return false;
  // A wrong signature gives 0 and an error may give a negative number, so only 1 counts as
  // verified.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

std::size_t Key::PlainBlock(Encryption algorithm) const {
  // OAEP takes two digests and two bytes of each block.
  const std::size_t overhead = algorithm == Encryption::RsaOaepSha1 ? 42 : 66;
  // For a 2048-bit key, 256 - 42 = 214 bytes with SHA-1 and 256 - 66 = 190 with SHA-256. A null or
  // too small key gives 0, which Encrypt takes as a refusal.
  return Size() > overhead ? Size() - overhead : 0;
}

// RSA takes only one block at a time, so longer input is cut up: 300 bytes under a 2048-bit key
// with SHA-1 go as 214 and 86, giving 2 * 256 = 512 bytes. Empty input gives empty output and
// true. After false, out may hold the blocks done so far.
bool Key::Encrypt(Encryption algorithm, View plain, Bytes& out) const {
  const std::size_t block = PlainBlock(algorithm);
  if (block == 0) return false;
  PkeyCtx ctx(EVP_PKEY_CTX_new(m_key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || !SetOaep(ctx.get(), algorithm)) return false;
  out.clear();
  out.reserve((plain.size() + block - 1) / block * Size());
  for (std::size_t at = 0; at < plain.size(); at += block) {
    const std::size_t count = std::min(block, plain.size() - at);
    std::size_t length = Size();
    const std::size_t end = out.size();
    out.resize(end + length);
    if (EVP_PKEY_encrypt(ctx.get(), out.data() + end, &length, plain.data() + at, count) != 1) return false;
    out.resize(end + length);
  }
  return true;
}

bool Key::Decrypt(Encryption algorithm, View cipher, Bytes& out) const {
  const std::size_t size = Size();
  if (size == 0 || cipher.empty() || cipher.size() % size != 0) return false;
  PkeyCtx ctx(EVP_PKEY_CTX_new(m_key.get(), nullptr));
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || !SetOaep(ctx.get(), algorithm)) return false;
  out.clear();
  out.reserve(cipher.size());
  for (std::size_t at = 0; at < cipher.size(); at += size) {
    std::size_t length = size;
    const std::size_t end = out.size();
    // OpenSSL wants room for a whole block although the plain text is shorter; the second resize
    // cuts off what was not used. After false, out must not be used.
    out.resize(end + length);
    if (EVP_PKEY_decrypt(ctx.get(), out.data() + end, &length, cipher.data() + at, size) != 1) return false;
    out.resize(end + length);
  }
  return true;
}

Key Key::FromPem(View pem) {
  if (pem.size() > static_cast<std::size_t>(INT_MAX)) return {};
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return {};
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
  if (key == nullptr) return {};
  Key result(Share(key));
  // PEM can carry other kinds of key; one that is not RSA is turned into a null Key.
  if (result.Size() == 0) return {};
  return result;
}

// The text is not encrypted, so whoever stores it must keep it private; LoadOrMakeIdentity gives
// it an owner-only file.
std::string Key::ToPem() const {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  // Copied, since data points into the BIO, which is freed on return.
  return std::string(data, static_cast<std::size_t>(length));
}

std::optional<Certificate> Certificate::FromDer(View der) {
  if (der.empty() || der.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const unsigned char* p = der.data();
  // Parses the first certificate and moves p just past it, which is how the length of that
  // certificate is found below.
  X509* x509 = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (x509 == nullptr) return std::nullopt;
  Certificate certificate;
  // Owned from here on, so the early returns that follow free it. The key fetched next is a
  // reference of its own and needs its own release.
  certificate.m_x509 = std::shared_ptr<X509>(x509, X509_free);
  EVP_PKEY* key = X509_get_pubkey(x509);
  if (key == nullptr) return std::nullopt;
  certificate.m_key = Key(Share(key));
  if (certificate.m_key.Size() == 0) return std::nullopt;
  // A chain sends the application's own certificate first: the rest are its issuers.
  const View own = der.first(static_cast<std::size_t>(p - der.data()));
  certificate.m_der.assign(own.begin(), own.end());
  // Taken over the first certificate alone: if 1000 of 2500 bytes are the client's own, the
  // thumbprint is the same as when it is sent without its issuers. TrustList compares and names
  // files by this value.
  certificate.m_thumbprint = Sha1(own);
  return certificate;
}

// Each comparison gives 0 when the time cannot be read, which fails both tests, so an unreadable
// date counts as not valid.
bool Certificate::IsTimeValid() const {
  return X509_cmp_current_time(X509_get0_notBefore(m_x509.get())) < 0 &&
         X509_cmp_current_time(X509_get0_notAfter(m_x509.get())) > 0;
}

// Gives the first URI that is not empty in the subject alternative name, and an empty string when
// there is none.
std::string Certificate::ApplicationUri() const {
  std::string uri;
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(m_x509.get(), NID_subject_alt_name, nullptr, nullptr));
  if (names == nullptr) return uri;
  for (int index = 0; index < sk_GENERAL_NAME_num(names) && uri.empty(); ++index) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, index);
    if (name->type != GEN_URI) continue;
    const ASN1_IA5STRING* text = name->d.uniformResourceIdentifier;
    uri.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)),
               static_cast<std::size_t>(ASN1_STRING_length(text)));
  }
  GENERAL_NAMES_free(names);
  return uri;
}

// Each step runs only while ok still holds. The key and the DER are handed out at the end, so a
// failed step before that leaves the caller's objects as they were.
bool MakeSelfSigned(const std::string& commonName, const std::string& applicationUri, const std::string& hostName,
                    long notBeforeDays, long validDays, Key& key, Bytes& der) {
  EVP_PKEY* raw = EVP_RSA_gen(2048);
  if (raw == nullptr) return false;
  Key made(Share(raw));
  std::unique_ptr<X509, Deleter<X509, X509_free>> x509(X509_new());
  if (!x509) return false;
  Bytes serial = Random(16);
  // Clears the top bit so that the 16 bytes also read as a positive number in DER, where that bit
  // is the sign.
  serial[0] &= 0x7F;
  std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> number(BN_bin2bn(serial.data(), 16, nullptr));
  constexpr long kDay = 24 * 60 * 60;
  // Version 2 means X.509 v3, which extensions require. The end is counted from now and not from
  // the start: with -1 and 7300 days it lies 7299 days ahead.
  bool ok = number && X509_set_version(x509.get(), 2) == 1 &&
            BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(x509.get())) != nullptr &&
            X509_gmtime_adj(X509_getm_notBefore(x509.get()), notBeforeDays * kDay) != nullptr &&
            X509_gmtime_adj(X509_getm_notAfter(x509.get()), (notBeforeDays + validDays) * kDay) != nullptr &&
            X509_set_pubkey(x509.get(), made.Get()) == 1;
  X509_NAME* name = X509_get_subject_name(x509.get());
  ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1;
  // Issuer and subject are the same name, as a self-signed certificate needs.
  ok = ok && X509_set_issuer_name(x509.get(), name) == 1;
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The key identifier below is a hash of the subject's public key, so the context must point at
  // this certificate, and its key must be set before.
  X509V3_set_ctx(&context, x509.get(), x509.get(), nullptr, nullptr, 0);
  const std::string alternative = "URI:" + applicationUri + ",DNS:" + hostName;
  const std::pair<int, std::string> extensions[] = {
      {NID_subject_alt_name, alternative},
      {NID_basic_constraints, "critical,CA:FALSE"},
      {NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment"},
      {NID_ext_key_usage, "serverAuth,clientAuth"},
      {NID_subject_key_identifier, "hash"},
  };
  for (const auto& [nid, value] : extensions) {
    if (!ok) break;
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    ok = extension != nullptr && X509_add_ext(x509.get(), extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here in every case; a null one does no
    // harm.
    X509_EXTENSION_free(extension);
  }
  // Signed last, since the signature covers all the fields set above.
  ok = ok && X509_sign(x509.get(), made.Get(), EVP_sha256()) > 0;
  if (!ok) return false;
  const int length = i2d_X509(x509.get(), nullptr);
  if (length <= 0) return false;
  der.resize(static_cast<std::size_t>(length));
  // i2d_X509 moves the pointer it is given past the bytes written, hence a separate variable.
  unsigned char* out = der.data();
  i2d_X509(x509.get(), &out);
  key = std::move(made);
  return true;
}

}  // namespace nx::ua::crypto
