#include "server/runtime/users/password.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/file.h"

namespace nx::users {
namespace {

// Costs a stored hash may name: up to 1 GiB of memory and 16 passes, one lane.
constexpr unsigned long long kMaxMemoryKiB = 1024ull * 1024;
constexpr unsigned long long kMaxPasses = 16;

// The cost of a new hash: libsodium's interactive level. Fuzz builds, which are never
// shipped, hash at the lowest cost so that a fuzz run spends its time on the file's parser
// and not on the key derivation; the hash is made and checked by the same calls.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr unsigned long long kHashPasses = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::size_t kHashMemoryBytes = crypto_pwhash_MEMLIMIT_MIN;
#else
constexpr unsigned long long kHashPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kHashMemoryBytes = crypto_pwhash_MEMLIMIT_INTERACTIVE;
#endif

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The text's UTF-16 units as little-endian bytes: the whole password goes into the hash.
std::vector<unsigned char> PasswordBytes(const CString& text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(text.GetLength()) * 2);
  for (int at = 0; at < text.GetLength(); ++at) {
    bytes.push_back(static_cast<unsigned char>(text[at] & 0xFF));
    bytes.push_back(static_cast<unsigned char>(text[at] >> 8));
  }
  return bytes;
}

// libsodium takes no null pointer, even for an empty text.
const char* Data(const std::vector<unsigned char>& bytes) {
  static const char kEmpty = 0;
  return bytes.empty() ? &kEmpty : reinterpret_cast<const char*>(bytes.data());
}

bool Hash(const CString& text, std::string& hash) {
  if (!SodiumReady()) return false;
  const auto bytes = PasswordBytes(text);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, Data(bytes), bytes.size(), kHashPasses, kHashMemoryBytes) != 0) {
    return false;
  }
  hash = out;
  return true;
}

// The number after `key` in the hash text, or nothing.
bool CostOf(std::string_view hash, std::string_view key, unsigned long long& value) {
  const auto at = hash.find(key);
  if (at == std::string_view::npos) return false;
  const char* first = hash.data() + at + key.size();
  return std::from_chars(first, hash.data() + hash.size(), value).ec == std::errc{};
}

// An Argon2id hash whose costs stay within what a login may spend.
bool IsAcceptableHash(const std::string& hash) {
  if (hash.rfind("$argon2id$v=19$", 0) != 0) return false;
  unsigned long long memory = 0;
  unsigned long long passes = 0;
  unsigned long long lanes = 0;
  return CostOf(hash, "$m=", memory) && CostOf(hash, ",t=", passes) && CostOf(hash, ",p=", lanes) &&
         memory <= kMaxMemoryKiB && passes >= 1 && passes <= kMaxPasses && lanes == 1 && SodiumReady() &&
         crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

BYTE LegacyKey(UINT index) { return static_cast<BYTE>(CPassword::kLegacyKeyBase + index); }

}  // namespace

bool CPassword::Set(const CString& text) {
  if (text.IsEmpty()) {
    m_hash.clear();
    return true;
  }
  std::string hash;
  if (!Hash(text, hash)) return false;
  m_hash = std::move(hash);
  return true;
}

bool CPassword::IsEqual(const CString& text) const {
  if (m_hash.empty()) return text.IsEmpty();
  if (!SodiumReady()) return false;
  const auto bytes = PasswordBytes(text);
  return crypto_pwhash_str_verify(m_hash.c_str(), Data(bytes), bytes.size()) == 0;
}

void CPassword::Load(CFile* file) {
  using nx::tables::records::Read;
  const auto length = Read<std::uint32_t>(file);
  if (length > kMaxStoredBytes) throw -1;
  std::string hash(length, '\0');
  if (length > 0 && file->Read(hash.data(), length) != length) throw -1;
  if (length > 0 && !IsAcceptableHash(hash)) throw -1;
  m_hash = std::move(hash);
}

void CPassword::Save(CFile* file) const {
  nx::tables::records::Write<std::uint32_t>(file, static_cast<std::uint32_t>(m_hash.size()));
  if (!m_hash.empty()) file->Write(m_hash.data(), static_cast<UINT>(m_hash.size()));
}

void CPassword::LoadLegacy(CFile* file) {
  using nx::tables::records::Read;
  const auto length = Read<std::uint32_t>(file);
  if (length > kLegacyMaxChars) throw -1;
  CString text;
  for (UINT index = 0; index < length; ++index) {
    text += static_cast<WCHAR>(Read<std::uint8_t>(file) ^ LegacyKey(index));
  }
  if (!Set(text)) throw -1;
}

void CPassword::SaveLegacy(CFile* file, const CString& text) {
  using nx::tables::records::Write;
  const UINT length = std::min<UINT>(static_cast<UINT>(text.GetLength()), kLegacyMaxChars);
  Write<std::uint32_t>(file, length);
  for (UINT index = 0; index < length; ++index) {
    Write<std::uint8_t>(file, static_cast<std::uint8_t>((text[static_cast<int>(index)] & 0xFF) ^ LegacyKey(index)));
  }
}

}  // namespace nx::users
