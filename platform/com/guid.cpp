/*
 * Converts GUIDs between their struct form and the braced text, and makes random ones. Both
 * directions go through sixteen bytes in text order: ToBytes feeds StringFromGUID2, while Parse
 * and CoCreateGuid finish with FromBytes, so the host's byte order never shows in the text. Writer
 * and reader share the position tables, which must agree with kGuidStringLength.
 */
#include "platform/com/guid.h"

#include <cstring>
#include <random>

#include "platform/com/task_memory.h"

namespace {

// The text form is five groups of hex digits; these are the positions of the sixteen bytes
// in it, in the order Data1 (most significant first), Data2, Data3, Data4[0..7].
constexpr int kBytePositions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int kDashPositions[4] = {9, 14, 19, 24};
constexpr int kTextLength = kGuidStringLength - 1;

// The sixteen bytes in text order.
void ToBytes(REFGUID guid, BYTE (&bytes)[16]) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
  bytes[4] = HIBYTE(guid.Data2);
  bytes[5] = LOBYTE(guid.Data2);
  bytes[6] = HIBYTE(guid.Data3);
  bytes[7] = LOBYTE(guid.Data3);
  std::memcpy(bytes + 8, guid.Data4, 8);
}

// Inverse of ToBytes. MAKEWORD takes the low byte first, hence bytes[5] before bytes[4]: bytes 12
// 34 in text order give Data2 = 0x1234.
GUID FromBytes(const BYTE (&bytes)[16]) {
  GUID guid{};
  for (int i = 0; i < 4; ++i) guid.Data1 = (guid.Data1 << 8) | bytes[i];
  guid.Data2 = MAKEWORD(bytes[5], bytes[4]);
  guid.Data3 = MAKEWORD(bytes[7], bytes[6]);
  std::memcpy(guid.Data4, bytes + 8, 8);
  return guid;
}

int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool Parse(LPCOLESTR text, GUID& guid) {
  if (text == nullptr) return false;
  // Finds an early terminator before any fixed position is read, so a short string is never read
  // past its end.
  for (int i = 0; i < kTextLength; ++i) {
    if (text[i] == 0) return false;
  }
  if (text[0] != u'{' || text[kTextLength - 1] != u'}' || text[kTextLength] != 0) return false;
  for (int pos : kDashPositions) {
    if (text[pos] != u'-') return false;
  }
  BYTE bytes[16];
  for (int i = 0; i < 16; ++i) {
    const int high = HexValue(text[kBytePositions[i]]);
    const int low = HexValue(text[kBytePositions[i] + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<BYTE>(high * 16 + low);
  }
  guid = FromBytes(bytes);
  return true;
}

}  // namespace

bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferLength) {
  if (buffer == nullptr || bufferLength < kGuidStringLength) return 0;
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  BYTE bytes[16];
  ToBytes(guid, bytes);
  buffer[0] = u'{';
  for (int pos : kDashPositions) buffer[pos] = u'-';
  for (int i = 0; i < 16; ++i) {
    // Each byte fills two neighbouring cells, high digit first: 0x3F at i = 0 writes '3' to index
    // 1 and 'F' to index 2.
    buffer[kBytePositions[i]] = kDigits[bytes[i] >> 4];
    buffer[kBytePositions[i] + 1] = kDigits[bytes[i] & 0x0F];
  }
  buffer[kTextLength - 1] = u'}';
  buffer[kTextLength] = 0;
  return kGuidStringLength;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc(kGuidStringLength * sizeof(OLECHAR)));
  if (*text == nullptr) return E_OUTOFMEMORY;
  StringFromGUID2(clsid, *text, kGuidStringLength);
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  // Parse writes its result only on success, so a failed parse stores this zero GUID in *clsid.
  GUID parsed{};
  const bool ok = Parse(text, parsed);
  *clsid = parsed;
  return ok ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) { return CLSIDFromString(text, iid); }

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) return E_INVALIDARG;
  std::random_device source;
  BYTE bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const unsigned int word = source();
    std::memcpy(bytes + i, &word, 4);
  }
  // Byte 6 in text order is the high byte of Data3, so the third group starts with 4; byte 8 makes
  // the fourth start with 8, 9, A or B.
  bytes[6] = static_cast<BYTE>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  *guid = FromBytes(bytes);
  return S_OK;
}
