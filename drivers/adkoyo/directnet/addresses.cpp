/*
 * Checks a tag address given as text against the device model and resolves it to the reference of
 * its memory word: data type character, page, base, offset, bit mask and area code. CheckAddress
 * splits the text once, and the prefix then selects one of three paths: bit forms, V-memory or
 * registers. Each path also replaces a default type or access in the caller's variables as it
 * goes, so these may have changed even when an error is returned. Ranges are tested on the digits
 * as written, while references are computed from their octal value.
 */
#include "drivers/adkoyo/directnet/addresses.h"

#include "common/values/datatype.h"
#include "drivers/adkoyo/directnet/memory_ranges.h"
#include "drivers/adkoyo/directnet/models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::directnet {
namespace {

constexpr int kMaxBit = 31;
// Room for 128 words or 64 double words.
constexpr int kMaxArrayBytes = 256;
constexpr int kReadOnly = 0;
constexpr int kReadWrite = 1;
// As the incoming access, this asks the check to choose; the choice is written back over it.
constexpr int kDefaultAccess = -1;
// The notation's prefixes after the bit forms (in the order of BitForm).
constexpr std::size_t kRegisterPrefix = kBitFormCount;
constexpr std::size_t kVMemoryPrefix = kBitFormCount + 1;

// An element number: its digits read as written and as octal, a bit after '.', array dimensions.
struct ElementNumber {
  // For V2000, `written` is 2000 and `value` is octal 2000, that is 1024 or 0x400.
  std::uint32_t written = 0;
  std::uint16_t value = 0;
  // -1 means no '.' was given, which keeps it apart from bit 0.
  int bit = -1;
  bool array = false;
  int rows = 0;
  int columns = 0;
};

ElementNumber NumberOf(const koyo::AddressParts& parts) {
  return {.written = parts.decimal,
          .value = static_cast<std::uint16_t>(parts.octal),
          .bit = parts.dot ? static_cast<int>(parts.dotNumber) : -1,
          .array = parts.HasBrackets(),
          .rows = static_cast<int>(parts.rows),
          .columns = static_cast<int>(parts.columns)};
}

bool IsScalarType(int type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:
      return false;
  }
}

// Relies on the array types being numbered in one run from Short to LBCD; the double array is
// taken out of it.
bool IsArrayType(int type) {
  return type >= DATATYPE_SHORT_ARRAY && type <= DATATYPE_LBCD_ARRAY && type != DATATYPE_DOUBLE_ARRAY;
}

bool IsServedType(int type) { return type == DATATYPE_DEFAULT || IsScalarType(type) || IsArrayType(type); }

// The fields of the word `wordOffset` words into the area that starts at `areaStart`.
void SetReference(DirectNetAddress& out, std::uint16_t areaStart, std::uint16_t wordOffset, int area) {
  // An area start packs the page in its high byte and the base in its low byte: 0x4181 gives page
  // 0x41 and base 0x81.
  out.page = static_cast<std::uint8_t>(areaStart >> 8);
  out.base = static_cast<std::uint16_t>(areaStart & 0xFF);
  out.offset = wordOffset;
  out.areaCode = area;
}

struct WordArea {
  std::uint16_t start;
  int area;
};

// SR and IO fall to the default, but CheckBitForm has already refused them for the models that get
// here.
constexpr WordArea Dl205BitArea(BitForm form) {
  switch (form) {
    case BitForm::X:
      return {0x4101, 1};
    case BitForm::Y:
      return {0x4141, 2};
    case BitForm::C:
      return {0x4181, 5};
    case BitForm::S:
      return {0x4201, 6};
    case BitForm::T:
      return {0x4241, 22};
    case BitForm::CT:
      return {0x4261, 23};
    case BitForm::SP:
      return {0x4281, 4};
    case BitForm::GX:
      return {0x4001, 7};
    case BitForm::GY:
      return {0x4081, 37};
    default:
      return {0, 0};
  }
}

// The last sixteen C, GX and GY bits of the largest models lie past their area's page.
bool LastSixteen(const ElementNumber& n) { return n.written >= 3760 && n.written <= 3777; }

