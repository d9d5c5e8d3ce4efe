/*
 * Allocates, measures and frees length-prefixed strings. AllocateBytes makes the block for each
 * new string and BlockOf finds its start again from the text pointer, so these two must agree on
 * the prefix size. Callers hold only the pointer to the text, while the length is read back from
 * the prefix.
 */
#include "platform/com/bstr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/text/utf.h"

namespace {

constexpr std::size_t kPrefixBytes = sizeof(DWORD);
// Room after the text: a zero character, plus one byte so that an odd byte length still
// ends in a whole zero character.
constexpr std::size_t kTerminatorBytes = sizeof(OLECHAR) + 1;
// Keeps prefix + text + terminator within 32 bits: 0xFFFFFFFF - 4 - 3 = 0xFFFFFFF8 bytes, or
// 0x7FFFFFFC characters.
constexpr UINT kLargestByteLength = 0xFFFF'FFFFu - kPrefixBytes - kTerminatorBytes;

// A block for `byteLength` bytes of text, all zero, with its length recorded.
BSTR AllocateBytes(UINT byteLength) {
  if (byteLength > kLargestByteLength) return nullptr;
  // Three bytes of text take 4 + 3 + 3 = 10 bytes, and calloc's zeros serve as terminator and as
  // filler for callers that copy nothing.
  auto* block = static_cast<BYTE*>(std::calloc(kPrefixBytes + byteLength + kTerminatorBytes, 1));
  if (block == nullptr) return nullptr;
  const DWORD recorded = byteLength;
  std::memcpy(block, &recorded, kPrefixBytes);
  return reinterpret_cast<BSTR>(block + kPrefixBytes);
}

BYTE* BlockOf(BSTR string) { return reinterpret_cast<BYTE*>(string) - kPrefixBytes; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = nx::text::Length(text);
  if (length > kLargestByteLength / sizeof(OLECHAR)) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Must precede the multiplication below: 0x80000000 characters would wrap to 0 bytes.
  if (length > kLargestByteLength / sizeof(OLECHAR)) return nullptr;
  const BSTR string = AllocateBytes(length * static_cast<UINT>(sizeof(OLECHAR)));
  if (string != nullptr && text != nullptr) std::memcpy(string, text, length * sizeof(OLECHAR));
  return string;
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) {
  const BSTR string = AllocateBytes(length);
  if (string != nullptr && bytes != nullptr) std::memcpy(string, bytes, length);
  return string;
}

INT SysReAllocString(BSTR* string, const OLECHAR* text) {
  if (string == nullptr) return FALSE;
  const BSTR copy = SysAllocString(text);
  // A null copy is a failure only for a non-null text; a null text frees the old string and stores
  // null.
  if (copy == nullptr && text != nullptr) return FALSE;
  SysFreeString(*string);
  *string = copy;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* string, const OLECHAR* text, UINT length) {
  if (string == nullptr) return FALSE;
  const OLECHAR* source = text;
  UINT copied = length;
  if (source == nullptr) {
    source = *string;
    // Growing "abcd" to 6 with a null text copies min(6, 4) = 4 characters and leaves two zeros.
    copied = std::min(length, SysStringLen(*string));
  }
  const BSTR replacement = SysAllocStringLen(nullptr, length);
  if (replacement == nullptr) return FALSE;
  if (source != nullptr) std::memcpy(replacement, source, copied * sizeof(OLECHAR));
  SysFreeString(*string);
  *string = replacement;
  return TRUE;
}

void SysFreeString(BSTR string) {
  if (string != nullptr) std::free(BlockOf(string));
}

UINT SysStringByteLen(BSTR string) {
  if (string == nullptr) return 0;
  DWORD recorded = 0;
  std::memcpy(&recorded, BlockOf(string), kPrefixBytes);
  return recorded;
}

// An odd byte length rounds down: 5 bytes count as 2 characters.
UINT SysStringLen(BSTR string) { return SysStringByteLen(string) / static_cast<UINT>(sizeof(OLECHAR)); }
