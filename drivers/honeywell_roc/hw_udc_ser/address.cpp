/*
 * Turns the text of a tag address into what a request needs (area, wire address, function codes,
 * block size, data type) or into an error code. AnalyseSerialAddress turns away refused types
 * first, sends group addresses to CheckGroup, and passes the rest through the shared parser and
 * CheckNumbers to CheckCoils or CheckRegisters. The checks fill one SerialAddress in place,
 * settling a default type and access as they go. They may return an error after filling some
 * fields, so the result is usable only when its code is kAddressValid.
 */
#include "drivers/honeywell_roc/hw_udc_ser/address.h"

#include <optional>

#include "common/values/datatype.h"
#include "drivers/honeywell_roc/hc900_common/address.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::udc_ser {
namespace {

namespace fc = modbus::fc;

constexpr std::int64_t kHighestNumber = 65536;
constexpr std::int64_t kBitsPerRegister = 16;
constexpr std::int64_t kFloatIndices = 128;
// Indices 0 to 127 of a group are floats and 128 to 255 are 16-bit values.
constexpr std::int64_t kGroupIndices = 256;

bool IsRefusedType(int type) {
  // Date has neither a conversion nor a write encoding here.
  return type == DATATYPE_STRING || type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DOUBLE ||
         type == DATATYPE_DATE;
}

bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool Is16Bit(int type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

struct GroupText {
  unsigned group = 0;
  std::int64_t index = -1;
  bool bit = false;
  bool array = false;
};

// "GRn:" and the index, after any "H"; nothing when it breaks the syntax.
std::optional<GroupText> ReadGroupText(std::u16string_view text) {
  // A leading "H" makes the index hexadecimal but not the group, which is one decimal digit:
  // "HGR1:7F" and "GR1:127" both give group 1, index 127.
  const std::u16string upper = kit::UpperAscii(text);
  kit::TextCursor in(upper);
  in.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  const bool hex = in.Take(u'H');
  if (!in.Take(u'G') || !in.Take(u'R')) return std::nullopt;
  const int group = kit::DigitValue(in.Peek(), {.base = 10});
  if (group < 0) return std::nullopt;
  in.Advance();
  if (!in.Take(u':')) return std::nullopt;
  GroupText g{.group = static_cast<unsigned>(group)};
  const kit::NumberRules rules{.base = hex ? 16u : 10u};
  for (; !in.AtEnd() && kit::DigitValue(in.Peek(), rules) >= 0; in.Advance()) {
    // The index starts at -1 to mark that no digit was read. It is held at 256, so a long run of
    // digits cannot overflow and still fails the range check: "300" goes 3, 30, 256.
    g.index = std::min<std::int64_t>(
        std::max<std::int64_t>(g.index, 0) * rules.base + kit::DigitValue(in.Peek(), rules), kGroupIndices);
  }
  if (g.index < 0) return std::nullopt;
  in.SkipBlanks();
  g.bit = in.Peek() == u'.';
  g.array = in.Peek() == u'[';
  // Whatever follows "." or "[" is not read, because CheckGroup refuses both forms anyway.
  if (!g.bit && !g.array && !in.AtEnd()) return std::nullopt;
  return g;
}

// Looks only as far as the "G", so a text such as "GX1" goes to CheckGroup and is a syntax error
// there.
bool StartsWithGroup(std::u16string_view text) {
  const std::u16string upper = kit::UpperAscii(text);
  kit::TextCursor in(upper);
  in.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  in.Take(u'H');
  return in.Take(u'G');
}

int CheckGroup(std::u16string_view text, const SerialRules& rules, SerialAddress& r) {
  const std::optional<GroupText> g = ReadGroupText(text);
  if (!g || g->bit) return kAddressSyntaxError;
  if (g->array || g->index >= kGroupIndices) return kAddressOutOfRange;
  if (!rules.modelKnown) return kAddressModelNotServed;
  const bool floats = g->index < kFloatIndices;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = floats ? DATATYPE_FLOAT : DATATYPE_SHORT;
  // The type must suit the half of the group: index 127 takes only FLOAT, index 128 only SHORT,
  // WORD or BCD.
  if (floats ? r.dataType != DATATYPE_FLOAT : !Is16Bit(r.dataType)) return kAddressBadDataType;
  if (r.access == kAccessDriverChooses) r.access = kAccessReadWrite;
  // The group number is added to the area's base, so each group has an area of its own and the ten
  // values after each base must stay free for them.
  r.area = static_cast<std::uint8_t>((floats ? kGroupFloatArea : kGroupWordArea) + g->group);
  r.wireAddress = static_cast<std::uint16_t>(g->index);
  r.readFunction = kReadGroup;
  r.writeFunction = kWriteGroup;
  r.blockSize = 1;
  return kAddressValid;
}

int CheckCoils(const hc900::AddressText& a, const SerialRules& rules, SerialAddress& r) {
  if (a.IsArray()) return kAddressNoArrays;
  if (a.bit >= 0) return kAddressSyntaxError;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
  if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  const bool output = a.areaDigit == u'0';
  if (r.access == kAccessDriverChooses) r.access = output ? kAccessReadWrite : kAccessReadOnly;
  // An explicit request for read and write on an input is refused, not reduced to read only.
  if (!output && r.access == kAccessReadWrite) return kAddressReadOnly;
  r.area = output ? kOutputCoilsArea : kInputCoilsArea;
  r.readFunction = output ? fc::kReadCoils : fc::kReadDiscreteInputs;
  r.writeFunction = output ? fc::kWriteSingleCoil : 0;
  r.blockSize = output ? rules.outputBlock : rules.inputBlock;
  return kAddressValid;
}

int CheckRegisters(const hc900::AddressText& a, const SerialRules& rules, SerialAddress& r) {
  const bool holding = a.areaDigit == u'4';
  if (r.access == kAccessDriverChooses) r.access = holding ? kAccessReadWrite : kAccessReadOnly;
  if (!holding && r.access == kAccessReadWrite) return kAddressReadOnly;
  r.area = holding ? kHoldingArea : kInternalArea;
  r.readFunction = holding ? fc::kReadHoldingRegisters : fc::kReadInputRegisters;
  r.blockSize = holding ? rules.holdingBlock : rules.internalBlock;
  if (a.bit >= 0) {
    if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
    if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
    r.bit = static_cast<std::int32_t>(a.bit);
    const auto mask = static_cast<std::uint16_t>(1u << a.bit);
    // The two bytes of the mask are exchanged: bit 0 gives 0x0100 and bit 9, 0x0200, gives 0x0002.
    r.bitMask = static_cast<std::uint16_t>(mask << 8 | mask >> 8);
    r.writeFunction = holding ? fc::kWriteSingleRegister : 0;
    // Function 6 replaces the whole register, so the other fifteen bits have to be read before one
    // is changed.
    r.readBeforeWrite = holding;
    return kAddressValid;
  }
  if (holding && !rules.modelKnown) return kAddressModelNotServed;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_SHORT;
  if (!Is16Bit(r.dataType) && !Is32Bit(r.dataType)) return kAddressBadDataType;
  // A 32-bit value also takes the following register, so its last possible number is 65535.
  const std::int64_t highest = kHighestNumber - (Is32Bit(r.dataType) ? 1 : 0);
  if (a.number > highest) return kAddressOutOfRange;
  if (a.IsArray()) {
    // An array must fit in one block: 2 rows of 5 floats are 20 registers, which a block of 16
    // refuses.
    const std::int64_t registers = a.rows * a.columns * (Is32Bit(r.dataType) ? 2 : 1);
    if (registers > static_cast<std::int64_t>(r.blockSize) || a.number + registers - 1 > kHighestNumber) {
      return kAddressBadArraySize;
    }
    r.isArray = true;
    r.rows = static_cast<WORD>(a.rows);
    r.columns = static_cast<WORD>(a.columns);
    r.registerCount = static_cast<std::uint32_t>(registers);
  }
  if (holding) {
    r.writeFunction = Is32Bit(r.dataType) || r.isArray ? fc::kWriteMultipleRegisters : fc::kWriteSingleRegister;
  }
  return kAddressValid;
}

// The typed number's limits and the tokens': a bit above 15, an empty array or one past the
// last register, or a bit with an array, break the syntax.
int CheckNumbers(const hc900::AddressText& a) {
  if (a.bit >= kBitsPerRegister) return kAddressSyntaxError;
  if (a.IsArray()) {
    // Counts one register for each element, as the type is not considered yet; CheckRegisters
    // counts again with two for 32-bit types.
    const std::int64_t elements = a.rows * a.columns;
    if (a.bit >= 0 || elements == 0 || a.number + elements - 1 > kHighestNumber) return kAddressSyntaxError;
  }
  if (a.number < 1 || a.number > kHighestNumber) return kAddressOutOfRange;
  return kAddressValid;
}

}  // namespace

SerialAddress AnalyseSerialAddress(std::u16string_view text, const SerialRules& rules, int dataType, int access) {
  SerialAddress r{.dataType = dataType, .access = access};
  // Tested before the text is looked at, so a refused type is reported even when the address is
  // malformed too.
  if (IsRefusedType(dataType)) {
    r.code = kAddressBadDataType;
    return r;
  }
  if (StartsWithGroup(text)) {
    r.code = CheckGroup(text, rules, r);
    return r;
  }
  const std::optional<hc900::AddressText> parsed = hc900::ReadAddressText(text);
  if (!parsed) {
    r.code = kAddressSyntaxError;
    return r;
  }
  const hc900::AddressText& a = *parsed;
  r.code = CheckNumbers(a);
  if (r.code != kAddressValid) return r;
  // With zeroBased, number 1 becomes wire address 0. CheckNumbers has already refused numbers
  // below 1, so the subtraction cannot go negative.
  r.wireAddress = static_cast<std::uint16_t>(a.number - (rules.zeroBased ? 1 : 0));
  const bool coils = a.areaDigit == u'0' || a.areaDigit == u'1';
  r.code = coils ? CheckCoils(a, rules, r) : CheckRegisters(a, rules, r);
  return r;
}

}  // namespace nx::udc_ser