// The low four bits of the octal value pick the bit and the rest count words: C25 is 21, so offset
// 1 and mask 0x20.
void Dl205BitFields(BitForm form, int model, const ElementNumber& n, DirectNetAddress& out) {
  out.dataTypeChar = '1';
  out.bitMask = 1 << (n.value & 15);
  const bool largest = model == kDl260 || model == kDl450;
  // By the general rule C3760 (octal value 2032) would be word 127 from 0x4181, which is 0x4200
  // and so on the next page. Base plus offset would no longer fit in the low byte, hence a start
  // of its own with offset 0. GX and GY reach 0x4080 and 0x4100 the same way. The bit mask set
  // above still holds.
  if (form == BitForm::C && largest && LastSixteen(n)) return SetReference(out, 0x4200, 0, 34);
  if (form == BitForm::GX && (largest || model == kDl06) && LastSixteen(n)) return SetReference(out, 0x4080, 0, 39);
  if (form == BitForm::GY && LastSixteen(n)) return SetReference(out, 0x4100, 0, 38);
  const WordArea area = Dl205BitArea(form);
  SetReference(out, area.start, static_cast<std::uint16_t>(n.value >> 4), area.area);
}

// The subtractions below bring the first number of an area to offset 0 and are done unsigned, so a
// number under the area's start would wrap. The range check in CheckBitForm must therefore come
// first.
void Dl305BitFields(BitForm form, const ElementNumber& n, DirectNetAddress& out) {
  out.dataTypeChar = '3';
  out.protocolModel = kDl305ProtocolModel;
  const unsigned v = n.value;
  out.bitMask = 1 << (v & 15);
  auto set = [&](std::uint16_t base, unsigned offset, int area) {
    SetReference(out, base, static_cast<std::uint16_t>(offset), area);
  };
  switch (form) {
    case BitForm::C:
      // C160 has octal value 112, word 7, and so gets offset 0 from base 0x0F; C1000 starts again
      // at offset 0 from base 0x41.
      return n.written >= 1000 ? set(0x41, (v & 0xFF) >> 4, 34) : set(0x0F, ((v & 0xFF) >> 4) - 7, 5);
    case BitForm::CT:
      return set(0x31, (v >> 4) - 24, 23);
    case BitForm::SP:
      // This return must come before the mask is replaced: SP1070 keeps its four-bit position and
      // is bit 8 of its word, whereas SP770, which also ends in 8, becomes bit 0 through the
      // three-bit mask.
      if (n.written >= 1070) return set(0x47, 0, 36);
      out.bitMask = 1 << (v & 7);
      return n.written >= 770 ? set(0x40, 0, 35) : set(0x20, 0, 4);
    case BitForm::SR:
      return set(0x21, (v >> 4) & 15, 24);
    case BitForm::IO:
      return n.written >= 700 ? set(0x39, ((v >> 4) & 15) - 12, 33) : set(0x01, (v >> 4) & 15, 32);
    default:
      return;
  }
}

int CheckBitForm(BitForm form, int model, const ElementNumber& n, int& type, int& access, DirectNetAddress& out) {
  const bool dl305Only = form == BitForm::SR || form == BitForm::IO;
  if (dl305Only && !IsDl305(model)) return kAddressSyntaxError;
  if (n.bit >= 0) return kAddressSyntaxError;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (access == kDefaultAccess) access = kReadWrite;
  const auto ranges = BitFormRanges(form, model);
  // No ranges means that the model lacks this form altogether, which counts as a syntax error, not
  // as a number out of range.
  if (ranges.empty()) return kAddressSyntaxError;
  if (!InRanges(ranges, n.written)) return kAddressOutOfRange;
  if (IsDl305(model)) {
    Dl305BitFields(form, n, out);
  } else {
    Dl205BitFields(form, model, n, out);
  }
  return kAddressValid;
}

// Applies only when no type was asked for: V1000 then becomes BCD and V2000 Short.
bool VDefaultsToBcd(std::uint32_t written) { return written <= 377 || (written >= 1000 && written <= 1177); }

bool VMemoryHas(int model, std::uint32_t written) {
  return VMemoryUpTo65535(model) ? written <= 65535 : InRanges(VMemoryRanges(model), written);
}

