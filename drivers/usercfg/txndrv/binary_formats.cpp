/*
 * Converts between a double and the bytes of a field, for the format codes of fixed length and the
 * multi-bit field, code 32. DecodeBinary and EncodeBinary first ask FieldSize, which gives 0 for
 * what they must refuse, and then enter one of two large switches that rely on the field being
 * long enough. Byte order lives in the Layout constants, and the switch cases decide what the
 * assembled bits mean. The two switches mirror each other, so a code added or changed in one needs
 * its counterpart in the other and, if it has a byte order, in LayoutOf. No state is shared
 * between calls.
 */
#include "drivers/usercfg/txndrv/binary_formats.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "drivers/vallib_3/services.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

// Where each byte of a field goes in the value: its left shift.
struct Layout {
  // shifts[i] belongs to byte i of the field; entries from `size` on are not used.
  std::array<unsigned char, 4> shifts{};
  unsigned size = 0;
};

// The value 0x12345678 lies in a field as 78 56 34 12 under kIntel32, 34 12 78 56 under
// kIntelWordSwap32, 12 34 56 78 under kMotorola32 and 56 78 12 34 under kMotorolaWordSwap32.
constexpr Layout kByte{{0}, 1};
constexpr Layout kIntel16{{0, 8}, 2};
constexpr Layout kMotorola16{{8, 0}, 2};
constexpr Layout kMotorola24{{16, 8, 0}, 3};
constexpr Layout kIntel32{{0, 8, 16, 24}, 4};
constexpr Layout kIntelWordSwap32{{16, 24, 0, 8}, 4};
constexpr Layout kMotorola32{{24, 16, 8, 0}, 4};
constexpr Layout kMotorolaWordSwap32{{8, 0, 24, 16}, 4};

// The layout of the integer, float and BCD codes; none (size 0) for the others.
Layout LayoutOf(DWORD code) {
  switch (code) {
    case 0:
    case 64:
      return kByte;
    case 1:
    case 42:
      return kIntel16;
    case 2:
    case 7:
      return kMotorola16;
    case 52:
      return kMotorola24;
    case 3:
    case 38:
    case 45:
      return kIntel32;
    case 4:
    case 40:
    case 43:
      return kIntelWordSwap32;
    case 5:
    case 6:
    case 8:
      return kMotorola32;
    case 39:
    case 41:
    case 44:
      return kMotorolaWordSwap32;
    default:
      return {};
  }
}

DWORD Read(const Layout& layout, std::span<const BYTE> field) {
  DWORD value = 0;
  // The cast comes before the shift because a BYTE is promoted to a signed int, which a byte of
  // 0x80 or more shifted by 24 would overflow.
  for (unsigned i = 0; i < layout.size; ++i) value |= static_cast<DWORD>(field[i]) << layout.shifts[i];
  return value;
}

void Write(const Layout& layout, DWORD value, std::span<BYTE> out) {
  for (unsigned i = 0; i < layout.size; ++i) out[i] = static_cast<BYTE>(value >> layout.shifts[i]);
}

// Single precision of a field: infinities, NaNs, zero and denormals read as 0.0.
double FloatOfBits(DWORD bits) {
  const DWORD exponent = bits >> 23 & 0xFF;
  if (exponent == 0 || exponent == 0xFF) return 0.0;
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

DWORD BitsOfFloat(double value) {
  constexpr double kLargest = 3.4028234663852886e38;
  // Written as a negation so that a NaN, which fails each comparison, also ends here and becomes
  // the lowest finite float. Values out of range are held at the largest finite floats, so no
  // infinity is written.
  if (!(value >= -kLargest)) return 0xFF7FFFFF;
  if (value > kLargest) return 0x7F7FFFFF;
  const auto single = static_cast<float>(value);
  DWORD bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  return bits;
}

// Values within rounding distance of zero count as false, and so does a NaN. The lower bound
// itself is false and the upper one true.
bool IsTrue(double value) {
  constexpr double kEpsilon = 1.1920928955078125e-7;
  return value < -kEpsilon || value >= kEpsilon;
}

DWORD UpperHexValue(std::span<const BYTE> text) {
  return FwHexTextToInt(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()));
}

