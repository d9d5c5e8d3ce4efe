/*
 * Turns the text of a serial device address into a checked place in the PLC's memory, and back
 * into a canonical text. CheckSerialAddress drives it: the upper-cased text is parsed, a type is
 * chosen, Place works out read block, offset and mask, and Validate applies the range, type and
 * access rules. All steps fill one SerialAddress, and their order matters, since placing needs the
 * type and may move the address to the next register before its range is checked.
 * SerialCanonicalForm and SerialValueBytes then work from the finished address.
 */
#include "drivers/mitsubishi/mel_ser/addresses.h"

#include <cstdio>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/melsec_address_text.h"
#include "drivers/mitsubishi/common/melsec_serial_devices.h"

namespace nx::mitsubishi {
namespace {

constexpr int kHexDigits = 4;
constexpr int kDecimalDigits = 5;
constexpr int kBitDigits = 2;
constexpr int kLengthDigits = 3;
constexpr std::int32_t kMaxWordBit = 15;
constexpr std::int32_t kMaxLongBit = 31;
constexpr std::int32_t kBitsPerWord = 16;
constexpr std::int32_t kMinText = 2;
constexpr std::int32_t kMaxText = 128;
constexpr std::int32_t kSpecialFrom = 9000;
constexpr std::int32_t kSpecialLast = 9255;
// The last start of a 32-point value in the special range: 9224 + 31 = 9255.
constexpr std::int32_t kSpecialLastWide = 9224;
// Block sizes are in points for bit devices (256, 224 and 240 are whole 16-point words) and in
// registers for kWordBlock and kWideBlock.
constexpr std::int32_t kBitBlock = 256;
constexpr std::int32_t kContactBlock = 224;
constexpr std::int32_t kStepBlock = 240;
constexpr std::int32_t kWordBlock = 32;
constexpr std::int32_t kWideBlock = 16;
constexpr std::int32_t kBitArrayWords = 32;
constexpr std::int32_t kContactArrayWords = 15;
// A 32-bit element takes two words, so the 15 words allowed for contacts hold only 14 words of
// whole elements.
constexpr std::int32_t kContactWideArrayWords = 14;
constexpr std::int32_t kWordArrayWords = 64;

// Decides how many leading letters are the device name. After B, X, Y and usually W a letter may
// already be a hex digit, so "WA0" is W with number A0; W, D and R take three letters only when S
// and another letter follow.
int NameLength(std::u16string_view text) {
  if (text.size() < 2 || !IsMelsecNameLetter(text[1])) return 1;
  const char16_t first = text[0];
  if (first == u'B' || first == u'X' || first == u'Y') return 1;
  const bool third = text.size() > 2 && IsMelsecNameLetter(text[2]);
  if (first == u'W') return text[1] == u'S' && third ? 3 : 1;
  if ((first == u'D' || first == u'R') && text[1] == u'S' && third) return 3;
  return 2;
}

bool TakesBitOrLength(int d) { return IsSerialWordDevice(d) || IsSerialStringDevice(d); }

bool TakesLongSuffix(int d) { return !IsSerialValueDevice(d) && !IsSerialStringDevice(d); }

// Reads what follows "." or ":" into one field: a bit number, or for string devices the length in
// characters. The cursor must stand on the separator, which is skipped without a check.
bool ParseBitOrLength(kit::TextCursor& cursor, int d, SerialAddress& address) {
  address.colon = cursor.Peek() == u':';
  cursor.Advance();
  const auto value = ReadMelsecDigits(cursor, 10, IsSerialStringDevice(d) ? kLengthDigits : kBitDigits);
  if (!value) return false;
  address.bitOrLength = *value;
  return true;
}

// Hexadecimal numbers go on over blanks; a blank and an "L" at the very end is the suffix.
bool ParseHexNumber(kit::TextCursor& cursor, int d, SerialAddress& address) {
  // At least one digit must follow the name; otherwise "W[4]" would pass as number 0.
  if (kit::DigitValue(cursor.Peek(), {.base = 16}) < 0) return false;
  std::int32_t value = 0;
  int digits = 0;
  bool suffixDone = false;
  while (!cursor.AtEnd() && cursor.Peek() != u'[') {
    const char16_t c = cursor.Peek();
    if (c == u' ') {
      cursor.SkipBlanks(kit::Blanks::Space);
      // The L counts only after a blank and as the last character: "W1A L" is long, while "W1AL"
      // fails because L is no hex digit. The text must already be in upper case.
      if (cursor.Peek() == u'L' && cursor.Rest().size() == 1) {
        if (!TakesLongSuffix(d)) return false;
        address.longFlag = true;
        cursor.Advance();
      }
      // Without an L the blank is simply dropped, so "W1 0" reads as hex 10, which is 16.
      continue;
    }
    if ((c == u'.' || c == u':') && TakesBitOrLength(d) && !suffixDone) {
      if (!ParseBitOrLength(cursor, d, address)) return false;
      suffixDone = true;
      continue;
    }
    const int digit = kit::DigitValue(c, {.base = 16});
    // A digit after the bit number or a fifth digit is refused, leading zeros included, which
    // keeps the number at or below 65535.
    if (digit < 0 || suffixDone || ++digits > kHexDigits) return false;
    value = value * 16 + digit;
    cursor.Advance();
  }
  address.number = value;
  return true;
}

bool ParseDecimalNumber(kit::TextCursor& cursor, int d, SerialAddress& address) {
  const auto number = ReadMelsecDigits(cursor, 10, kDecimalDigits);
  if (!number) return false;
  address.number = *number;
  if (TakesBitOrLength(d) && (cursor.Peek() == u'.' || cursor.Peek() == u':')) {
    if (!ParseBitOrLength(cursor, d, address)) return false;
  }
  // A blank must come before the L here too: "D100 L" passes and "D100L" does not.
  if (!cursor.AtEnd() && cursor.Peek() != u'[' && cursor.Peek() != u' ') return false;
  cursor.SkipBlanks(kit::Blanks::Space);
  if (cursor.Peek() == u'L') {
    if (!TakesLongSuffix(d)) return false;
    cursor.Advance();
    cursor.SkipBlanks(kit::Blanks::Space);
    // Nothing may follow the L, so a long suffix and array dimensions exclude each other.
    if (!cursor.AtEnd()) return false;
    address.longFlag = true;
  }
  return true;
}

// Expects aSeries to be set already, because the device lookup depends on it. String devices
// cannot be arrays.
bool Parse(std::u16string_view text, SerialAddress& address) {
  if (text.empty() || !IsMelsecNameLetter(text[0])) return false;
  const int nameLength = NameLength(text);
  const auto device = FindMelsecSerialDevice(text.substr(0, static_cast<std::size_t>(nameLength)), address.aSeries);
  if (!device) return false;
  const int d = *device;
  address.device = d;
  kit::TextCursor cursor(text);
  cursor.Rewind(static_cast<std::size_t>(nameLength));
  const bool parsed =
      MelsecSerialDeviceAt(d).hex ? ParseHexNumber(cursor, d, address) : ParseDecimalNumber(cursor, d, address);
  if (!parsed || !ReadMelsecDimensions(cursor, address.rows, address.columns)) return false;
  return !(address.IsArray() && IsSerialStringDevice(d));
}

// Picks the type when none is requested; the first match wins. Bits 16 to 31 need a 32-bit view,
// so D100.20 becomes Boolean if bit addresses are Boolean, otherwise Long. An L suffix outranks a
// bit from 0 to 15.
DATATYPE DefaultType(const SerialAddress& address, bool bitIsBoolean) {
  const int d = address.device;
  if (IsSerialStringDevice(d)) return DATATYPE_STRING;
  const bool hasBit = address.bitOrLength >= 0;
  if (hasBit && address.bitOrLength > kMaxWordBit && address.bitOrLength <= kMaxLongBit) {
    return bitIsBoolean ? DATATYPE_BOOLEAN : DATATYPE_LONG;
  }
  if (address.longFlag) return DATATYPE_LONG;
  if (bitIsBoolean && hasBit) return DATATYPE_BOOLEAN;
  if (address.IsArray()) return DATATYPE_WORD;
  return MelsecSerialDeviceAt(d).defaultType;
}

bool IsWordType(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

// Special M and D numbers form a range of their own, whose blocks and word alignment are counted
// from 9000.
bool IsSpecial(const SerialAddress& address) {
  return address.aSeries && (address.device == kSerM || address.device == kSerD) && address.number >= kSpecialFrom;
}

std::int32_t BitBlockOf(int d, DATATYPE type) {
  if (IsSerialContact(d)) return kContactBlock;
  if ((d == kSerSS || d == kSerSC) && type == DATATYPE_BOOLEAN) return kStepBlock;
  return kBitBlock;
}

// Where the value lies in its device's read blocks; false on a bit number the type cannot take.
bool Place(SerialAddress& address, bool bitIsBoolean) {
  const int d = address.device;
  const DATATYPE type = address.type;
  if (IsSerialStringDevice(d)) {
    const std::int32_t length = address.bitOrLength;
    // Two characters share a register, so only even lengths are accepted.
    if (length % 2 != 0 || length < kMinText || length > kMaxText) return false;
    address.blockStart = address.number;
    address.stringKind = IsSerialHighKind(d) ? StringKind::High : StringKind::Low;
    return true;
  }
  const std::int32_t base = IsSpecial(address) ? kSpecialFrom : 0;
  if (IsSerialBitDevice(d)) {
    const std::int32_t block = BitBlockOf(d, type);
    const std::int32_t n = address.number - base;
    address.blockStart = base + n - n % block;
    address.wordOffset = static_cast<std::uint32_t>(n % block / kBitsPerWord);
    if (type == DATATYPE_BOOLEAN) address.bitMask = 1 << (n % kBitsPerWord);
    return true;
  }
  const std::int32_t bit = address.bitOrLength;
  const bool wide = IsWideType(type);
  if (type == DATATYPE_BOOLEAN && bit > kMaxWordBit) {
    if (!bitIsBoolean || bit > kMaxLongBit) return false;
    // A bit in the upper half moves to the next register: D100.20 becomes D101 bit 4. This comes
    // before the block is worked out, and Validate later checks the moved number.
    address.number += 1;
    address.bitOrLength -= kBitsPerWord;
  } else if (bit >= 0 && (bit > (wide ? kMaxLongBit : kMaxWordBit) || type == DATATYPE_FLOAT)) {
    return false;
  }
  // The type decides the block: D120 lies at offset 24 of block 96 as a Word, but at offset 8 of
  // block 112 as a DWord.
  const std::int32_t block = wide ? kWideBlock : kWordBlock;
  const std::int32_t n = address.number - base;
  address.blockStart = base + n - n % block;
  address.wordOffset = static_cast<std::uint32_t>(n % block);
  // The shift is unsigned because bit 31 would not fit a signed 1.
  if (address.bitOrLength >= 0) address.bitMask = static_cast<std::int32_t>(1u << address.bitOrLength);
  return true;
}

int CheckBitDevice(const SerialAddress& address, int requestedAccess) {
  const DATATYPE type = address.type;
  if (type == DATATYPE_FLOAT || type == DATATYPE_STRING) return kSerialTypeNotValid;
  if (address.longFlag && type != DATATYPE_LONG) return kSerialTypeNotValid;
  std::int32_t first = 0;
  std::int32_t limit = SerialHighestOf(address.device, address.aSeries);
  // A 32-bit value covers its start and 31 more points, and the limit itself is still a valid
  // point.
  std::int32_t wideLimit = limit - kMaxLongBit;
  if (IsSpecial(address)) {
    if (requestedAccess == 1) return kSerialReadOnly;
    first = kSpecialFrom;
    limit = kSpecialLast;
    wideLimit = kSpecialLastWide;
  }
  if (address.number > limit) return kSerialOutOfRange;
  if (type == DATATYPE_BOOLEAN) return kSerialValid;
  // Anything but a Boolean must start on a word boundary, counted from 9000 for special relays:
  // M9016 passes, M9008 does not.
  if ((address.number - first) % kBitsPerWord != 0) return kSerialOutOfRange;
  if (IsWideType(type) && address.number > wideLimit) return kSerialOutOfRange;
  return kSerialValid;
}

int CheckValueDevice(const SerialAddress& address) {
  if (address.number > SerialHighestOf(address.device, address.aSeries)) return kSerialOutOfRange;
  if (!IsWordType(address.type) || address.longFlag) return kSerialTypeNotValid;
  return kSerialValid;
}

int CheckWordDevice(const SerialAddress& address, int requestedAccess) {
  std::int32_t limit = SerialHighestOf(address.device, address.aSeries);
  if (IsSpecial(address)) {
    if (requestedAccess == 1) return kSerialReadOnly;
    limit = kSpecialLast;
  }
  const DATATYPE type = address.type;
  if (address.number > limit) return kSerialOutOfRange;
  if (address.longFlag && type != DATATYPE_LONG) return kSerialTypeNotValid;
  // A register alone has no single bit to give, so a Boolean needs a bit number.
  if (type == DATATYPE_BOOLEAN && address.bitOrLength < 0) return kSerialSyntax;
  if (type != DATATYPE_BOOLEAN && !IsWordType(type) && !IsWideType(type)) return kSerialTypeNotValid;
  // The second register must exist as well: special D9255 can be a Word but not a DWord.
  if (IsWideType(type) && address.number + 1 > limit) return kSerialOutOfRange;
  return kSerialValid;
}

int CheckStringDevice(const SerialAddress& address) {
  const std::int32_t limit = SerialHighestOf(address.device, address.aSeries);
  if (address.number > limit) return kSerialOutOfRange;
  if (address.bitOrLength < 0) return kSerialSyntax;
  if (address.type != DATATYPE_STRING) return kSerialTypeNotValid;
  return address.number + address.bitOrLength / 2 > limit ? kSerialOutOfRange : kSerialValid;
}

// Runs after the device's own check has passed, so start and type are already valid for a single
// element. It also sets arrayBytes, which SerialValueBytes returns.
int CheckArray(SerialAddress& address) {
  if (address.type == DATATYPE_BOOLEAN || address.bitOrLength >= 0) return kSerialOutOfRange;
  const std::int32_t elements = address.rows * address.columns;
  if (elements == 0) return kSerialOutOfRange;
  const std::int32_t typeBytes = IsWideType(address.type) ? 4 : 2;
  const std::int32_t words = elements * typeBytes / 2;
  const int d = address.device;
  const std::int32_t limit = IsSpecial(address) ? kSpecialLast : SerialHighestOf(d, address.aSeries);
  if (IsSerialBitDevice(d)) {
    std::int32_t most = kBitArrayWords;
    if (IsSerialContact(d)) most = typeBytes == 4 ? kContactWideArrayWords : kContactArrayWords;
    // Each word takes 16 points: eight DWords from M0 are 16 words or 256 points, M0 to M255. The
    // limit is inclusive, hence the + 1.
    if (words > most || address.number + words * kBitsPerWord > limit + 1) return kSerialOutOfRange;
  } else if (words > kWordArrayWords || address.number + words > limit + 1) {
    return kSerialOutOfRange;
  }
  address.arrayBytes = static_cast<std::uint32_t>(elements * typeBytes);
  return kSerialValid;
}

int Validate(SerialAddress& address, int requestedAccess) {
  const int d = address.device;
  int code = kSerialValid;
  if (IsSerialStringDevice(d)) {
    code = CheckStringDevice(address);
  } else if (IsSerialBitDevice(d)) {
    code = CheckBitDevice(address, requestedAccess);
  } else if (IsSerialValueDevice(d)) {
    code = CheckValueDevice(address);
  } else {
    code = CheckWordDevice(address, requestedAccess);
  }
  if (code == kSerialValid && address.IsArray()) code = CheckArray(address);
  return code;
}

bool IsRequestable(int type) {
  return type != DATATYPE_CHAR && type != DATATYPE_BYTE && type != DATATYPE_DOUBLE && type != DATATYPE_DATE;
}

std::u16string Widened(const char* text) {
  std::u16string wide;
  for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

}  // namespace

// For string devices the same field holds the length, which must not be taken for a bit.
bool SerialAddress::HasBit() const { return bitOrLength >= 0 && !IsSerialStringDevice(device); }

bool IsWideType(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

// The caller's dataType and access change only on success, but address is reset and may be left
// partly filled when a later check fails.
int CheckSerialAddress(const SerialAddressOptions& options, std::u16string_view text, int& dataType, int& access,
                       SerialAddress& address) {
  if (!IsRequestable(dataType)) return kSerialTypeNotValid;
  if (kit::HasControlCharacter(text)) return kSerialSyntax;
  const std::u16string upper = kit::UpperAscii(text);
  address = SerialAddress{};
  address.aSeries = options.aSeries;
  if (!Parse(upper, address)) return kSerialSyntax;
  int scalar = dataType;
  scalar = ScalarType(scalar);
  address.type =
      scalar == DATATYPE_DEFAULT ? DefaultType(address, options.bitAddressIsBoolean) : static_cast<DATATYPE>(scalar);
  // Checked again because an array type gets past the first test and shows its element type only
  // once reduced to a scalar.
  if (!IsRequestable(address.type)) return kSerialTypeNotValid;
  const bool readOnlyRange = options.aSeries && address.number >= kSpecialFrom;
  address.access = access != -1 ? access : (readOnlyRange ? 0 : 1);
  if (!Place(address, options.bitAddressIsBoolean)) return kSerialSyntax;
  // Gets the access as requested, not as resolved: in the special range -1 passes and becomes
  // read-only, while an explicit 1 is refused.
  if (const int code = Validate(address, access); code != kSerialValid) return code;
  dataType = address.IsArray() ? address.type + kArrayDataTypeOffset : address.type;
  access = address.access;
  return kSerialValid;
}

// Writes the address as placed, so D100.20 read as a Boolean comes out as D00101.04. Type and L
// suffix are not part of the text.
std::u16string SerialCanonicalForm(const SerialAddress& address) {
  const int d = address.device;
  const MelsecSerialDeviceRow& row = MelsecSerialDeviceAt(d);
  const bool fiveDigits = d == kSerD || d == kSerR || d == kSerDSH || d == kSerDSL || d == kSerRSH || d == kSerRSL;
  char text[64];
  int length = std::snprintf(text, sizeof text, row.hex ? "%s%04X" : (fiveDigits ? "%s%05d" : "%s%04d"), row.name,
                             static_cast<int>(address.number));
  // The room left after the first part, which must have fitted, or this unsigned subtraction would
  // wrap.
  const auto rest = [&]() { return sizeof text - static_cast<std::size_t>(length); };
  if (IsSerialStringDevice(d)) {
    std::snprintf(text + length, rest(), ".%03d", static_cast<int>(address.bitOrLength));
  } else if (address.IsArray()) {
    std::snprintf(text + length, rest(), "[%d][%d]", static_cast<int>(address.rows), static_cast<int>(address.columns));
  } else if (address.HasBit()) {
    std::snprintf(text + length, rest(), ".%02d", static_cast<int>(address.bitOrLength));
  }
  return Widened(text);
}

// The size of the whole value in bytes; a Boolean counts as the 2 bytes of its word.
int SerialValueBytes(const SerialAddress& address) {
  if (address.IsArray()) return static_cast<int>(address.arrayBytes);
  if (address.type == DATATYPE_STRING) return address.bitOrLength;
  return IsWideType(address.type) ? 4 : 2;
}

}  // namespace nx::mitsubishi