// `base` is a multiple of 0x20 within a page: 0x00 and 0x20 give 8 and 9, 0x40 to 0xE0 give 16 to
// 21.
int VAreaCode(std::uint16_t base) { return base < 0x40 ? 8 + base / 0x20 : 16 + (base - 0x40) / 0x20; }

int CheckVMemory(int model, const ElementNumber& n, int& type, int& access, DirectNetAddress& out) {
  // The checks below work on the element's type. The array type is restored at the end, and only
  // for an address with brackets.
  type = ScalarType(type);
  if (type == DATATYPE_DEFAULT) type = VDefaultsToBcd(n.written) ? DATATYPE_BCD : DATATYPE_SHORT;
  if (!IsScalarType(type) || type == DATATYPE_CHAR || type == DATATYPE_BYTE) return kAddressBadDataType;
  if (n.array) {
    if (n.rows == 0 || n.columns == 0) return kAddressOutOfRange;
    // [8][16] of Word is exactly 256 bytes and passes; the same dimensions of DWord make 512 and
    // are refused.
    const long bytes = static_cast<long>(GetDataTypeSize(static_cast<DATATYPE>(type))) * n.rows * n.columns;
    if (bytes > kMaxArrayBytes) return kAddressOutOfRange;
    out.arrayRows = n.rows;
    out.arrayColumns = n.columns;
    out.arrayBytes = static_cast<int>(bytes);
  }
  // A Boolean in V-memory must name its bit, and there are no Boolean arrays.
  if (type == DATATYPE_BOOLEAN && (n.bit < 0 || n.array)) return kAddressSyntaxError;
  if (n.bit >= 0) {
    const bool sixteen = type == DATATYPE_BOOLEAN || type == DATATYPE_SHORT || type == DATATYPE_WORD;
    const bool thirtyTwo = type == DATATYPE_LONG || type == DATATYPE_DWORD;
    // The 32-bit integers take bits up to 31, which CheckAddress has already enforced; Float, BCD
    // and LBCD take none.
    if (!(sixteen && n.bit <= 15) && !thirtyTwo) return kAddressSyntaxError;
    out.bitMask = static_cast<std::int32_t>(1u << n.bit);
  }
  if (access == kDefaultAccess) access = kReadWrite;
  // Comes after the type checks, so a wrong type is reported first even on a model refused here.
  if (IsDl305(model)) return kAddressSyntaxError;
  if (!VMemoryHas(model, n.written)) return kAddressOutOfRange;
  // References count from 1, and the 1 is added before the split so that a carry reaches the page.
  // V2000 (0x400) becomes 0x0401: page 4, base 0x00, offset 1. V2037 (0x41F) becomes 0x0420: base
  // 0x20, offset 0, the first word of the next block of 32.
  const auto reference = static_cast<std::uint16_t>(n.value + 1);
  const auto low = static_cast<std::uint16_t>(reference & 0xFF);
  out.dataTypeChar = '1';
  out.page = static_cast<std::uint8_t>(reference >> 8);
  out.base = static_cast<std::uint16_t>(low & ~0x1F);
  out.offset = static_cast<std::uint16_t>(low - out.base);
  out.areaCode = VAreaCode(out.base);
  // Must stay last, since the size and type checks above need the scalar type. It relies on each
  // array type lying at the same distance from its scalar type.
  if (n.array) type += DATATYPE_STRING_ARRAY;
  return kAddressValid;
}

struct RegisterArea {
  std::uint32_t low, high;  // as written
  std::uint8_t dataTypeChar;
  std::uint16_t base;
  unsigned subtract;  // from the low byte of the octal value
  bool halve;         // two registers a word
  int area;
  bool wordAddressed;
  bool dl340Only;
};

// `subtract` is the low byte of the area's first register in octal, which puts that register at
// offset 0: register 500 is 0x140, hence 0x40. The ranges do not overlap, so the order of the rows
// does not matter.
constexpr RegisterArea kRegisterAreas[] = {
    {0, 37, '3', 0x01, 0x00, true, 40, false, false},   {70, 77, '3', 0x39, 0x38, true, 41, false, false},
    {100, 107, '3', 0x41, 0x40, true, 48, false, true}, {400, 477, '1', 0x41, 0x00, true, 49, true, false},
    {500, 577, '1', 0x61, 0x40, true, 50, true, false}, {600, 677, '1', 0x01, 0x80, false, 51, true, false},
    {700, 777, '1', 0x81, 0xC0, true, 52, true, true},
};