// Expects lower-case letters: "1f" gives 1 * 16 + 15 = 31. An 'A' takes the c - 48 branch and
// counts as 1. The mask keeps each character to one digit.
DWORD LowerHexValue(std::span<const BYTE> text) {
  DWORD value = 0;
  for (const BYTE c : text) value = value << 4 | ((c > 0x60 ? c - 87u : c - 48u) & 0xF);
  return value;
}

// `digits` has to be even, since each step writes two, highest byte first: 0x1A2B in 4 digits is
// shifted by 8 for "1A", then by 0 for "2B". Code 37 with its single digit is therefore written
// without this function.
void WriteHex(DWORD value, unsigned digits, bool lowerCase, std::span<BYTE> out) {
  for (unsigned i = 0; i < digits; i += 2) {
    WCHAR high = 0, low = 0;
    txn::ByteToHexChars(static_cast<BYTE>(value >> (4 * (digits - i - 2))), high, low, lowerCase);
    out[i] = static_cast<BYTE>(high);
    out[i + 1] = static_cast<BYTE>(low);
  }
}

// A float's bits as 8 hex characters, most significant byte first or last.
DWORD FloatBitsOfHex(std::span<const BYTE> text, bool lowerCase, bool leastFirst) {
  // 12.5 has the bits 0x41480000, which stand as "41480000", or as "00004841" with the least
  // significant byte first.
  DWORD bits = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const auto pair = text.subspan(2 * k, 2);
    const DWORD byte = lowerCase ? LowerHexValue(pair) : UpperHexValue(pair);
    bits |= (byte & 0xFF) << (leastFirst ? 8 * k : 24 - 8 * k);
  }
  return bits;
}

void WriteFloatBitsAsHex(DWORD bits, bool lowerCase, bool leastFirst, std::span<BYTE> out) {
  for (unsigned k = 0; k < 4; ++k)
    WriteHex(bits >> (leastFirst ? 8 * k : 24 - 8 * k) & 0xFF, 2, lowerCase, out.subspan(2 * k));
}

// A byte as two offset-nibble characters: '0' + low nibble, '@' + high nibble.
void WriteOffsetNibbles(BYTE byte, std::span<BYTE> out) {
  // 0x5A becomes ':' (0x30 + 0xA) and 'E' (0x40 + 5). OffsetNibbles keeps the low four bits of
  // each character, so both bases drop out again on reading.
  out[0] = static_cast<BYTE>('0' + (byte & 0xF));
  out[1] = static_cast<BYTE>(0x40 + (byte >> 4));
}

BYTE OffsetNibbles(std::span<const BYTE> text) { return static_cast<BYTE>((text[0] & 0xF) | (text[1] & 0xF) << 4); }

// The multi-bit field: a start bit and a count within a raw integer of layout 0 to 5 or 39.
struct BitField {
  Layout raw;
  int start = 0;
  DWORD mask = 0;
};

bool BitFieldOf(const txn::CTxnDataFormat& format, BitField& field) {
  const LONG raw = format.GetOption(2);
  const LONG start = format.GetOption(0);
  const LONG bits = format.GetOption(1);
  if (!(raw >= 0 && raw <= 5) && raw != 39) return false;
  if (start < 0 || start > 31) return false;
  field.raw = LayoutOf(static_cast<DWORD>(raw));
  field.start = start;
  // The ends are handled apart because shifting a 32-bit value by 32 or by a negative count is
  // undefined. A count of 8 gives the mask 0xFF.
  field.mask = bits >= 32 ? 0xFFFFFFFFu : bits <= 0 ? 0u : (1u << bits) - 1;
  return true;
}

// The field's bytes: the fixed length of the code, the raw format's for the multi-bit field.
unsigned FieldSize(const txn::CTxnDataFormat& format) {
  // For code 32 the size depends on the options, and options that BitFieldOf rejects give 0. The
  // public functions refuse a size of 0, which is why the switches can call BitFieldOf again
  // without testing its result.
  if (format.GetFormat() != 32) return txn::CTxnDataFormat::FixedLength(format.GetFormat());
  BitField field;
  return BitFieldOf(format, field) ? field.raw.size : 0;
}

