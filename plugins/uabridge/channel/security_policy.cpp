/*
 * Protects and opens the chunks of a secure channel, with RSA keys in the asymmetric functions and
 * with keys from DeriveKeys in the symmetric ones. Sealing pads, writes the final chunk size,
 * signs and then encrypts; opening decrypts, checks the signature and only then strips the
 * padding. That order is fixed, because the signature covers the size field and the padding. The
 * bytes ahead of the secured part are signed but stay readable.
 */
#include "plugins/uabridge/channel/security_policy.h"

#include <array>

#include "plugins/uabridge/transport/ua_tcp.h"

namespace nx::ua {
namespace {

using crypto::Bytes;
using crypto::View;

constexpr std::string_view kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr std::string_view kRsaPssSha256 = "http://opcfoundation.org/UA/security/rsa-pss-sha2-256";
constexpr std::string_view kRsaOaep = "http://www.w3.org/2001/04/xmlenc#rsa-oaep";
constexpr std::string_view kRsaOaepSha256 = "http://opcfoundation.org/UA/security/rsa-oaep-sha2-256";

// The lookups below return pointers into this table, which stay valid for the life of the program.
// The number in each row is the AES key length in bytes.
constexpr std::array<SecurityPolicyInfo, 3> kPolicies{{
    {"http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256", "Basic256Sha256", crypto::Signature::RsaPkcs15Sha256,
     crypto::Encryption::RsaOaepSha1, 32, kRsaSha256, kRsaOaep},
    {"http://opcfoundation.org/UA/SecurityPolicy#Aes128_Sha256_RsaOaep", "Aes128_Sha256_RsaOaep",
     crypto::Signature::RsaPkcs15Sha256, crypto::Encryption::RsaOaepSha1, 16, kRsaSha256, kRsaOaep},
    {"http://opcfoundation.org/UA/SecurityPolicy#Aes256_Sha256_RsaPss", "Aes256_Sha256_RsaPss",
     crypto::Signature::RsaPssSha256, crypto::Encryption::RsaOaepSha256, 32, kRsaPssSha256, kRsaOaepSha256},
}};

// With a 2048-bit key, whose blocks are 256 bytes, this allows 4096 encrypted bytes.
constexpr std::size_t kMaxAsymmetricBlocks = 16;

// Writes the size into bytes 4 to 7 of the chunk, lowest byte first: 300 becomes 2C 01 00 00.
void SetChunkSize(std::vector<std::uint8_t>& out, std::size_t chunkStart, std::size_t size) {
  for (std::size_t i = 0; i < 4; ++i) out[chunkStart + 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

// Strips the padding that ends `plain` (before `signatureSize` bytes of signature): each
// padding byte and the size byte hold the padding's size; a key longer than 2048 bits adds
// a byte with the size's high byte. False when the padding is not such.
bool StripPadding(Bytes& plain, std::size_t signatureSize, bool extraByte) {
  const std::size_t sizeBytes = extraByte ? 2 : 1;
  // Keeps the subtractions below from wrapping around, and leaves room for the sequence header.
  if (plain.size() < signatureSize + sizeBytes + tcp::kSequenceHeaderSize) return false;
  std::size_t end = plain.size() - signatureSize;
  const std::uint8_t low = plain[end - sizeBytes];
  // With the extra byte, 2C followed by 01 means 300 padding bytes.
  const std::size_t count = low | (extraByte ? static_cast<std::size_t>(plain[end - 1]) << 8 : 0);
  end -= sizeBytes;
  // The padding may not reach back into the sequence header.
  if (count > end - tcp::kSequenceHeaderSize) return false;
  // Differences are gathered over the whole padding, so the loop runs equally long wherever a
  // wrong byte stands.
  std::uint8_t wrong = 0;
  for (std::size_t i = end - count; i < end; ++i) wrong |= static_cast<std::uint8_t>(plain[i] ^ low);
  if (wrong != 0) return false;
  // Cuts off the padding, its size bytes and the signature in one step.
  plain.resize(end - count);
  return true;
}

void AppendPadding(std::vector<std::uint8_t>& out, std::size_t count, bool extraByte) {
  // One more than `count`, as the size byte has the same value as the padding: a count of 5
  // appends six bytes of 5, and a count of 0 a single zero.
  out.insert(out.end(), count + 1, static_cast<std::uint8_t>(count));
  if (extraByte) out.push_back(static_cast<std::uint8_t>(count >> 8));
}

}  // namespace

const SecurityPolicyInfo* FindPolicy(std::string_view uri) {
  for (const SecurityPolicyInfo& policy : kPolicies)
    if (policy.uri == uri) return &policy;
  return nullptr;
}

const SecurityPolicyInfo* PolicyNamed(std::string_view name) {
  for (const SecurityPolicyInfo& policy : kPolicies)
    if (policy.name == name) return &policy;
  return nullptr;
}

SymmetricKeys DeriveKeys(const SecurityPolicyInfo& policy, View secret, View seed) {
  // One run of bytes is cut into signing key, encryption key and initialization vector, in that
  // order. Both sides must cut it alike, or neither can read the other's chunks.
  const Bytes bytes = crypto::PSha256(secret, seed, kSigningKeyLength + policy.encryptionKeyLength + kCipherBlockSize);
  SymmetricKeys keys;
  // On failure all three parts are left empty.
  if (bytes.empty()) return keys;
  const auto at = [&bytes](std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
  };
  keys.signing = at(0, kSigningKeyLength);
  keys.encrypting = at(kSigningKeyLength, policy.encryptionKeyLength);
  keys.iv = at(kSigningKeyLength + policy.encryptionKeyLength, kCipherBlockSize);
  return keys;
}

UaStatus OpenSymmetric(MessageSecurityMode mode, const SymmetricKeys& keys, View chunk, std::size_t securedAt,
                       Bytes& plain) {
  if (securedAt > chunk.size()) return status::kBadDecodingError;
  if (mode != MessageSecurityMode::Sign && mode != MessageSecurityMode::SignAndEncrypt) {
    plain.assign(chunk.begin() + static_cast<std::ptrdiff_t>(securedAt), chunk.end());
    return status::kGood;
  }
  // Without this check, taking the signature off the end could step back past the start of
  // `plain`.
  if (chunk.size() < securedAt + tcp::kSequenceHeaderSize + kSymmetricSignatureSize)
    return status::kBadSecurityChecksFailed;
  plain.assign(chunk.begin() + static_cast<std::ptrdiff_t>(securedAt), chunk.end());
  // Each chunk starts its chain from the same `keys.iv`, so it can be decrypted without the one
  // before.
  if (mode == MessageSecurityMode::SignAndEncrypt && !crypto::AesCbc(false, keys.encrypting, keys.iv, plain))
    return status::kBadSecurityChecksFailed;
  // The signature covers the headers as they came and the plain text.
  Bytes signedBytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(securedAt));
  signedBytes.insert(signedBytes.end(), plain.begin(), plain.end() - kSymmetricSignatureSize);
  const Bytes expected = crypto::HmacSha256(keys.signing, signedBytes);
  // Compared before the padding is looked at; a bad signature and bad padding return the same
  // status.
  if (!crypto::SameBytes(expected, View(plain).last(kSymmetricSignatureSize))) return status::kBadSecurityChecksFailed;
  if (mode == MessageSecurityMode::Sign) {
    plain.resize(plain.size() - kSymmetricSignatureSize);
    return status::kGood;
  }
  return StripPadding(plain, kSymmetricSignatureSize, false) ? status::kGood : status::kBadSecurityChecksFailed;
}

std::size_t SymmetricOverhead(MessageSecurityMode mode) {
  if (mode == MessageSecurityMode::Sign) return kSymmetricSignatureSize;
  // The most a chunk can grow: the size byte and up to one byte less than a block of padding make
  // one whole block.
  if (mode == MessageSecurityMode::SignAndEncrypt) return kSymmetricSignatureSize + kCipherBlockSize;
  return 0;
}

void SealSymmetric(MessageSecurityMode mode, const SymmetricKeys& keys, std::vector<std::uint8_t>& out,
                   std::size_t chunkStart, std::size_t plainStart) {
  if (mode != MessageSecurityMode::Sign && mode != MessageSecurityMode::SignAndEncrypt) return;
  const bool encrypt = mode == MessageSecurityMode::SignAndEncrypt;
  if (encrypt) {
    // The size byte and the coming signature are encrypted too, so they count here. With 40 bytes
    // of text, 40 + 1 + 32 is 73, and 7 bytes of padding bring it to 80, five AES blocks. The
    // outer remainder turns a full block of padding into none.
    const std::size_t plain = out.size() - plainStart + 1 + kSymmetricSignatureSize;
    AppendPadding(out, (kCipherBlockSize - plain % kCipherBlockSize) % kCipherBlockSize, false);
  }
  // Counts the signature before it is appended, because the size field is itself signed.
  SetChunkSize(out, chunkStart, out.size() - chunkStart + kSymmetricSignatureSize);
  const Bytes signature = crypto::HmacSha256(keys.signing, View(out).subspan(chunkStart, out.size() - chunkStart));
  out.insert(out.end(), signature.begin(), signature.end());
  if (encrypt) crypto::AesCbc(true, keys.encrypting, keys.iv, std::span(out).subspan(plainStart));
}

UaStatus OpenAsymmetric(const SecurityPolicyInfo& policy, const crypto::Key& own, const crypto::Key& peer, View chunk,
                        std::size_t securedAt, Bytes& plain) {
  // An OpenSecureChannel request is a few blocks: more is no request, and costly to decrypt.
  if (securedAt > chunk.size() || chunk.size() - securedAt > kMaxAsymmetricBlocks * own.Size() ||
      !own.Decrypt(policy.encryption, chunk.subspan(securedAt), plain))
    return status::kBadSecurityChecksFailed;
  // An RSA signature is as long as the signer's key, here the peer's, while decryption used our
  // own.
  const std::size_t signatureSize = peer.Size();
  if (plain.size() < signatureSize + tcp::kSequenceHeaderSize) return status::kBadSecurityChecksFailed;
  Bytes signedBytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(securedAt));
  signedBytes.insert(signedBytes.end(), plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(signatureSize));
  if (!peer.Verify(policy.signature, signedBytes, View(plain).last(signatureSize)))
    return status::kBadSecurityChecksFailed;
  // The extra byte depends on the key that encrypted, which is ours here and the peer's in
  // SealAsymmetric.
  return StripPadding(plain, signatureSize, own.Size() > 256) ? status::kGood : status::kBadSecurityChecksFailed;
}

bool SealAsymmetric(const SecurityPolicyInfo& policy, const crypto::Key& own, const crypto::Key& peer,
                    std::vector<std::uint8_t>& out, std::size_t chunkStart, std::size_t plainStart) {
  // The plain bytes that fit in one RSA block, fewer than the key's size because OAEP takes its
  // share.
  const std::size_t block = peer.PlainBlock(policy.encryption);
  const std::size_t signatureSize = own.Size();
  if (block == 0 || signatureSize == 0) return false;
  const bool extraByte = peer.Size() > 256;
  const std::size_t sizeBytes = extraByte ? 2 : 1;
  // With 2048-bit keys and OAEP on SHA-1 a block holds 214 bytes: 132 bytes of text + 1 + 256 is
  // 389, so 39 bytes of padding make 428, two blocks.
  const std::size_t plain = out.size() - plainStart + sizeBytes + signatureSize;
  AppendPadding(out, (block - plain % block) % block, extraByte);
  const std::size_t blocks = (out.size() - plainStart + signatureSize) / block;
  // The size is that of the encrypted chunk, since each block grows to the peer's key size: the
  // two blocks above become 512 bytes after the headers.
  SetChunkSize(out, chunkStart, plainStart - chunkStart + blocks * peer.Size());
  const Bytes signature = own.Sign(policy.signature, View(out).subspan(chunkStart, out.size() - chunkStart));
  // Another length would contradict the size already written and signed.
  if (signature.size() != signatureSize) return false;
  out.insert(out.end(), signature.begin(), signature.end());
  Bytes cipher;
  // On failure `out` already holds the padding and the signature, so the caller cannot send it or
  // seal it again.
  if (!peer.Encrypt(policy.encryption, View(out).subspan(plainStart), cipher)) return false;
  out.resize(plainStart);
  out.insert(out.end(), cipher.begin(), cipher.end());
  return true;
}

}  // namespace nx::ua
