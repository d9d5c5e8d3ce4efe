/*
 * Turns an address text such as "400001.5" into a table, a wire address, the Modbus functions that
 * read and write it, and a normal form of the text. AnalyseAddress leads: it refuses unsuitable
 * types, has ReadAddressText split the text and CheckRange test the numbers as typed, then passes
 * one result record to the check of the table. That check resolves a default type and access, and
 * relies on the wire address and block size being set before it. The first code other than
 * kAddressValid ends the work.
 */
#include "drivers/honeywell_roc/hc900_common/address.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::hc900 {
namespace {

using modbus::TcpArea;
namespace fc = modbus::fc;

// Any larger number is out of range alike; the cap keeps products of two dimensions small.
constexpr std::int64_t kNumberCap = 1 << 20;
constexpr std::int64_t kLastRegister = 65535;  // on the wire
// A value of two registers starting at 65535 would need a register 65536, so 65534 is the last
// start.
constexpr std::int64_t kLastTwoRegisterStart = kLastRegister - 1;
constexpr std::int64_t kBitsPerRegister = 16;
constexpr unsigned kCoilsPerByte = 8;

// Digits of the base with the spaces among them skipped; -1 when there is none.
std::int64_t ReadDigits(kit::TextCursor& in, unsigned base) {
  const kit::NumberRules rules{.base = base};
  std::int64_t value = -1;
  for (; !in.AtEnd(); in.Advance()) {
    if (in.Peek() == u' ') continue;
    const int digit = kit::DigitValue(in.Peek(), rules);
    if (digit < 0) break;
    // The inner maximum turns the -1 for "no digits yet" into 0 before the first digit counts:
    // "12" goes -1, 1, 12. Capping after each digit keeps a long run of digits from overflowing.
    value = std::min<std::int64_t>(std::max<std::int64_t>(value, 0) * base + digit, kNumberCap);
  }
  return value;
}

// One dimension after its '[': decimal digits (none reads as 0) and the ']'.
bool ReadDimension(kit::TextCursor& in, std::int64_t& value) {
  // "[]" gives 0 here and is refused later, when CheckRange finds no elements.
  value = std::max<std::int64_t>(ReadDigits(in, 10), 0);
  return in.Take(u']');
}

// After the first '[': "c]" and the end, or "r][c]" and anything after it.
bool ReadDimensions(kit::TextCursor& in, AddressText& a) {
  std::int64_t first = 0;
  if (!ReadDimension(in, first)) return false;
  in.SkipBlanks();
  // "[10]" becomes 1 row of 10 columns; "[4][10]" goes on below with 4 rows.
  if (in.AtEnd()) {
    a.rows = 1;
    a.columns = first;
    return true;
  }
  if (!in.Take(u'[')) return false;
  a.rows = first;
  return ReadDimension(in, a.columns);
}

// Judges the type as requested, before a default is resolved, so DATATYPE_DEFAULT passes.
bool IsRefusedType(int type, const AddressRules& rules) {
  if (!rules.bcd && (type == DATATYPE_BCD || type == DATATYPE_LBCD)) return true;
  return type == DATATYPE_STRING || type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DOUBLE ||
         type == DATATYPE_DATE;
}

// Both ends belong to the range; a first number above the last leaves it empty.
bool IsLiteralRegister(std::int64_t number, const AddressRules& rules) {
  return number >= rules.literalFirst && number <= rules.literalLast;
}

bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool Is16Bit(int type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

std::uint16_t SwappedBytes(std::uint16_t value) { return static_cast<std::uint16_t>(value << 8 | value >> 8); }

// The range of numbers as typed and the tokens' own limits.
int CheckRange(const AddressText& a, const AddressRules& rules) {
  // Typed numbers run from 0 to 65535, or from 1 to 65536 when one-based. A text without digits
  // has the number -1 and fails here too.
  const std::int64_t lowest = rules.oneBased ? 1 : 0;
  const std::int64_t highest = kLastRegister + lowest;
  if (a.number < lowest || a.number > highest) return kAddressOutOfRange;
  if (a.bit >= kBitsPerRegister) return kAddressOutOfRange;
  if (a.IsArray()) {
    // Counts elements, not registers; CheckRegisterArray tests again for types that take two
    // registers. An array cannot have a bit as well.
    const std::int64_t elements = a.rows * a.columns;
    if (elements == 0 || a.bit >= 0 || a.number + elements - 1 > highest) return kAddressOutOfRange;
  }
  return kAddressValid;
}

int CheckCoils(const AddressText& a, const AddressRules& rules, AnalysedAddress& r) {
  if (a.bit >= 0 || a.IsArray()) return kAddressSyntaxError;
  // The limit is compared with the wire address, not with the number as typed.
  if (r.wireAddress > rules.lastCoil) return kAddressOutOfRange;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
  if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  const bool output = r.area == TcpArea::OutputCoils;
  if (r.access == kAccessDriverChooses) r.access = output ? kAccessReadWrite : kAccessReadOnly;
  // Input coils cannot be written, so asking for read/write is refused rather than reduced to read
  // only.
  if (!output && r.access == kAccessReadWrite) return kAddressReadOnly;
  r.readFunction = output ? fc::kReadCoils : fc::kReadDiscreteInputs;
  r.writeFunction = output ? fc::kWriteSingleCoil : 0;
  // The coil's place within its byte: coil 10 is bit 2, mask 0x04.
  r.bitMask = static_cast<std::uint16_t>(1u << (r.wireAddress % kCoilsPerByte));
  return kAddressValid;
}

// A bit of a register: Boolean only.
int CheckRegisterBit(const AddressText& a, AnalysedAddress& r) {
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
  if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  r.bit = static_cast<std::int32_t>(a.bit);
  // The mask has its two bytes exchanged: bit 0 gives 0x0100, bit 10 gives 0x0004. CheckRange has
  // already kept the bit below 16.
  r.bitMask = SwappedBytes(static_cast<std::uint16_t>(1u << a.bit));
  return kAddressValid;
}

// An array of 16-bit or 32-bit values, within the table's block and the registers.
int CheckRegisterArray(const AddressText& a, AnalysedAddress& r) {
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_WORD;
  if (!Is16Bit(r.dataType) && !Is32Bit(r.dataType)) return kAddressBadDataType;
  // A [4][10] array of floats takes 80 registers, of words 40. It has to fit into one block and
  // end at register 65535 or before.
  const std::int64_t registers = a.rows * a.columns * (Is32Bit(r.dataType) ? 2 : 1);
  if (registers > static_cast<std::int64_t>(r.blockSize) || r.wireAddress + registers - 1 > kLastRegister) {
    return kAddressBadArraySize;
  }
  r.isArray = true;
  r.rows = static_cast<WORD>(a.rows);
  r.columns = static_cast<WORD>(a.columns);
  r.registerCount = static_cast<std::uint32_t>(registers);
  return kAddressValid;
}

// A value of one or two registers; `holding` allows a Boolean, on two registers as a float or
// (without float Booleans) on the whole register, written with function 16 as the 32-bit types.
int CheckRegisterValue(AnalysedAddress& r, const AddressRules& rules, bool holding) {
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_WORD;
  const bool boolean = holding && r.dataType == DATATYPE_BOOLEAN;
  // Set for a Boolean alone, and only where the rules have float Booleans; either kind of Boolean
  // still needs room for two registers below.
  r.floatBoolean = boolean && rules.floatBooleans;
  if (!Is16Bit(r.dataType) && !Is32Bit(r.dataType) && !boolean) return kAddressBadDataType;
  const bool twoRegisters = Is32Bit(r.dataType) || boolean;
  if (twoRegisters && r.wireAddress > kLastTwoRegisterStart) return kAddressOutOfRange;
  return kAddressValid;
}

int CheckInternalRegisters(const AddressText& a, AnalysedAddress& r) {
  if (r.access == kAccessDriverChooses) r.access = kAccessReadOnly;
  // These registers are read only, so no write function is set on any path.
  if (r.access == kAccessReadWrite) return kAddressReadOnly;
  r.readFunction = fc::kReadInputRegisters;
  if (a.bit >= 0) return CheckRegisterBit(a, r);
  if (a.IsArray()) return CheckRegisterArray(a, r);
  // Empty rules are enough: with `holding` false, no rule affects the result.
  return CheckRegisterValue(r, {}, false);
}

int CheckHoldingRegisters(const AddressText& a, const AddressRules& rules, AnalysedAddress& r) {
  if (r.access == kAccessDriverChooses) r.access = kAccessReadWrite;
  r.readFunction = fc::kReadHoldingRegisters;
  if (a.bit >= 0) {
    // Mask write comes first, then the single-register write, and function 16 when the rules offer
    // neither.
    r.writeFunction = rules.maskWrites        ? fc::kMaskWriteRegister
                      : rules.singleBitWrites ? fc::kWriteSingleRegister
                                              : fc::kWriteMultipleRegisters;
    return CheckRegisterBit(a, r);
  }
  if (a.IsArray()) {
    r.writeFunction = fc::kWriteMultipleRegisters;
    return r.dataType == DATATYPE_BOOLEAN ? kAddressBadDataType : CheckRegisterArray(a, r);
  }
  // This has to run before the write function is chosen, as it turns a default type into WORD,
  // which counts as 16-bit.
  const int code = CheckRegisterValue(r, rules, true);
  const bool single = rules.presetSingle && Is16Bit(r.dataType);
  r.writeFunction = single ? fc::kWriteSingleRegister : fc::kWriteMultipleRegisters;
  return code;
}

DWORD BlockSizeOf(TcpArea area, const AddressRules& rules) {
  switch (area) {
    case TcpArea::OutputCoils:
      return rules.outputBlock;
    case TcpArea::InputCoils:
      return rules.inputBlock;
    case TcpArea::InputRegisters:
      return rules.internalBlock;
    case TcpArea::HoldingRegisters:
      return rules.holdingBlock;
  }
  // Reached only by a value that is none of the enumerators.
  return rules.holdingBlock;
}

// The address as the user numbers it: the table's digit, the number (five decimal or four hex
// digits at least), then the bit or the array's dimensions.
CString NormalForm(const AddressText& a, const AnalysedAddress& r) {
  const unsigned digit = static_cast<unsigned>(a.areaDigit - u'0');
  // Undoes the shift made for the wire: one-based, wire address 0 of table 4 is shown as 400001,
  // or H40001 in hex. Literal registers were not shifted and are shown as they are.
  const unsigned shown = r.wireAddress + (r.oneBased && !r.literal ? 1u : 0u);
  CString text;
  if (a.hex) {
    text.Format(u"H%u%04X", digit, shown);
  } else {
    text.Format(u"%u%05u", digit, shown);
  }
  if (r.isArray) {
    const std::u16string dimensions =
        kit::FormatArraySuffix({.oneDimension = r.rows == 1, .rows = r.rows, .columns = r.columns});
    text += dimensions.c_str();
  } else if (r.bit >= 0) {
    // The bit follows the number's base: bit 10 is ".10" after a decimal number and ".A" after a
    // hex one.
    text.AppendFormat(a.hex ? u".%X" : u".%u", static_cast<unsigned>(r.bit));
  }
  return text;
}

}  // namespace

std::optional<AddressText> ReadAddressText(std::u16string_view text) {
  // Upper case first, so that a small "h" and small hex digits are accepted.
  const std::u16string upper = kit::UpperAscii(text);
  kit::TextCursor in(upper);
  in.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  AddressText a;
  a.hex = in.Take(u'H');
  if (a.hex) in.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  a.areaDigit = in.Peek();
  if (a.areaDigit != u'0' && a.areaDigit != u'1' && a.areaDigit != u'3' && a.areaDigit != u'4') return std::nullopt;
  in.Advance();
  const unsigned base = a.hex ? 16 : 10;
  a.number = ReadDigits(in, base);
  // The bit is read in the number's base: "400001.10" means bit 10, while "H40001.10" means 16 and
  // is out of range. A point with no digits after it leaves -1, which means no bit.
  if (in.Take(u'.')) a.bit = ReadDigits(in, base);
  if (in.Take(u'[')) return ReadDimensions(in, a) ? std::optional(a) : std::nullopt;
  if (!in.AtEnd()) return std::nullopt;
  return a;
}

AnalysedAddress AnalyseAddress(std::u16string_view text, const AddressRules& rules, int dataType, int access) {
  AnalysedAddress r;
  r.dataType = dataType;
  r.access = access;
  r.oneBased = rules.oneBased;
  // Comes before the parsing, so a refused type is reported even when the text is malformed as
  // well.
  if (IsRefusedType(dataType, rules)) {
    r.code = kAddressBadDataType;
    return r;
  }
  const std::optional<AddressText> parsed = ReadAddressText(text);
  if (!parsed) {
    r.code = kAddressSyntaxError;
    return r;
  }
  const AddressText& a = *parsed;
  if (!rules.arrays && a.IsArray()) {
    r.code = kAddressNoArrays;
    return r;
  }
  r.code = CheckRange(a, rules);
  if (r.code != kAddressValid) return r;
  // Dereferenced without a test because ReadAddressText lets only the digits 0, 1, 3 and 4
  // through.
  r.area = *modbus::AreaOfDigit(static_cast<unsigned>(a.areaDigit - u'0'));
  const bool literal = !modbus::IsCoilArea(r.area) && IsLiteralRegister(a.number, rules);
  // One-based, 400101 becomes wire address 100; a number in the literal range goes out as typed.
  // Coils have no literal range.
  r.wireAddress = static_cast<std::uint16_t>(a.number - (rules.oneBased && !literal ? 1 : 0));
  r.literal = !modbus::IsCoilArea(r.area) && IsLiteralRegister(r.wireAddress, rules);
  r.blockSize = BlockSizeOf(r.area, rules);
  switch (r.area) {
    case TcpArea::OutputCoils:
    case TcpArea::InputCoils:
      r.code = CheckCoils(a, rules, r);
      break;
    case TcpArea::InputRegisters:
      r.code = CheckInternalRegisters(a, r);
      break;
    case TcpArea::HoldingRegisters:
      r.code = CheckHoldingRegisters(a, rules, r);
      break;
  }
  // A refused address keeps an empty normal form, though its type and access may already have been
  // filled in.
  if (r.code == kAddressValid) r.normalForm = NormalForm(a, r);
  return r;
}

}  // namespace nx::hc900