bool DecodeInFullField(const txn::CTxnDataFormat& format, bool isSigned, std::span<const BYTE> f, double& value) {
  const DWORD code = format.GetFormat();
  const Layout layout = LayoutOf(code);
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 39:
      // These integers come out unsigned whatever `isSigned` says: the bytes FF FF give 65535.
      value = Read(layout, f);
      return true;
    case 52: {
      const DWORD raw = Read(layout, f);
      // Two's complement in 24 bits: 0xFFFFFE keeps 0x7FFFFE, or 8388606, and less 8388608 that is
      // -2.
      value = isSigned && raw > 0x7FFFFF ? static_cast<double>(static_cast<LONG>(raw & 0x7FFFFF) - 0x800000) : raw;
      return true;
    }
    case 6:
    case 38:
    case 40:
    case 41:
      value = FloatOfBits(Read(layout, f));
      return true;
    case 35:
      // Copied in the machine's own byte order; infinities and NaNs pass through here, unlike
      // those of the single-precision codes.
      std::memcpy(&value, f.data(), sizeof value);
      return true;
    case 7:
    case 42:
      value = FwBcdToWord(static_cast<WORD>(Read(layout, f)));
      return true;
    case 8:
    case 43:
    case 44:
    case 45:
      value = FwBcdToDword(Read(layout, f));
      return true;
    case 64:
      value = FwBcdToByte(f[0]);
      return true;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      // Code 9 is bit 0 and code 16 is bit 7, so a byte of 0x20 reads as 1.0 under code 14 only.
      value = (f[0] >> (code - 9) & 1) != 0 ? 1.0 : 0.0;
      return true;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
      value = (UpperHexValue(f.first(2)) >> (code - 24) & 1) != 0 ? 1.0 : 0.0;
      return true;
    case 23: {
      DWORD bits = 0;
      // The first character is the highest bit, and anything but '0' counts as one: "00000101"
      // gives 5.
      for (unsigned i = 0; i < 8; ++i) bits = bits << 1 | (f[i] != '0' ? 1u : 0u);
      value = bits;
      return true;
    }
    case 32: {
      BitField field;
      BitFieldOf(format, field);
      // The shift binds tighter than the mask: with start 4 and 8 bits, a raw 0x1C0 becomes 0x1C,
      // or 28.
      value = Read(field.raw, f) >> field.start & field.mask;
      return true;
    }
    case 17:
    case 18:
    case 37:
      value = UpperHexValue(f.first(FieldSize(format)));
      return true;
    case 19:
      value = static_cast<double>(UpperHexValue(f.first(4)) << 16 | UpperHexValue(f.subspan(4, 4)));
      return true;
    case 48:
      value = LowerHexValue(f.first(2));
      return true;
    case 49:
      // The low byte's two characters come first, so "3412" reads as 0x1234.
      value = LowerHexValue(f.subspan(2, 2)) << 8 | LowerHexValue(f.first(2));
      return true;
    case 34:
    case 62:
    case 63:
    case 50:
      // The two flags tell the four codes apart: 62 and 50 use lower case, 63 and 50 put the least
      // significant byte first, and 34 does neither. The encoder passes the same pair and has to
      // stay in step.
      value = FloatOfBits(FloatBitsOfHex(f, code == 62 || code == 50, code == 63 || code == 50));
      return true;
    case 46:
      value = OffsetNibbles(f);
      return true;
    case 47: {
      DWORD bits = 0;
      for (unsigned k = 0; k < 4; ++k) bits |= static_cast<DWORD>(OffsetNibbles(f.subspan(2 * k))) << 8 * k;
      value = FloatOfBits(bits);
      return true;
    }
    default:
      return false;
  }
}

// A negative number is written as BCD zero. For code 64 the caller's one-byte layout then stores
// just the low two digits of the result.
DWORD BcdOf16(DWORD word, bool negative) { return negative ? 0 : FwWordToBcd(static_cast<WORD>(word), nullptr); }

