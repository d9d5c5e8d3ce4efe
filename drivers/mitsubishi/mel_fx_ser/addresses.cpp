/*
 * Turns the text of an FX address into a checked place in the controller's memory. CheckFxAddress
 * drives the work: Parse fills in device, number and suffix, Validate holds them against the
 * controller's ranges and the data type, and Place computes block, offset and bit. The steps share
 * one FxAddress and depend on their order, since Validate uses what Parse stored and Place expects
 * an address that Validate accepted. FxCanonicalForm and FxValueBytes read the finished address.
 */
#include "drivers/mitsubishi/mel_fx_ser/addresses.h"

#include <cstdio>
#include <optional>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::mitsubishi::fx_ser {
namespace {

constexpr int kMaxTextLength = 64;
constexpr int kBitsPerByte = 8;
// Bit devices placed in blocks of 62 bytes: 496 bits a block.
constexpr int kBitsPerBlock = static_cast<int>(kBlockBytes) * kBitsPerByte;

bool IsBitDevice(FxDevice d) { return FxDeviceAt(d).bits; }
bool IsWordType(int t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD; }
// These types fill two registers, which is why RegisterLimit lowers their highest number by one.
bool IsLongType(int t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_FLOAT; }
bool IsRegisterType(int t) { return IsWordType(t) || IsLongType(t); }

// Several prefixes can lead to one device; kind tells the text forms of D and R from their plain
// registers.
struct Prefix {
  std::u16string_view text;
  FxDevice device;
  StringKind kind;
};
// Longest first, so that "TS" is not read as T and "DSH" not as D.
constexpr Prefix kPrefixes[] = {
    {u"DSH", FxDevice::D, StringKind::High}, {u"DSL", FxDevice::D, StringKind::Low},
    {u"RSH", FxDevice::R, StringKind::High}, {u"RSL", FxDevice::R, StringKind::Low},
    {u"TS", FxDevice::TS, StringKind::None}, {u"CS", FxDevice::CS, StringKind::None},
    {u"TR", FxDevice::TR, StringKind::None}, {u"CR", FxDevice::CR, StringKind::None},
    {u"X", FxDevice::X, StringKind::None},   {u"Y", FxDevice::Y, StringKind::None},
    {u"M", FxDevice::M, StringKind::None},   {u"S", FxDevice::S, StringKind::None},
    {u"T", FxDevice::T, StringKind::None},   {u"C", FxDevice::C, StringKind::None},
    {u"D", FxDevice::D, StringKind::None},   {u"R", FxDevice::R, StringKind::None},
};

// The text after the number of a value device: blanks, and " L" after C or D.
bool ReadTail(kit::TextCursor& cursor, FxAddress& a) {
  // Parse has already turned high D numbers into SpecialD, so those get no suffix.
  const bool suffixAllowed = a.device == FxDevice::C || a.device == FxDevice::D;
  while (!cursor.AtEnd()) {
    // A blank must come before the L: "D100 L" is read, "D100L" is refused. Trailing blanks are
    // accepted.
    if (!cursor.Take(u' ')) return false;
    if (suffixAllowed && cursor.Take(u'L')) a.longFlag = true;
  }
  return true;
}

// The length of a text: '.' or ':' and one or two digits, even and 2-64.
bool ReadLength(kit::TextCursor& cursor, FxAddress& a) {
  if (cursor.Take(u':')) {
    a.colon = true;
  } else if (!cursor.Take(u'.')) {
    return false;
  }
  // Two characters fit in one register, hence the even length. ".08" gives 8, while ".7", ".00"
  // and ".66" are refused, as is anything after the digits.
  const auto length = cursor.Number({.maxDigits = 2});
  if (!length || !cursor.AtEnd()) return false;
  a.length = static_cast<int>(*length);
  return a.length >= 2 && a.length <= kMaxTextLength && a.length % 2 == 0;
}

// Works on upper-case text only, which CheckFxAddress provides. Checks the form and not the
// controller's ranges; on false the address may be partly filled.
bool Parse(std::u16string_view text, FxAddress& a) {
  kit::TextCursor cursor(text);
  const Prefix* prefix = nullptr;
  for (const Prefix& p : kPrefixes) {
    if (cursor.TakeKeyword(p.text)) {
      prefix = &p;
      break;
    }
  }
  if (prefix == nullptr) return false;
  a.device = prefix->device;
  a.stringKind = prefix->kind;
  const bool octal = FxDeviceAt(a.device).octal;
  // X and Y numbers are octal, so "X23" is stored as 19.
  const std::size_t digits = octal ? 3 : a.device == FxDevice::R ? 5 : 4;
  const auto number = cursor.Number({.base = octal ? 8u : 10u, .maxDigits = digits});
  if (!number) return false;
  a.number = static_cast<int>(*number);
  // The special ranges are split off before the text and suffix checks, because both depend on the
  // final device.
  if (a.device == FxDevice::D && a.number >= kFxSpecialBase) a.device = FxDevice::SpecialD;
  if (a.device == FxDevice::M && a.number >= kFxSpecialBase) a.device = FxDevice::SpecialM;
  // A text in the special D range fails here as a syntax error, not as out of range.
  if (a.stringKind != StringKind::None) return a.device != FxDevice::SpecialD && ReadLength(cursor, a);
  if (octal || a.device == FxDevice::S) return cursor.AtEnd();
  return ReadTail(cursor, a);
}

DATATYPE DefaultType(const FxAddress& a) {
  if (a.stringKind != StringKind::None) return DATATYPE_STRING;
  switch (a.device) {
    // Counters from kFxFirstLongCounter on hold 32 bits, so their default type is wider.
    case FxDevice::C:
      if (a.longFlag) return DATATYPE_LONG;
      return a.number < kFxFirstLongCounter ? DATATYPE_WORD : DATATYPE_DWORD;
    case FxDevice::D:
    case FxDevice::SpecialD:
      return a.longFlag ? DATATYPE_LONG : DATATYPE_SHORT;
    default:
      return FxDeviceAt(a.device).defaultType;
  }
}

// The highest number of a register value: one less for the 32-bit types.
int RegisterLimit(int highest, int type) { return IsLongType(type) ? highest - 1 : highest; }

int ValidateBit(const FxAddress& a, FxController controller, int type) {
  bool inRange = a.number <= a.highest;
  if (a.device == FxDevice::CS || a.device == FxDevice::CR) {
    // The contacts and coils of the long counters lie beyond the ordinary range, so a number above
    // the highest can still be valid on controllers that have them.
    inRange = inRange || (FxHasHighSpeedCounterBits(controller) && FxLongCounters(controller).Holds(a.number));
  }
  if (a.device == FxDevice::SpecialM) inRange = a.number >= kFxSpecialBase && a.number <= a.highest;
  if (!inRange) return kAddressOutOfRange;
  return type == DATATYPE_BOOLEAN ? kAddressValid : kAddressBadDataType;
}

int ValidateCounter(const FxAddress& a, FxController controller, int type) {
  // Ordinary counters are 16 bits wide and refuse the L suffix. Their range is checked before the
  // type; for the long counters below the type comes first, so a wrong type hides a number that is
  // out of range.
  if (a.number < kFxFirstLongCounter || a.number > kFxLastCounter) {
    if (a.number > a.highest) return kAddressOutOfRange;
    return IsWordType(type) && !a.longFlag ? kAddressValid : kAddressBadDataType;
  }
  if (a.longFlag && type != DATATYPE_LONG) return kAddressBadDataType;
  if (type != DATATYPE_LONG && type != DATATYPE_DWORD) return kAddressBadDataType;
  return FxLongCounters(controller).Holds(a.number) ? kAddressValid : kAddressOutOfRange;
}

int ValidateRegister(const FxAddress& a, int type) {
  // The suffix permits LONG alone, so "D100 L" asked for as DWORD is refused although both are 32
  // bits wide.
  if (a.longFlag && type != DATATYPE_LONG) return kAddressBadDataType;
  if (a.stringKind != StringKind::None) {
    if (a.number + a.length / 2 > a.highest) return kAddressOutOfRange;
    return type == DATATYPE_STRING ? kAddressValid : kAddressBadDataType;
  }
  if (!IsRegisterType(type)) return kAddressBadDataType;
  return a.number <= RegisterLimit(a.highest, type) ? kAddressValid : kAddressOutOfRange;
}

int Validate(FxAddress& a, FxController controller, int type) {
  // No highest number means that the controller lacks the device. Otherwise it is kept in the
  // address, where the range checks and later FxCanonicalForm need it.
  const auto highest = FxHighest(controller, a.device);
  if (!highest) return kAddressNotSupportedByModel;
  a.highest = *highest;
  switch (a.device) {
    case FxDevice::T:
      if (a.number > a.highest) return kAddressOutOfRange;
      return IsWordType(type) ? kAddressValid : kAddressBadDataType;
    case FxDevice::C:
      return ValidateCounter(a, controller, type);
    case FxDevice::D:
    case FxDevice::SpecialD:
    case FxDevice::R:
      return ValidateRegister(a, type);
    default:
      return ValidateBit(a, controller, type);
  }
}

// The value's block, offset, bit and force address in the controller's memory.
void Place(FxAddress& a) {
  // Dereferenced without a check, so Place must run only after Validate has accepted the device
  // for this controller.
  const FxMemoryArea area = *FxProgramPortArea(a.controller, a.device);
  const int relative =
      a.number - (a.device == FxDevice::SpecialM || a.device == FxDevice::SpecialD ? kFxSpecialBase : 0);
  // Splits a byte distance into whole blocks and a rest. For D100 the distance is 200 bytes: the
  // block starts at 186 and the offset is 14.
  const auto inBlocks = [&](std::uint32_t start, std::uint32_t e) {
    a.blockStart = start + e / kBlockBytes * kBlockBytes;
    a.offset = e % kBlockBytes;
    a.byteAddress = start + e;
  };
  if (!IsBitDevice(a.device)) {
    if (a.device == FxDevice::C && a.number >= kFxFirstLongCounter) {
      // Long counters have an area of their own with four bytes each, counted from the first long
      // counter.
      inBlocks(kFxLongCounterBytes, static_cast<std::uint32_t>(a.number - kFxFirstLongCounter) * 4);
    } else {
      inBlocks(area.byteStart, static_cast<std::uint32_t>(relative) * 2);
    }
    return;
  }
  // Takes the full number, not the relative one, so for SpecialM it agrees with the offset only
  // while kFxSpecialBase is a multiple of 8.
  a.bitMask = static_cast<std::uint8_t>(1u << (a.number % kBitsPerByte));
  if (a.device == FxDevice::M || a.device == FxDevice::S) {
    // M500 falls in the second block, since 500 / 496 is 1. Its byte is 62 % 62 = 0 and its mask
    // is 1 << 4.
    a.blockStart = area.byteStart + static_cast<std::uint32_t>(a.number / kBitsPerBlock) * kBlockBytes;
    a.offset = static_cast<std::uint32_t>(a.number / kBitsPerByte) % kBlockBytes;
  } else {
    // The other bit devices are not split: the block starts at the area's start and the offset
    // counts from there.
    a.blockStart = area.byteStart;
    a.offset = static_cast<std::uint32_t>(relative / kBitsPerByte);
  }
  a.byteAddress = a.blockStart + a.offset;
  // Set only for areas that have a bit start; otherwise the field keeps its initial value.
  if (area.bitStart) a.forceAddress = static_cast<std::uint16_t>(*area.bitStart + relative);
}

// Widens byte by byte, which is enough for the ASCII text built here.
std::u16string Wide(const char* text) {
  std::u16string wide;
  for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

}  // namespace

// Returns a kAddress code. On a refusal access is unchanged and dataType changes only for the L
// suffix, but address may be partly filled, so use it only after kAddressValid.
int CheckFxAddress(FxController controller, std::u16string_view text, int& dataType, int& access, FxAddress& address) {
  address = FxAddress{};
  address.controller = controller;
  if (!Parse(kit::UpperAscii(text), address)) return kAddressSyntaxError;
  const int type = dataType == DATATYPE_DEFAULT ? DefaultType(address) : dataType;
  // With the suffix the type is told even when it is refused.
  if (address.longFlag) dataType = DATATYPE_LONG;
  const int code = Validate(address, controller, type);
  if (code != kAddressValid) return code;
  const bool readOnly = FxDeviceAt(address.device).readOnly;
  // Only an explicit request for read and write is refused; when the driver may choose, a
  // read-only device simply gets read-only access.
  if (readOnly && access == kAccessReadWrite) return kAddressReadOnly;
  address.type = static_cast<DATATYPE>(type);
  address.access = access == kAccessDriverChooses ? (readOnly ? kAccessReadOnly : kAccessReadWrite) : access;
  Place(address);
  dataType = type;
  access = address.access;
  return kAddressValid;
}

// Needs an address that passed CheckFxAddress, because the width depends on highest. Different
// spellings of a text meet here: "DSL100:8" and "DSL100.08" both give "DSL0100.08". The L suffix
// is not written.
std::u16string FxCanonicalForm(const FxAddress& a) {
  char text[32];
  const int width = a.highest >= 100 ? 3 : 2;
  const int n = a.number;
  if (a.stringKind != StringKind::None) {
    const char kind = a.stringKind == StringKind::High ? 'H' : 'L';
    std::snprintf(text, sizeof text, "%cS%c%04d.%02d", a.device == FxDevice::R ? 'R' : 'D', kind, n, a.length);
    return Wide(text);
  }
  switch (a.device) {
    case FxDevice::X:
    case FxDevice::Y:
      // Printed in octal again, so the stored 19 comes out as "X023".
      std::snprintf(text, sizeof text, "%s%03o", FxDeviceAt(a.device).name, static_cast<unsigned>(n));
      break;
    case FxDevice::M:
    case FxDevice::SpecialM:
      std::snprintf(text, sizeof text, "M%04d", n);
      break;
    case FxDevice::D:
    case FxDevice::SpecialD:
      std::snprintf(text, sizeof text, "D%04d", n);
      break;
    case FxDevice::R:
      std::snprintf(text, sizeof text, "R%05d", n);
      break;
    case FxDevice::CR:
    case FxDevice::CS:
      std::snprintf(text, sizeof text, "%s%03d", FxDeviceAt(a.device).name, n);
      break;
    default:
      // Pads to the width of the controller's range: T5 becomes "T005" where the highest number is
      // 100 or more, and "T05" otherwise.
      std::snprintf(text, sizeof text, "%s%0*d", FxDeviceAt(a.device).name, width, n);
      break;
  }
  return Wide(text);
}

// The size of the value, not of what is read for it: a text counts its characters, and a bit
// counts as one whole byte.
int FxValueBytes(const FxAddress& address) {
  if (address.stringKind != StringKind::None) return address.length;
  if (address.type == DATATYPE_BOOLEAN) return 1;
  return static_cast<int>(GetDataTypeSize(address.type));
}

}  // namespace nx::mitsubishi::fx_ser
