/*
 * Turns passwords into marked text sealed with AES-256-GCM and back again, using a 32-byte key
 * kept in a file. Protect loads the key, creating the file when needed, and writes the marker
 * followed by the Base64 form of nonce, ciphertext and tag. Unprotect reverses this and returns
 * its input unchanged when it cannot open it. LoadKey keeps the key in m_key after the first
 * success, so later calls do not read the file again.
 */
#include "common/odbc/password_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/text/utf.h"

namespace nx::odbc {
namespace {

constexpr const WCHAR* kMarker = u"nxpw1:";
// Must equal the length of kMarker, since Unprotect both compares and skips this many characters.
constexpr int kMarkerLength = 6;
constexpr size_t kKeyBytes = 32;
// 12 bytes is GCM's default nonce length, so neither direction has to set it.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string ReadKeyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::string key(kKeyBytes, '\0');
  const ssize_t got = ::read(fd, key.data(), key.size());
  ::close(fd);
  // A file shorter than 32 bytes counts as no key.
  return got == static_cast<ssize_t>(kKeyBytes) ? key : std::string{};
}

std::string CreateKeyFile(const std::string& path) {
  std::string key(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1) return {};
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) return ReadKeyFile(path);  // another writer made it first
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  // A partly written file has to go: it would read as no key, and O_EXCL would keep a later call
  // from creating a new one.
  if (!written) {
    ::unlink(path.c_str());
    return {};
  }
  return key;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  // The extra byte takes the NUL that EVP_EncodeBlock appends: 33 bytes need 45, and the resize
  // leaves 44 characters.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::optional<std::vector<unsigned char>> FromBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  size_t padding = 0;
  // EVP_DecodeBlock counts padding as zero bytes. 34 bytes encode to 48 characters ending in "==",
  // which decode to 36, and taking off 2 restores 34.
  for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) ++padding;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

}  // namespace

bool PasswordProtection::LoadKey(bool create) {
  if (!m_key.empty()) return true;
  if (m_keyPath.empty()) return false;
  const std::string path = paths::ToOs(m_keyPath);
  m_key = ReadKeyFile(path);
  // An existing file is never overwritten, because CreateKeyFile opens with O_EXCL and falls back
  // to reading.
  if (m_key.empty() && create) m_key = CreateKeyFile(path);
  return !m_key.empty();
}

std::optional<CString> PasswordProtection::Protect(const CString& password) {
  if (password.IsEmpty()) return CString();
  if (!LoadKey(true)) return std::nullopt;
  const std::string plain = text::Utf16ToUtf8(std::u16string_view(password, static_cast<size_t>(password.GetLength())));
  // Layout: 12 bytes of nonce, the ciphertext, as long as the UTF-8 text, and 16 bytes of tag. A
  // password of 5 bytes gives 33 bytes, 44 Base64 characters and 50 with the marker.
  std::vector<unsigned char> sealed(kNonceBytes + plain.size() + kTagBytes);
  // A fresh nonce for each call, as GCM must not use one twice under the same key; equal passwords
  // thus give different texts.
  if (RAND_bytes(sealed.data(), kNonceBytes) != 1) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  int finalLength = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
  if (context == nullptr || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, sealed.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), sealed.data() + kNonceBytes, &length,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), sealed.data() + kNonceBytes + length, &finalLength) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, sealed.data() + kNonceBytes + plain.size()) !=
          1)
    return std::nullopt;
  return CString(kMarker) + CString(Base64(sealed).c_str());
}

CString PasswordProtection::Unprotect(const CString& stored) {
  // Text without the marker is returned before the key is touched. No key is created here, since a
  // new one could not open text sealed earlier.
  if (stored.Left(kMarkerLength) != CString(kMarker) || !LoadKey(false)) return stored;
  std::string encoded;
  for (int i = kMarkerLength; i < stored.GetLength(); ++i) {
    // A wider character would be cut by the cast below and could pass for a Base64 one.
    if (stored[i] > 0x7F) return stored;
    encoded += static_cast<char>(stored[i]);
  }
  const auto sealed = FromBase64(encoded);
  // Below 28 bytes the unsigned subtraction that follows would wrap round.
  if (!sealed || sealed->size() < kNonceBytes + kTagBytes) return stored;
  const size_t cipherLength = sealed->size() - kNonceBytes - kTagBytes;
  std::vector<unsigned char> tag(sealed->end() - kTagBytes, sealed->end());
  std::string plain(cipherLength, '\0');
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  int finalLength = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
  // The tag is checked in EVP_DecryptFinal_ex, so `plain` must not be used until that call has
  // succeeded. A wrong key or altered text fails there.
  if (context == nullptr || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, sealed->data()) != 1 ||
      EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                        sealed->data() + kNonceBytes, static_cast<int>(cipherLength)) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) != 1)
    return stored;
  const std::u16string wide = text::Utf8ToUtf16(plain);
  return CString(wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace nx::odbc