bool EncodeInFullField(const txn::CTxnDataFormat& format, bool isSigned, double value, std::span<BYTE> out) {
  const DWORD code = format.GetFormat();
  const Layout layout = LayoutOf(code);
  const DWORD word = TruncateToDword(value);
  const bool negative = value <= -1.0;  // what truncates below zero
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 39:
      // Bytes beyond the layout's size are dropped without a range check: 65537 in a 16-bit format
      // is written as 1.
      Write(layout, word, out);
      return true;
    case 52:
      // For -2 the word 0xFFFFFFFE plus 0x800000 wraps to 0x7FFFFE, and setting bit 23 gives
      // 0xFFFFFE. That bit is forced, so a number too low for 24 bits still reads back as
      // negative.
      Write(layout, isSigned && negative ? (word + 0x800000) | 0x800000 : word, out);
      return true;
    case 6:
    case 38:
    case 40:
    case 41:
      Write(layout, BitsOfFloat(value), out);
      return true;
    case 35:
      std::memcpy(out.data(), &value, sizeof value);
      return true;
    case 7:
    case 42:
    case 64:
      Write(layout, BcdOf16(word, negative), out);
      return true;
    case 8:
    case 43:
    case 44:
    case 45:
      Write(layout, negative ? 0 : FwDwordToBcd(word, nullptr), out);
      return true;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      // Writes the whole byte, so the other seven bits become 0.
      out[0] = IsTrue(value) ? static_cast<BYTE>(1u << (code - 9)) : 0;
      return true;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
      WriteHex(IsTrue(value) ? 1u << (code - 24) : 0, 2, false, out);
      return true;
    case 23:
      for (unsigned i = 0; i < 8; ++i) out[i] = (word >> (7 - i) & 1) != 0 ? '1' : '0';
      return true;
    case 32: {
      BitField field;
      BitFieldOf(format, field);
      // Too large a value is held at the mask instead of losing its upper bits: 300 in 8 bits is
      // written as 255. A negative one is a huge word and ends at the mask as well. Raw bits
      // outside the field are written as 0.
      Write(field.raw, (word > field.mask ? field.mask : word) << field.start, out);
      return true;
    }
    case 17:
      WriteHex(word & 0xFF, 2, false, out);
      return true;
    case 18:
      WriteHex(word & 0xFFFF, 4, false, out);
      return true;
    case 19:
      WriteHex(word, 8, false, out);
      return true;
    case 37: {
      WCHAR high = 0, low = 0;
      txn::ByteToHexChars(static_cast<BYTE>(word & 0xF), high, low, false);
      // ByteToHexChars always delivers a pair; after the mask the high one is just a zero, so the
      // low one alone is stored.
      out[0] = static_cast<BYTE>(low);
      return true;
    }
    case 48:
      WriteHex(word & 0xFF, 2, true, out);
      return true;
    case 49:
      WriteHex(word & 0xFF, 2, true, out);
      WriteHex(word >> 8 & 0xFF, 2, true, out.subspan(2));
      return true;
    case 34:
    case 62:
    case 63:
    case 50:
      WriteFloatBitsAsHex(BitsOfFloat(value), code == 62 || code == 50, code == 63 || code == 50, out);
      return true;
    case 46:
      WriteOffsetNibbles(static_cast<BYTE>(word), out);
      return true;
    case 47: {
      const DWORD bits = BitsOfFloat(value);
      for (unsigned k = 0; k < 4; ++k) WriteOffsetNibbles(static_cast<BYTE>(bits >> 8 * k), out.subspan(2 * k));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Code 32 is named by itself because its size comes from its raw format. Its options are not
// looked at here, so DecodeBinary and EncodeBinary can still refuse it.
bool IsBinaryFormat(DWORD code) { return code == 32 || txn::CTxnDataFormat::FixedLength(code) != 0; }

std::int32_t TruncateToInt32(double value) {
  // Tested ahead of the cast, which is undefined for a result out of range. The bounds are those
  // of the truncated value, so -2147483648.9 still passes; a NaN fails and gives the minimum.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Covers the unsigned range and the negative signed one: 3000000000.0 stays itself, -1.0 becomes
// 0xFFFFFFFF, and 5e9 or a NaN gives 0x80000000.
DWORD TruncateToDword(double value) {
  if (value >= 0.0 && value < 4294967296.0) return static_cast<DWORD>(value);
  return static_cast<DWORD>(TruncateToInt32(value));
}

// When it returns false, `value` is left as it was.
bool DecodeBinary(const txn::CTxnDataFormat& format, bool isSigned, std::span<const BYTE> field, double& value) {
  const unsigned size = FieldSize(format);
  if (size == 0 || field.size() < size) return false;
  return DecodeInFullField(format, isSigned, field, value);
}

// A refused format or too short an `out` returns false before anything is written.
bool EncodeBinary(const txn::CTxnDataFormat& format, bool isSigned, double value, std::span<BYTE> out) {
  const unsigned size = FieldSize(format);
  if (size == 0 || out.size() < size) return false;
  return EncodeInFullField(format, isSigned, value, out);
}

}  // namespace nx::txndrv
