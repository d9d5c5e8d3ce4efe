/*
 * Turns the text of a tag address into a checked record, and a checked record back into text.
 * MemobusAnalyzeAddress clears the record, loads the device's settings, parses the text and then
 * hands over to the check for the kind of area, which is looked up in kAreas. Settings come first
 * because the checks read the block sizes, the zero-based flag and the slave flag from the record.
 * Each check settles type and access in the caller's variables before it lays out offset, block,
 * mask and functions. A code other than check::kValid ends the analysis at once, possibly with the
 * record and those variables half changed.
 */
#include "drivers/modbus/drv_memobus_plus/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/modbus/memobus.h"
#include "platform/mfc/cstring.h"

namespace nx::memobus_plus {
namespace {

// The steps of parsing and checking the drivers on the network layer share.
using namespace nx::mbplus::address;

namespace mfc = nx::modbus::memobus::fc;
namespace relay = nx::modbus::memobus::relay;

// The extended areas take the numbers 10001 to 29999.
constexpr std::int32_t kExtendedLowest = 10000;
// Offsets are one below the numbers users write: 10001 is offset 10000 and 29999 is offset 29998.
constexpr std::int32_t kExtendedHighest = 29998;
// Bits one array may take.
constexpr std::int64_t kMaxArrayBits = 2040;

// Lookups by character and by code both take the first match, so the two must stay unique in the
// table; the order of the rows does not matter. A write function of 0 goes with a read-only area,
// except for G, which has no functions at all. Relays use one function for single and multiple
// writes, and only their rows have a sub-area.
constexpr AreaRow kAreas[] = {
    {u'0', area::kCoils, AreaKind::Bits, 0, 65535, true, 1, 5, 15, 0},
    {u'1', area::kInputs, AreaKind::Bits, 0, 65535, false, 2, 0, 0, 0},
    {u'D', area::kDCoils, AreaKind::Bits, kExtendedLowest, kExtendedHighest, true, mfc::kReadDCoils, mfc::kWriteDCoil,
     mfc::kWriteDCoils, 0},
    {u'Y', area::kY, AreaKind::Relays, kExtendedLowest, kExtendedHighest, true, mfc::kReadRelays, mfc::kWriteRelays,
     mfc::kWriteRelays, relay::kY},
    {u'Q', area::kQ, AreaKind::Relays, kExtendedLowest, kExtendedHighest, true, mfc::kReadRelays, mfc::kWriteRelays,
     mfc::kWriteRelays, relay::kQ},
    {u'X', area::kX, AreaKind::Relays, kExtendedLowest, kExtendedHighest, false, mfc::kReadRelays, 0, 0, relay::kX},
    {u'P', area::kP, AreaKind::Relays, kExtendedLowest, kExtendedHighest, false, mfc::kReadRelays, 0, 0, relay::kP},
    {u'M', area::kM, AreaKind::Relays, kExtendedLowest, kExtendedHighest, false, mfc::kReadRelays, 0, 0, relay::kM},
    {u'3', area::kInputRegisters, AreaKind::Registers, 0, 65535, false, 4, 0, 0, 0},
    {u'4', area::kHoldingRegisters, AreaKind::Registers, 0, 65535, true, 3, 6, 16, 0},
    {u'7', area::k7Registers, AreaKind::Registers, 0, 65535, true, mfc::kRead7Registers, mfc::kWrite7Register,
     mfc::kWrite7Registers, 0},
    {u'R', area::kRRegisters, AreaKind::Registers, kExtendedLowest, kExtendedHighest, true, mfc::kReadRRegisters,
     mfc::kWriteRRegister, mfc::kWriteRRegisters, 0},
    {u'G', area::kGlobalData, AreaKind::GlobalData, 0, 31, true, 0, 0, 0, 0},
};

int AreaCodeOfCharacter(char16_t c) {
  const auto* row = std::ranges::find(kAreas, c, &AreaRow::character);
  return row != std::end(kAreas) ? row->code : -1;
}

// The types the driver reads at all: no Char, Byte, Double or Date, nor arrays of them or of
// strings.
bool TypeAllowed(int type) {
  // A plain string has to pass here: the element test below refuses DATATYPE_STRING, which is
  // meant for arrays of strings.
  if (type == DATATYPE_DEFAULT || type == DATATYPE_STRING) return true;
  const int element = ScalarType(type);
  if (type < DATATYPE_DEFAULT || type > DATATYPE_LBCD_ARRAY || element == DATATYPE_STRING) return false;
  return element != DATATYPE_CHAR && element != DATATYPE_BYTE && element != DATATYPE_DOUBLE && element <= DATATYPE_LBCD;
}

bool Slave(const MemobusAddress& r) { return r.slavePath != 0; }
bool InRange(const MemobusAddress& r, const AreaRow& row) { return r.offset >= row.lowest && r.offset <= row.highest; }

// Adds one to the offset when the device is not set to zero-based addressing: offset 99 becomes
// 100. Offset and block start move together, so the distance between them, and with it the byte
// offset, stays right. It must therefore run after the block is placed, and once only. Data slave
// offsets point into the adapter's image and stay as they are.
void ZeroBasedAdjust(MemobusAddress& r) {
  if (r.zeroBasedAddressing != 0 || Slave(r)) return;
  ++r.offset;
  ++r.blockStart;
}

// Arrays, block and mask of a bit of a coil or relay area; `row` gives its functions.
int LayOutBits(MemobusAddress& r, int& type, const AreaRow& row) {
  // A block size of 0, the record's default, would divide by zero in the remainder below.
  const std::int32_t block = std::max(r.coilBlock, 1);
  if (HasArray(r)) {
    type = DATATYPE_BOOLEAN_ARRAY;
    const std::int64_t count = std::int64_t{r.rows} * r.columns;
    // An array has to fit in one block, end at offset 65535 at the latest and stay within 2040
    // bits, which is 255 bytes. The count is 64 bits wide so that rows times columns cannot
    // overflow before it is compared.
    if (count > block || r.offset + count - 1 > 65535 || count > kMaxArrayBits) return check::kArraySize;
    r.elementCount = static_cast<std::int32_t>(count);
  }
  const std::int32_t offset = r.offset;
  r.bitMask = static_cast<std::uint16_t>(1u << (offset % 8));
  // For a data slave the offset becomes a byte position and the mask picks the bit: offset 45
  // gives byte 5 and mask 0x20. Block and functions stay unset.
  if (Slave(r)) {
    r.offset = offset / 8;
    return check::kValid;
  }
  r.itemBytes = 1;
  // The block starts at the multiple of the block size at or below the offset. Offset 45 with
  // blocks of 32 gives block start 32, byte offset 13 / 8 = 1 and mask 1 << 5 = 0x20.
  r.blockStart = static_cast<std::uint16_t>(offset - offset % block);
  r.byteOffset = static_cast<std::uint16_t>((offset - r.blockStart) / 8);
  r.readFunction = row.readFunction;
  r.writeFunction = HasArray(r) ? row.multipleWriteFunction : row.writeFunction;
  ZeroBasedAdjust(r);
  return check::kValid;
}

// The last offset an array of area R may reach: the bank it starts in ends before 20000 or
// before 29999 (a register earlier for 32-bit elements).
std::int64_t LastRArrayEnd(std::int32_t offset, int registersPerElement) {
  const std::int64_t end = offset < 20001 ? 19999 : 29999;
  return registersPerElement == 2 ? end - 1 : end;
}

}  // namespace

std::span<const AreaRow> Areas() { return kAreas; }

const AreaRow* AreaOfCode(std::uint16_t code) {
  const auto* row = std::ranges::find(kAreas, code, &AreaRow::code);
  return row != std::end(kAreas) ? row : nullptr;
}

int MemobusParseAddressText(std::u16string_view text, MemobusAddress& r) {
  // Decimal numbers only, and no packed coils or write-only mark.
  constexpr TextGrammar kGrammar{.areaOf = AreaCodeOfCharacter};
  TextExtras extras;
  return ParseAddressText(text, kGrammar, r, extras) ? 1 : 0;
}

void MemobusLoadAddressSettings(const AddressContext& context, MemobusAddress& r) {
  const DeviceSettings& s = context.settings;
  r.coilBlock = static_cast<std::int32_t>(s.coilBlock);
  r.registerBlock = static_cast<std::int32_t>(s.registerBlock);
  r.zeroBasedAddressing = s.zeroBased ? 1 : 0;
  r.firstWordLow = s.firstWordLow ? 1 : 0;
  // The second character of the device ID decides, in either case; the length is tested first so
  // that a shorter ID is not indexed past its end.
  r.slavePath = context.deviceId.size() > 1 && nx::kit::UpperAscii(context.deviceId[1]) == u'S' ? 1 : 0;
  r.modelIndex = context.modelIndex;
}

int MemobusCheckBitAddress(MemobusAddress& r, int& type, int& access) {
  // The row is used without a null test, so the area must be a code of kAreas, as
  // AreaCodeOfCharacter gives it. The same holds for the relay and register checks.
  const AreaRow& row = *AreaOfCode(r.area);
  type = ScalarType(type);
  if (r.bit != -1) return check::kSyntax;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return check::kBadType;
  if (r.area == area::kDCoils && (Slave(r) || !InRange(r, row))) return check::kSyntax;
  // On a data slave even the inputs of area 1 may be written, since the row's read-only default
  // counts only for addresses on the network.
  if (const int code = ResolveAccess(access, Slave(r) || row.readWrite)) return code;
  return LayOutBits(r, type, row);
}

int MemobusCheckRelayAddress(MemobusAddress& r, int& type, int& access) {
  const AreaRow& row = *AreaOfCode(r.area);
  type = ScalarType(type);
  if (r.bit != -1 || !InRange(r, row)) return check::kSyntax;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return check::kBadType;
  // Relays do not exist on a data slave. The type is tested first, so a wrong type is reported as
  // such even there.
  if (Slave(r)) return check::kSyntax;
  if (const int code = ResolveAccess(access, row.readWrite)) return code;
  return LayOutBits(r, type, row);
}

int MemobusCheckRegisterAddress(MemobusAddress& r, int& type, int& access) {
  const AreaRow& row = *AreaOfCode(r.area);
  // Area 3 takes no strings. With a string order set, r.bit holds the string's length and not a
  // bit number, which is why the tests below look at stringOrder before they look at the bit.
  const bool strings = r.area != area::kInputRegisters;
  const bool stringOrder = r.stringOrder != 0;
  if (type == DATATYPE_STRING && !(strings && stringOrder)) return check::kBadType;
  if (type == DATATYPE_DEFAULT) {
    if (stringOrder && !strings) return check::kSyntax;
    // The form of the address picks the default type: a string order gives a string, a bit number
    // a boolean, and a plain register or array starts from a word.
    type = stringOrder ? DATATYPE_STRING : (r.bit != -1 ? DATATYPE_BOOLEAN : DATATYPE_WORD);
  }
  if (const int code = ResolveAccess(access, Slave(r) || row.readWrite)) return code;
  if (!strings && stringOrder) return check::kSyntax;
  if (Slave(r) && r.bit != -1 && !stringOrder && (r.area == area::k7Registers || r.area == area::kRRegisters)) {
    return check::kSyntax;
  }
  if (r.area == area::kRRegisters && !InRange(r, row)) return check::kSyntax;
  const std::int32_t block = std::max(r.registerBlock, 1);
  if (!HasArray(r)) {
    type = ScalarType(type);
    if (stringOrder) {
      if (type != DATATYPE_STRING) return check::kBadType;
      if (!StringLengthInRange(r.bit)) return check::kOutOfRange;
    } else if (r.bit != -1) {
      if (type != DATATYPE_BOOLEAN) return check::kBadType;
      if (r.bit > 15) return check::kOutOfRange;
      // The mask is kept with its bytes swapped: bit 3 is 0x0008 and is stored as 0x0800. OnReply
      // in engine.cpp swaps the tag's mask back before it changes a register.
      r.bitMask = SwapBytes(static_cast<std::uint16_t>(1u << r.bit));
    } else {
      if (type == DATATYPE_BOOLEAN) return check::kBadType;
      // A 32-bit value also takes the next register, so offset 65534 is the last that leaves room
      // for both.
      if (Is32Bit(type) && r.offset > 65534) return check::kOutOfRange;
    }
  } else {
    if (r.bit != -1 || stringOrder) return check::kSyntax;
    const std::optional<std::int64_t> count = ArrayRegisters(r, type);
    if (!count) return check::kBadType;
    // The count is in registers, not elements, because a 32-bit element takes two. The block size
    // limits it just as it limits an array of bits.
    if (*count > block || r.offset + *count - 1 > 65534) return check::kArraySize;
    if (r.area == area::kRRegisters && r.offset + *count > LastRArrayEnd(r.offset, RegistersOf(ScalarType(type)))) {
      return check::kArraySize;
    }
    r.elementCount = static_cast<std::int32_t>(*count);
  }
  PlaceInRegisterBlock(r, block);
  r.readFunction = row.readFunction;
  // In area 4 a word or a bit is written with function 6, and a 32-bit value, a string or an array
  // with 16. A bit counts as single because its whole register is written back.
  const bool single = !HasArray(r) && (type == DATATYPE_BOOLEAN || Is16Bit(type));
  r.writeFunction = single ? row.writeFunction : row.multipleWriteFunction;
  ZeroBasedAdjust(r);
  return check::kValid;
}

int MemobusCheckGlobalDataAddress(MemobusAddress& r, int& type, int& access) {
  if (Slave(r)) return check::kOutOfRange;
  if (r.bit != -1 || r.stringOrder != 0) return check::kSyntax;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
  if (ScalarType(type) == DATATYPE_BOOLEAN || type == DATATYPE_STRING) return check::kBadType;
  if (const int code = ResolveAccess(access, true)) return code;
  if (r.offset > 31) return check::kOutOfRange;
  if (!HasArray(r)) {
    type = ScalarType(type);
    // There are 32 global data words, 0 to 31, so a 32-bit value can start at word 30 at the
    // latest.
    if (Is32Bit(type) && r.offset > 30) return check::kOutOfRange;
  } else if (const int code = GlobalDataArray(r, type)) {
    return code;
  }
  LayOutGlobalData(r);
  return check::kValid;
}

int MemobusAnalyzeAddress(const AddressContext& context, std::u16string_view text, int& dataType, int& access,
                          MemobusAddress& record) {
  record = MemobusAddress{};
  if (!TypeAllowed(dataType)) return check::kBadType;
  MemobusLoadAddressSettings(context, record);
  // Syntax is tested before the model, so a malformed address on an unknown model is reported as a
  // syntax error.
  if (MemobusParseAddressText(text, record) == 0) return check::kSyntax;
  if (context.modelIndex != 0) return check::kBadModel;
  // Arrays of no elements.
  if (record.rows == 0 || record.columns == 0) return check::kArraySize;
  switch (AreaOfCode(record.area)->kind) {
    case AreaKind::Bits:
      return MemobusCheckBitAddress(record, dataType, access);
    case AreaKind::Relays:
      return MemobusCheckRelayAddress(record, dataType, access);
    case AreaKind::Registers:
      return MemobusCheckRegisterAddress(record, dataType, access);
    case AreaKind::GlobalData:
      return MemobusCheckGlobalDataAddress(record, dataType, access);
  }
  return check::kSyntax;
}

std::u16string NormalForm(const MemobusAddress& r, int dataType) {
  const AreaRow* row = AreaOfCode(r.area);
  const WCHAR areaChar = row != nullptr ? row->character : u'?';
  // The number as parsed is shown, not the offset, which the checks may have raised by one or
  // turned into a byte position.
  const auto number = static_cast<unsigned>(r.number);
  const bool text = ScalarType(dataType) == DATATYPE_STRING;
  CString shown;
  // Number 100 of area 4 gives 400100, its bit 3 gives 400100.3, and a string of length 20 with
  // order 1 gives 400100.20H. An array of ten in one row gives 400100 [10], and one of two rows by
  // five 400100 [2][5].
  if (r.stringOrder != 0 && r.bit != -1 && text) {
    shown.Format(u"%c%05u.%u%c", areaChar, number, static_cast<unsigned>(r.bit), r.stringOrder == 1 ? u'H' : u'L');
  } else if (r.bit != -1) {
    shown.Format(u"%c%05u.%u", areaChar, number, static_cast<unsigned>(r.bit));
  } else if (r.elementCount != 0 && !text && r.rows == 1) {
    shown.Format(u"%c%05u [%u]", areaChar, number, static_cast<unsigned>(r.columns));
  } else if (r.elementCount != 0 && !text) {
    shown.Format(u"%c%05u [%u][%u]", areaChar, number, static_cast<unsigned>(r.rows), static_cast<unsigned>(r.columns));
  } else {
    shown.Format(u"%c%05u", areaChar, number);
  }
  return {static_cast<const WCHAR*>(shown), static_cast<std::size_t>(shown.GetLength())};
}

}  // namespace nx::memobus_plus