// These registers take a whole word each, so the limits on odd registers do not apply to them.
bool IsTimerRegister(std::uint32_t written) { return written >= 600 && written <= 677; }

bool IsFixedReadOnly(int model, std::uint32_t written) {
  return (written >= 574 && written <= 577) || (model == kDl340 && written >= 770 && written <= 777);
}

int CheckRegister(int model, const ElementNumber& n, int& type, int& access, DirectNetAddress& out) {
  if (!IsDl305(model) || n.bit >= 0) return kAddressSyntaxError;
  const bool timer = IsTimerRegister(n.written);
  const bool odd = (n.value & 1) != 0;
  if (type == DATATYPE_DEFAULT) type = timer ? DATATYPE_BCD : DATATYPE_SHORT;
  if (!IsScalarType(type) || type == DATATYPE_BOOLEAN) return kAddressBadDataType;
  const bool byte = type == DATATYPE_BYTE;
  if (access == kDefaultAccess) {
    // An odd register is the second half of a word, so unless it is a timer register it defaults
    // to read only, as does anything read as a Byte.
    access = (!odd || timer) && !byte && !IsFixedReadOnly(model, n.written) ? kReadWrite : kReadOnly;
  }
  const RegisterArea* area = nullptr;
  for (const RegisterArea& candidate : kRegisterAreas) {
    if (n.written >= candidate.low && n.written <= candidate.high && (!candidate.dl340Only || model == kDl340))
      area = &candidate;
  }
  if (area == nullptr) return kAddressOutOfRange;
  // The default chosen above never trips this; it refuses a caller that asked for read/write where
  // only reading is allowed.
  if (access == kReadWrite && ((odd && !byte && !timer) || IsFixedReadOnly(model, n.written) || byte))
    return kAddressReadOnly;
  // Registers 502 (0x142) and 503 (0x143) give 2 and 3, and halving puts both at offset 1 from
  // base 0x61; `oddByte` then tells them apart. Register 601 (0x181) is not halved and gets offset
  // 1 with `oddByte` false.
  const unsigned low = (n.value & 0xFFu) - area->subtract;
  out.dataTypeChar = area->dataTypeChar;
  out.protocolModel = kDl305ProtocolModel;
  out.wordAddressed = area->wordAddressed;
  SetReference(out, area->base, static_cast<std::uint16_t>(area->halve ? low >> 1 : low), area->area);
  out.oddByte = odd && !timer;
  out.byteAccess = byte;
  return kAddressValid;
}

}  // namespace

// `out` is cleared first but may be partly filled when a check fails later, so it is meaningful
// only with kAddressValid.
int CheckAddress(int model, std::u16string_view text, int& type, int& access, DirectNetAddress& out) {
  out = DirectNetAddress{};
  if (!IsServedType(type)) return kAddressBadDataType;
  if (model < 0 || model >= kModelCount || text.empty() || kit::HasControlCharacter(text)) return kAddressSyntaxError;
  // The DL305 paths replace this with the one protocol model they share.
  out.protocolModel = static_cast<std::uint8_t>(model);
  koyo::AddressParts parts;
  if (koyo::ReadAddressParts(text, koyo::kDirectNetNotation, parts) != koyo::PartsRead::Read)
    return kAddressSyntaxError;
  // Must precede NumberOf, which narrows the bit number to an int in which -1 means no bit.
  if (parts.dot && parts.dotNumber > kMaxBit) return kAddressSyntaxError;
  const ElementNumber n = NumberOf(parts);
  if (parts.prefix == kVMemoryPrefix) return CheckVMemory(model, n, type, access, out);
  // Only V-memory takes brackets.
  if (n.array) return kAddressSyntaxError;
  if (parts.prefix == kRegisterPrefix) return CheckRegister(model, n, type, access, out);
  // The remaining prefix indexes are the BitForm values themselves, so the notation's prefix order
  // and the enumeration must change together.
  return CheckBitForm(static_cast<BitForm>(parts.prefix), model, n, type, access, out);
}

}  // namespace nx::directnet
