/*
 * Turns the text of a tag address into a descriptor for one device model and its settings, turns a
 * descriptor back into text, and finds the block group of an address. CheckAddress packs its
 * arguments into a Context and runs one Checker, which parses the text, picks the area, and hands
 * over to the check for that area and model. The checks share one descriptor and fill it step by
 * step, so the start address must be set before the range checks and the data type before the
 * array is sized. The first failure ends the check, and its code is returned beside the partly
 * filled descriptor.
 */
#include "drivers/modbus/drv_modbus_rtu/addresses.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/words.h"

namespace nx::modbus_rtu {

namespace area {
bool IsCoil(std::uint8_t code) { return code == kOutputCoils || code == kInputCoils; }
// Areas where a single address stands for a whole four-byte value. The Daniel float codes are
// tested as a range, so they must stay consecutive.
bool Is32BitValueArea(std::uint8_t code) {
  return code == kElliott32 || code == kOmni32Low || code == kOmni32Float || code == kOmni32High ||
         code == kOmni32HighFloat || (code >= kDanielFloatFirst && code <= kDanielFloatLast) ||
         code == kFluidMeterFloat;
}
bool IsOmniText(std::uint8_t code) { return code == kOmniTextReport || code == kOmniTextArchive; }
// Tests a numeric range, so any code numbered between kOmniReportTrigger and kOmniArchivePath
// counts as local.
bool IsOmniLocal(std::uint8_t code) { return code >= kOmniReportTrigger && code <= kOmniArchivePath; }
bool IsOmniPacket(std::uint8_t code) { return code == kOmniCustomPacket || code == kOmniRawArchive; }
// Bytes that one address number carries on the wire. Codes without a case of their own get 2, or 4
// when Is32BitValueArea holds.
int BytesPerAddress(std::uint8_t code) {
  switch (code) {
    case kOmniString8:
    case kDanielDouble:
      return 8;
    case kOmniString16:
      return 16;
    default:
      return Is32BitValueArea(code) ? 4 : 2;
  }
}
}  // namespace area

namespace {

using nx::modbus_address::AddressText;
using nx::modbus_address::Suffix;
using nx::modbus_address::TextProblem;
namespace fc = nx::modbus::fc;

constexpr std::uint32_t kLastRegister = 65535;
// The last start at which a full group of 16 still ends at 65535. The limit applies whatever the
// group's size.
constexpr std::uint32_t kLastCoilGroupStart = 65520;
constexpr std::uint32_t kMaxGroupBits = 16;
constexpr std::uint32_t kMinStringBytes = 2;
constexpr std::uint32_t kMaxStringBytes = 240;
constexpr std::uint32_t kMaxOmniNumber = 65535;
constexpr std::size_t kMaxOmniName = 16;
constexpr std::uint16_t kOmniPacketBlock = 250;
// Addresses per block for areas with wide values. Each cap comes to 240 bytes: 30 * 8, 15 * 16, 30
// * 8 and 60 * 4.
constexpr std::uint16_t kStringAreaCap8 = 30;
constexpr std::uint16_t kStringAreaCap16 = 15;
constexpr std::uint16_t kDoubleAreaCap = 30;
constexpr std::uint16_t k32BitAreaCap = 60;
constexpr std::uint32_t kFirstReport = 9001;
constexpr std::uint32_t kLastReport = 9402;
// Stands in as the start for the archive names, which carry no number. It must lie within
// kFirstReport to kLastReport, because the range check is applied to it too.
constexpr std::uint32_t kArchiveAddress = 9402;

struct Range {
  std::uint32_t first;
  std::uint32_t last;
  bool Holds(std::uint32_t value) const { return value >= first && value <= last; }
};

// What the check of one address works with.
struct Context {
  // Empty when the caller has no model for the device. Holding registers, coil groups and
  // write-only addresses are then refused.
  std::optional<Model> known;
  // Falls back to Model::Modbus when `known` is empty, so a rule meant for a real Modbus device
  // has to test both fields.
  Model model;
  const ModbusDeviceSettings& settings;
  int requestedType;
  // -1 leaves the choice to the check, 1 asks for write access, and other values are taken over as
  // they are.
  int requestedAccess;
};

}  // namespace

// The division rounds down, so a type of fewer than two bytes gives 0. ChooseRegisterType takes 0
// to mean that the type can't be a register value.
std::uint32_t RegisterCount(DATATYPE type) { return static_cast<std::uint32_t>(nx::kit::RegisterValueBytes(type) / 2); }

namespace {

bool Is16Bit(DATATYPE type) { return RegisterCount(type) == 1; }

// Changes only a to z and leaves every other character alone, whatever the locale. All later
// parsing compares with capitals and relies on this.
std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// The check in progress: the descriptor it fills and the code it ends with.
class Checker {
 public:
  explicit Checker(const Context& context) : m_c(context) {
    m_a.model = context.model;
    // Kept in the descriptor because NormalForm has no settings to look at when it numbers a bit.
    m_a.zeroBasedBits = context.settings.zeroBasedBits;
  }

  AddressCheck Run(std::u16string_view text);

 private:
  // Returns the code so that a check can end with `return Fail(...)`, and stores it for callers
  // that only see that a nested check failed and then return m_code.
  int Fail(int code) {
    m_code = code;
    return code;
  }

  // The data type: the fallback when the driver chooses, else one of `allowed`.
  bool ChooseType(DATATYPE fallback, std::initializer_list<DATATYPE> allowed) {
    if (m_c.requestedType == DATATYPE_DEFAULT) {
      m_a.dataType = fallback;
      return true;
    }
    const auto requested = static_cast<DATATYPE>(m_c.requestedType);
    // The list limits only what the user asks for. The fallback isn't looked up in it.
    if (std::find(allowed.begin(), allowed.end(), requested) == allowed.end()) return false;
    m_a.dataType = requested;
    return true;
  }
  // Any type a register value may have, but not Boolean or String.
  bool ChooseRegisterType(DATATYPE fallback) {
    if (m_c.requestedType == DATATYPE_DEFAULT) {
      m_a.dataType = fallback;
      return true;
    }
    const auto requested = static_cast<DATATYPE>(m_c.requestedType);
    // Refusing a count of 0 here also protects CheckRegisterValue, where `registers - 1` would
    // wrap around.
    if (RegisterCount(requested) == 0) return false;
    m_a.dataType = requested;
    return true;
  }
  // Read only: a request for write access gives code 3. `forced`: read only whatever is asked.
  int ChooseAccess(bool readOnly, bool forced = false) {
    // A forced area accepts a request for write access and quietly grants read only, where the
    // plain read-only case below reports an error.
    if (forced) {
      m_a.access = 0;
      return check::kValid;
    }
    if (readOnly && m_c.requestedAccess == 1) return Fail(check::kReadOnly);
    // With no stated access, a writable address gets 1 and a read-only one 0. A stated 0 on a
    // writable address stays 0.
    m_a.access = m_c.requestedAccess == -1 ? (readOnly ? 0 : 1) : m_c.requestedAccess;
    return check::kValid;
  }
  // True when the device's model is in the list, so the list names the models that are refused.
  bool NotForModel(std::initializer_list<Model> models) const {
    return std::find(models.begin(), models.end(), m_c.model) != models.end();
  }

  int CheckOmniNamed(std::u16string_view text);
  int CheckParsed(const AddressText& text);
  int CheckCoils(const AddressText& text);
  int CheckCoilGroup(const AddressText& text);
  int CheckInputRegisters(const AddressText& text);
  int CheckHolding(const AddressText& text);
  int CheckElliott32(const AddressText& text);
  int CheckOmniRegisters(const AddressText& text);
  int CheckDanielRegisters(const AddressText& text);
  int CheckRegisterBit(const AddressText& text);
  int CheckString(const AddressText& text);
  int CheckRegisterValue(const AddressText& text, DWORD blockSize, std::uint32_t lastAllowed);
  int CheckModelArea(std::uint8_t code, std::uint16_t cap, DATATYPE fallback, std::initializer_list<DATATYPE> allowed,
                     bool readOnly = false);
  bool TakeBit(std::uint32_t written);
  // Needs m_a.bit, so it must come after a successful TakeBit.
  void SetRegisterBitMask() {
    m_a.mask = nx::modbus::RegisterBitMask(static_cast<unsigned>(m_a.bit), m_c.settings.modiconBits);
  }
  // Callers compare the element count with the block size first, since the dimensions are narrowed
  // to 16 bits here. The stored type changes from the element's to the array's, so anything that
  // needs the element size has to be worked out before this call.
  void SetArray(const AddressText& text, DATATYPE base) {
    m_a.rows = static_cast<std::uint16_t>(text.rows);
    m_a.columns = static_cast<std::uint16_t>(text.columns);
    m_a.elements = text.rows * text.columns;
    m_a.dataType = static_cast<DATATYPE>(base + kArrayDataTypeOffset);
  }
  // An array with a zero dimension doesn't count as one. The product is taken in 64 bits, because
  // 65536 * 65536 would come out as 0 in 32.
  static bool HasArray(const AddressText& text) {
    return text.suffix == Suffix::Array && std::uint64_t{text.rows} * text.columns != 0;
  }
  static std::uint64_t Elements(const AddressText& text) { return std::uint64_t{text.rows} * text.columns; }

  // Held by reference: the Context must outlive the Checker.
  const Context& m_c;
  ModbusAddress m_a;
  int m_code = check::kValid;
};

// Omni names go to their own parser, everything else through the numeric parsers and CheckParsed.
// Both paths fill the same descriptor.
AddressCheck Checker::Run(std::u16string_view original) {
  const std::u16string text = UpperCase(original);
  // A leading H is left out, so such text goes on to the numeric path instead of being looked up
  // as a name.
  const bool named = m_c.model == Model::Omni && !text.empty() && text[0] >= u'A' && text[0] <= u'Z' && text[0] != u'H';
  const int code = named ? CheckOmniNamed(text) : [&] {
    TextProblem problem{};
    std::optional<AddressText> parsed;
    if (UsesPlainAddresses(m_c.model)) {
      // The test for empty text must come first, before text[0] is read. Plain addresses have to
      // begin with a digit from 1 to 8.
      if (text.empty() || text[0] < u'1' || text[0] > u'8') return Fail(check::kSyntax);
      parsed = nx::modbus_address::ParsePlainAddressText(text, problem);
    } else {
      parsed = nx::modbus_address::ParseAddressText(text, problem);
    }
    if (!parsed) return Fail(problem == TextProblem::OutOfRange ? check::kOutOfRange : check::kSyntax);
    return CheckParsed(*parsed);
  }();
  return {code, m_a};
}

// Applies the rules that all numeric addresses share and then dispatches by area. The order
// matters: the area comes first, then the start address, then the type and suffix rules, since the
// area checks read what is set here.
int Checker::CheckParsed(const AddressText& parsedText) {
  AddressText text = parsedText;
  // Both conditions are needed, because an unknown model also appears as Model::Modbus.
  if (text.writeOnly && (m_c.model != Model::Modbus || !m_c.known)) return Fail(check::kSyntax);
  // For these two models the number alone decides the area: Omni 1500 is a coil and 5101 a holding
  // register, while Daniel 4096 is a register and 6000 a coil.
  if (m_c.model == Model::Omni) text.area = text.address < 3000 ? area::kOutputCoils : area::kHoldingRegisters;
  if (m_c.model == Model::DanielS500) text.area = text.address < 5888 ? area::kHoldingRegisters : area::kOutputCoils;
  if (m_c.model == Model::DynamicFluidMeter && text.area != area::kHoldingRegisters) return Fail(check::kSyntax);

  m_a.hex = text.hex;
  m_a.writeOnly = text.writeOnly;
  m_a.area = text.area;
  // A model that forces one-based addressing overrides the device's setting.
  m_a.zeroBased = m_c.settings.zeroBased && !ForcesOneBasedAddressing(m_c.model);
  // Zero-based devices count from 0 while the text counts from 1: text 1 to 65536 becomes start 0
  // to 65535, and text 0 is refused. Otherwise the number is used unchanged, from 0 to 65535.
  if (m_a.zeroBased) {
    if (text.address < 1 || text.address > kLastRegister + 1) return Fail(check::kOutOfRange);
    m_a.start = text.address - 1;
  } else {
    if (text.address > kLastRegister) return Fail(check::kOutOfRange);
    m_a.start = text.address;
  }

  const int type = m_c.requestedType;
  if (type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DATE) return Fail(check::kBadDataType);
  // Daniel isn't listed because it has a register area of doubles.
  if (type == DATATYPE_DOUBLE &&
      NotForModel({Model::Elliott, Model::Magnetek, Model::Omni, Model::DynamicFluidMeter})) {
    return Fail(check::kBadDataType);
  }
  if (text.suffix == Suffix::CoilGroup && !area::IsCoil(text.area)) return Fail(check::kSyntax);
  // An array such as [0] is treated as a plain address. This has to happen before the dispatch, as
  // the area checks subtract 1 from the element count and rely on it not being 0.
  if (text.suffix == Suffix::Array && !HasArray(text)) text.suffix = Suffix::None;

  switch (text.area) {
    case area::kOutputCoils:
    case area::kInputCoils:
      return text.suffix == Suffix::CoilGroup ? CheckCoilGroup(text) : CheckCoils(text);
    case area::kInputRegisters:
      return CheckInputRegisters(text);
    default:
      // Only this branch refuses an unknown model outright. Plain coils, inputs and input
      // registers are still checked under the Modbus rules.
      if (!m_c.known) return Fail(check::kModelNotServed);
      return CheckHolding(text);
  }
}

int Checker::CheckCoils(const AddressText& text) {
  const bool input = text.area == area::kInputCoils;
  if (text.suffix == Suffix::Bit || text.suffix == Suffix::String) return Fail(check::kSyntax);
  if (input && (m_c.model == Model::Magnetek || text.writeOnly)) return Fail(check::kSyntax);
  if (m_c.model == Model::Omni && !Range{1001, 3000}.Holds(m_a.start)) return Fail(check::kOutOfRange);
  if (m_c.model == Model::DanielS500 && !Range{5888, 8191}.Holds(m_a.start)) return Fail(check::kOutOfRange);
  if (!ChooseType(DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN})) return Fail(check::kBadDataType);
  const DWORD block = input ? m_c.settings.inputCoilBlock : m_c.settings.outputCoilBlock;
  m_a.maxBlock = static_cast<std::uint16_t>(block);
  if (text.suffix == Suffix::Array) {
    const std::uint64_t elements = Elements(text);
    // The sum is in 64 bits and can't wrap. Eight coils from 65530 would end at 65537 and are
    // refused.
    if (elements > block || m_a.start + elements - 1 > kLastRegister) return Fail(check::kBadArraySize);
    SetArray(text, DATATYPE_BOOLEAN);
  }
  // Daniel coils from 6144 on can't be written. The same boundary separates the last two entries
  // of kDanielGroups.
  const bool readOnly = input || (m_c.model == Model::DanielS500 && m_a.start >= 6144);
  if (ChooseAccess(readOnly) != check::kValid) return m_code;
  // The coil's place within its byte: start 10 gives bit 2, mask 0x04.
  m_a.mask = static_cast<std::uint16_t>(1u << (m_a.start % 8));
  m_a.readFunction = input ? fc::kReadDiscreteInputs : fc::kReadCoils;
  if (!input) {
    // An array sets several coils at once, so it takes the multiple-coil function even when
    // function 05 is enabled.
    const bool single = text.suffix != Suffix::Array && m_c.settings.function05;
    m_a.writeFunction = single ? fc::kWriteSingleCoil : fc::kWriteMultipleCoils;
  }
  return check::kValid;
}

// Reads 1 to 16 neighbouring coils as one Word. It is offered only for a known Modbus model, so
// the fallback model doesn't pass.
int Checker::CheckCoilGroup(const AddressText& text) {
  if (m_c.model != Model::Modbus || !m_c.known) return Fail(check::kNotForModel);
  if (text.writeOnly) return Fail(check::kSyntax);
  if (text.groupBits < 1 || text.groupBits > kMaxGroupBits) return Fail(check::kOutOfRange);
  if (!ChooseType(DATATYPE_WORD, {DATATYPE_WORD})) return Fail(check::kBadDataType);
  if (m_a.start > kLastCoilGroupStart) return Fail(check::kOutOfRange);
  const bool input = text.area == area::kInputCoils;
  if (ChooseAccess(input) != check::kValid) return m_code;
  m_a.groupBits = static_cast<std::int32_t>(text.groupBits);
  // A group of 8 from start 20 gets shift 4 and mask 0xFF. The mask isn't shifted itself.
  m_a.bitShift = static_cast<std::uint16_t>(m_a.start % 16);
  // The shift is done in 32 bits, so 16 coils give 0xFFFF.
  m_a.mask = static_cast<std::uint16_t>((1u << text.groupBits) - 1);
  m_a.maxBlock = static_cast<std::uint16_t>(input ? m_c.settings.inputCoilBlock : m_c.settings.outputCoilBlock);
  m_a.readFunction = input ? fc::kReadDiscreteInputs : fc::kReadCoils;
  if (!input) m_a.writeFunction = fc::kWriteMultipleCoils;
  return check::kValid;
}

// Stores the bit as 0 to 15 however the user counts. With one-based bits, 16 becomes 15 and 0 is
// refused.
bool Checker::TakeBit(std::uint32_t written) {
  if (m_c.settings.zeroBasedBits) {
    if (written > 15) return false;
    m_a.bit = static_cast<std::int32_t>(written);
  } else {
    if (written < 1 || written > 16) return false;
    m_a.bit = static_cast<std::int32_t>(written - 1);
  }
  return true;
}

int Checker::CheckInputRegisters(const AddressText& text) {
  if (m_c.model == Model::Magnetek || text.writeOnly) return Fail(check::kSyntax);
  // A string on input registers is reported as out of range, not as a syntax error.
  if (text.suffix == Suffix::String) return Fail(check::kOutOfRange);
  m_a.readFunction = fc::kReadInputRegisters;
  m_a.maxBlock = static_cast<std::uint16_t>(m_c.settings.internalBlock);
  if (text.suffix == Suffix::Bit) {
    if (!TakeBit(text.bit)) return Fail(check::kSyntax);
    if (!ChooseType(DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN})) return Fail(check::kBadDataType);
    SetRegisterBitMask();
    // Input registers can't be written, so a request for write access ends with kReadOnly.
    return ChooseAccess(true);
  }
  if (CheckRegisterValue(text, m_c.settings.internalBlock, kLastRegister) != check::kValid) return m_code;
  return ChooseAccess(true);
}

// A register value of the generic kind (areas 3 and 4): type, array size and range.
int Checker::CheckRegisterValue(const AddressText& text, DWORD blockSize, std::uint32_t lastAllowed) {
  if (!ChooseRegisterType(DATATYPE_WORD)) return Fail(check::kBadDataType);
  const std::uint32_t registers = RegisterCount(m_a.dataType);
  if (text.suffix == Suffix::Array) {
    // Counted in registers, not elements: ten Floats make 20, and that is what must fit the block.
    // It is worked out before SetArray replaces the element type.
    const std::uint64_t total = Elements(text) * registers;
    if (total > blockSize || m_a.start + total - 1 > lastAllowed) return Fail(check::kBadArraySize);
    SetArray(text, m_a.dataType);
    return check::kValid;
  }
  // The last register of the value counts too: a Long at 65535 would need 65536 and is refused.
  if (m_a.start + registers - 1 > lastAllowed) return Fail(check::kOutOfRange);
  return check::kValid;
}

int Checker::CheckRegisterBit(const AddressText& text) {
  if (m_c.model == Model::Omni || m_c.model == Model::DanielS500) return Fail(check::kOutOfRange);
  if (m_c.model == Model::DynamicFluidMeter && Range{7001, 8000}.Holds(m_a.start)) return Fail(check::kOutOfRange);
  if (!TakeBit(text.bit)) return Fail(check::kSyntax);
  if (!ChooseType(DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN})) return Fail(check::kBadDataType);
  SetRegisterBitMask();
  // The mask-write setting takes precedence over function 06 and applies to every model that gets
  // this far. Without it, models other than Modbus use the multiple-register function.
  if (m_c.settings.maskWrites) {
    m_a.writeFunction = fc::kMaskWriteRegister;
  } else {
    const bool single = m_c.model == Model::Modbus && m_c.settings.function06;
    m_a.writeFunction = single ? fc::kWriteSingleRegister : fc::kWriteMultipleRegisters;
  }
  return ChooseAccess(false);
}

int Checker::CheckString(const AddressText& text) {
  if (m_c.model != Model::Modbus && m_c.model != Model::DynamicFluidMeter) return Fail(check::kSyntax);
  if (!ChooseType(DATATYPE_STRING, {DATATYPE_STRING})) return Fail(check::kBadDataType);
  const std::uint32_t n = text.stringLength;
  // The length is in bytes and must fill whole registers, hence even: 2 to 240 bytes are 1 to 120
  // registers.
  if (n < kMinStringBytes || n > kMaxStringBytes || n % 2 != 0) return Fail(check::kOutOfRange);
  const std::uint32_t last = m_a.start + n / 2 - 1;
  if (last > kLastRegister) return Fail(check::kOutOfRange);
  // On this model 7001 to 8000 hold floats. A string may neither start there nor run into them
  // from below: 10 bytes at 6998 would end at 7002.
  if (m_c.model == Model::DynamicFluidMeter &&
      (Range{7001, 8000}.Holds(m_a.start) || (m_a.start <= 7000 && last > 7000))) {
    return Fail(check::kOutOfRange);
  }
  m_a.stringLength = n;
  // Any order other than L, including none stated, means high byte first.
  m_a.stringType = text.stringOrder == u'L' ? StringType::LowFirst : StringType::HighFirst;
  m_a.writeFunction = fc::kWriteMultipleRegisters;
  return ChooseAccess(false);
}

// An address of one of the models' own register areas: one value per address.
int Checker::CheckModelArea(std::uint8_t code, std::uint16_t cap, DATATYPE fallback,
                            std::initializer_list<DATATYPE> allowed, bool readOnly) {
  if (!ChooseType(fallback, allowed)) return Fail(check::kBadDataType);
  // Replaces the general holding area by the model's own code, from which BytesPerAddress learns
  // how wide one address is.
  m_a.area = code;
  // The cap can only lower the user's block size, never raise it.
  m_a.maxBlock = std::min<std::uint16_t>(static_cast<std::uint16_t>(m_c.settings.holdingBlock), cap);
  m_a.writeFunction = fc::kWriteMultipleRegisters;
  // `readOnly` goes in as the forced flag, so a request for write access isn't an error here but
  // ends up read only.
  return ChooseAccess(false, readOnly);
}

int Checker::CheckElliott32(const AddressText& text) {
  if (text.suffix == Suffix::Array) return Fail(check::kNoArrays);
  // The caller admits only 5000 to 6799 and 7000 to 7799, so this picks Long for the first range
  // and Float for the second.
  const DATATYPE fallback = m_a.start < 7000 ? DATATYPE_LONG : DATATYPE_FLOAT;
  return CheckModelArea(area::kElliott32, k32BitAreaCap, fallback,
                        {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_LBCD});
}

// Maps the address to an area by its range. The ranges don't overlap, so the order of the tests
// doesn't matter, and the gaps between them, such as 5000 or 9000, belong to no area.
int Checker::CheckOmniRegisters(const AddressText& text) {
  const std::uint32_t at = m_a.start;
  const auto cap32 = k32BitAreaCap;
  const std::initializer_list<DATATYPE> longTypes = {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_LBCD};
  std::optional<std::uint8_t> code;
  if (Range{3001, 3999}.Holds(at) || Range{13001, 13999}.Holds(at)) code = area::kOmni16;
  if (Range{4001, 4999}.Holds(at)) code = area::kOmniString8;
  if (Range{5001, 5999}.Holds(at)) code = area::kOmni32Low;
  if (Range{6001, 8999}.Holds(at)) code = area::kOmni32Float;
  if (Range{14001, 14999}.Holds(at)) code = area::kOmniString16;
  if (Range{15001, 16999}.Holds(at)) code = area::kOmni32High;
  if (Range{17001, 18999}.Holds(at)) code = area::kOmni32HighFloat;
  if (!code) {
    // Outside every range the error depends on the type asked for: Boolean and String are reported
    // as a bad type, the rest as out of range.
    const int type = m_c.requestedType;
    return Fail(type == DATATYPE_BOOLEAN || type == DATATYPE_STRING ? check::kBadDataType : check::kOutOfRange);
  }
  if (text.suffix == Suffix::Array) return Fail(check::kNoArrays);
  switch (*code) {
    case area::kOmni16:
      // 0xFFFF is no cap at all: the user's block size stands.
      return CheckModelArea(*code, 0xFFFF, DATATYPE_SHORT, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD});
    case area::kOmniString8:
      return CheckModelArea(*code, kStringAreaCap8, DATATYPE_STRING, {DATATYPE_STRING});
    case area::kOmniString16:
      return CheckModelArea(*code, kStringAreaCap16, DATATYPE_STRING, {DATATYPE_STRING});
    case area::kOmni32Low:
    case area::kOmni32High:
      return CheckModelArea(*code, cap32, DATATYPE_LONG, longTypes);
    // The two float areas take the same types as the long ones. Only the type chosen by default
    // differs.
    default:
      return CheckModelArea(*code, cap32, DATATYPE_FLOAT, longTypes);
  }
}

int Checker::CheckDanielRegisters(const AddressText& text) {
  const std::uint32_t at = m_a.start;
  if (text.suffix == Suffix::Array) return Fail(check::kNoArrays);
  if (Range{4096, 4351}.Holds(at)) {
    return CheckModelArea(area::kDanielDouble, kDoubleAreaCap, DATATYPE_DOUBLE, {DATATYPE_DOUBLE}, true);
  }
  // The position in this table becomes part of the area code, so the ranges must keep the order of
  // the codes. 4700 lies in the second range and gets kDanielFloatFirst + 1.
  constexpr Range kFloatRanges[] = {{4352, 4687}, {4688, 4751}, {4752, 4783}, {4784, 5631}};
  for (std::size_t i = 0; i < std::size(kFloatRanges); ++i) {
    if (kFloatRanges[i].Holds(at)) {
      const auto code = static_cast<std::uint8_t>(area::kDanielFloatFirst + i);
      return CheckModelArea(code, k32BitAreaCap, DATATYPE_FLOAT, {DATATYPE_FLOAT});
    }
  }
  return Fail(check::kOutOfRange);
}

int Checker::CheckHolding(const AddressText& text) {
  // Read function and block size are set before any branch, so every check below inherits them.
  // CheckModelArea then lowers the block size where its area has a cap.
  m_a.readFunction = fc::kReadHoldingRegisters;
  m_a.maxBlock = static_cast<std::uint16_t>(m_c.settings.holdingBlock);
  // Bits and strings are settled before the model's own areas, so CheckRegisterBit and CheckString
  // have to refuse the models that don't have them.
  if (text.suffix == Suffix::Bit) return CheckRegisterBit(text);
  if (text.suffix == Suffix::String) return CheckString(text);
  switch (m_c.model) {
    case Model::Omni:
      return CheckOmniRegisters(text);
    case Model::DanielS500:
      return CheckDanielRegisters(text);
    case Model::Elliott:
      // Outside these two ranges an Elliott address is an ordinary register and goes on to the
      // generic check below.
      if (Range{5000, 6799}.Holds(m_a.start) || Range{7000, 7799}.Holds(m_a.start)) return CheckElliott32(text);
      break;
    case Model::DynamicFluidMeter:
      if (text.suffix == Suffix::Array) return Fail(check::kNoArrays);
      if (Range{7001, 8000}.Holds(m_a.start)) {
        return CheckModelArea(area::kFluidMeterFloat, k32BitAreaCap, DATATYPE_FLOAT, {DATATYPE_FLOAT});
      }
      break;
    default:
      break;
  }
  // Keeps a value from reaching into the float area of this model: a Long at 7000 would also cover
  // 7001 and is refused.
  const std::uint32_t last = m_c.model == Model::DynamicFluidMeter && m_a.start <= 7000 ? 7000 : kLastRegister;
  if (CheckRegisterValue(text, m_c.settings.holdingBlock, last) != check::kValid) return m_code;
  // Function 06 writes exactly one register, so arrays and wider types always take the
  // multiple-register function.
  const bool single16 =
      text.suffix != Suffix::Array && Is16Bit(m_a.dataType) && m_c.model == Model::Modbus && m_c.settings.function06;
  m_a.writeFunction = single16 ? fc::kWriteSingleRegister : fc::kWriteMultipleRegisters;
  return ChooseAccess(false);
}

// ---- Omni named addresses ----

struct OmniName {
  const char16_t* name;
  std::uint8_t area;
  bool number;  // carries n
  bool offset;  // carries _o
  bool packet;  // CP or RA: optional bit
  bool canTrigger;
};

// An address must have exactly the parts its entry calls for: "CP2_10" and "CP2_10.3" are
// accepted, "CP2" lacks its offset, and "TA9402" has a number too many.
constexpr OmniName kOmniNames[] = {
    {u"CP", area::kOmniCustomPacket, true, true, true, false},
    {u"RA", area::kOmniRawArchive, true, true, true, false},
    {u"TR", area::kOmniTextReport, true, false, false, true},
    {u"TA", area::kOmniTextArchive, false, false, false, true},
    {u"TRIG_TR", area::kOmniReportTrigger, true, false, false, false},
    {u"TRIG_TA", area::kOmniArchiveTrigger, false, false, false, false},
    {u"PATH_TR", area::kOmniReportPath, true, false, false, false},
    {u"PATH_TA", area::kOmniArchivePath, false, false, false, false},
};

struct OmniText {
  std::u16string name;
  // Left empty when the text has no digits there, so a missing number can be told from a written
  // 0.
  std::optional<std::uint32_t> number;
  std::optional<std::uint32_t> offset;
  std::optional<std::uint32_t> bit;
  bool triggered = false;
};

// Digits of an Omni name's number; false when there are none. `tooLarge` when above 65535.
bool ReadOmniNumber(std::u16string_view text, std::size_t& pos, std::uint32_t& value, bool& tooLarge) {
  const std::size_t start = pos;
  std::uint64_t result = 0;
  for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
    // Stops at 0xFFFFFFFF instead of wrapping, so a very long run of digits can't come back as a
    // small, valid number.
    result = std::min<std::uint64_t>(result * 10 + (text[pos] - u'0'), 0xFFFFFFFF);
  }
  // Only ever switched on: a later number that fits doesn't clear what an earlier one reported.
  tooLarge = tooLarge || result > kMaxOmniNumber;
  value = static_cast<std::uint32_t>(result);
  return pos > start;
}

// Name, n, "_" o, "." b, blanks and "T". False for anything else.
bool ParseOmniText(std::u16string_view text, OmniText& out, bool& tooLarge) {
  std::size_t pos = 0;
  while (pos < text.size() && ((text[pos] >= u'A' && text[pos] <= u'Z') || text[pos] == u'_')) ++pos;
  // Underscores count as part of the name, so "PATH_TR9001" splits into PATH_TR and 9001.
  if (pos == 0 || pos > kMaxOmniName) return false;
  out.name = std::u16string(text.substr(0, pos));
  std::uint32_t value = 0;
  // An underscore after the digits starts the offset instead: "CP1_5" is the name CP, number 1 and
  // offset 5.
  if (ReadOmniNumber(text, pos, value, tooLarge)) {
    out.number = value;
    if (pos < text.size() && text[pos] == u'_') {
      ++pos;
      if (!ReadOmniNumber(text, pos, value, tooLarge)) return false;
      out.offset = value;
    }
  }
  if (pos < text.size() && text[pos] == u'.') {
    ++pos;
    if (!ReadOmniNumber(text, pos, value, tooLarge)) return false;
    out.bit = value;
  }
  // Remembered so that the T needs at least one blank before it: "TR9001 T" is triggered,
  // "TR9001T" is refused.
  const std::size_t beforeBlanks = pos;
  while (pos < text.size() && text[pos] == u' ') ++pos;
  if (pos < text.size() && text[pos] == u'T' && pos > beforeBlanks) {
    out.triggered = true;
    ++pos;
    while (pos < text.size() && text[pos] == u' ') ++pos;
  }
  return pos == text.size();
}

}  // namespace

int Checker::CheckOmniNamed(std::u16string_view text) {
  OmniText parsed;
  bool tooLarge = false;
  if (!ParseOmniText(text, parsed, tooLarge)) return Fail(check::kSyntax);
  // Reported only once the whole text has parsed, so a malformed address with a huge number is
  // still a syntax error.
  if (tooLarge) return Fail(check::kOutOfRange);
  const OmniName* entry = nullptr;
  for (const OmniName& candidate : kOmniNames) {
    if (parsed.name == candidate.name) entry = &candidate;
  }
  // After this test the number and offset are known to be present wherever the entry calls for
  // them, and the code below dereferences them without asking again.
  if (entry == nullptr || parsed.number.has_value() != entry->number || parsed.offset.has_value() != entry->offset ||
      (parsed.bit && !entry->packet) || (parsed.triggered && !entry->canTrigger)) {
    return Fail(check::kSyntax);
  }
  const int type = m_c.requestedType;
  // Named addresses don't pass through CheckParsed, so the types refused for every area are
  // refused here as well.
  if (type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DATE || type == DATATYPE_DOUBLE) {
    return Fail(check::kBadDataType);
  }
  m_a.area = entry->area;
  m_a.triggered = parsed.triggered;
  if (entry->packet) {
    const std::uint32_t n = *parsed.number;
    const bool custom = entry->area == area::kOmniCustomPacket;
    if (n < 1 || n > (custom ? 3u : 12u) || *parsed.offset > 125) return Fail(check::kOutOfRange);
    m_a.omniPacket = n;
    m_a.omniOffset = *parsed.offset;
    // Custom packets 1, 2 and 3 start at 1, 201 and 401, and raw archives 1 to 12 at 701 to 712.
    // Those single addresses have entries of their own in kOmniGroups, so a change here has to be
    // matched there.
    m_a.start = custom ? 1 + 200 * (n - 1) : 700 + n;
    m_a.readFunction = fc::kReadHoldingRegisters;
    m_a.maxBlock = kOmniPacketBlock;
    if (parsed.bit) {
      if (!TakeBit(*parsed.bit)) return Fail(check::kSyntax);
      if (!ChooseType(DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN})) return Fail(check::kBadDataType);
      SetRegisterBitMask();
    } else if (!ChooseType(DATATYPE_SHORT, {DATATYPE_STRING, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG,
                                            DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_BCD, DATATYPE_LBCD})) {
      return Fail(check::kBadDataType);
    }
    return ChooseAccess(true);
  }
  m_a.start = entry->number ? *parsed.number : kArchiveAddress;
  if (!Range{kFirstReport, kLastReport}.Holds(m_a.start)) return Fail(check::kOutOfRange);
  const bool trigger = entry->area == area::kOmniReportTrigger || entry->area == area::kOmniArchiveTrigger;
  // A trigger is a Boolean. Report and archive texts, and the paths, are strings.
  const DATATYPE only = trigger ? DATATYPE_BOOLEAN : DATATYPE_STRING;
  if (!ChooseType(only, {only})) return Fail(check::kBadDataType);
  // Only the text areas get function codes. Triggers and paths keep the descriptor's defaults, and
  // the archive text has a read function but no write function.
  if (area::IsOmniText(entry->area)) {
    m_a.readFunction = kOmniTextRead;
    if (entry->area == area::kOmniTextReport) m_a.writeFunction = kOmniTextWrite;
  }
  return ChooseAccess(entry->area == area::kOmniTextArchive);
}

AddressCheck CheckAddress(std::optional<Model> model, const ModbusDeviceSettings& settings, std::u16string_view text,
                          int dataType, int access) {
  // Lives until Run has returned, as the Checker only refers to it.
  const Context context{model, model.value_or(Model::Modbus), settings, dataType, access};
  return Checker(context).Run(text);
}

CString NormalForm(const ModbusAddress& address) {
  CString text;
  // Undoes TakeBit: stored bit 15 shows as 16 when bits count from 1. The value means something
  // only when the address has a bit, which each use tests first.
  const unsigned shownBit = static_cast<unsigned>(address.bit) + (address.zeroBasedBits ? 0 : 1);
  switch (address.area) {
    case area::kOmniCustomPacket:
    case area::kOmniRawArchive: {
      const WCHAR* name = address.area == area::kOmniCustomPacket ? u"CP" : u"RA";
      if (address.bit >= 0) {
        text.Format(u"%s%u_%u.%u", name, address.omniPacket, address.omniOffset, shownBit);
      } else {
        text.Format(u"%s%u_%u", name, address.omniPacket, address.omniOffset);
      }
      return text;
    }
    case area::kOmniTextReport:
      text.Format(address.triggered ? u"TR%u T" : u"TR%u", address.start);
      return text;
    case area::kOmniTextArchive:
      return CString(address.triggered ? u"TA T" : u"TA");
    case area::kOmniReportTrigger:
      text.Format(u"TRIG_TR%u", address.start);
      return text;
    case area::kOmniArchiveTrigger:
      return CString(u"TRIG_TA");
    case area::kOmniReportPath:
      text.Format(u"PATH_TR%u", address.start);
      return text;
    case area::kOmniArchivePath:
      return CString(u"PATH_TA");
    default:
      break;
  }
  nx::modbus_address::AddressForm form;
  form.writeOnly = address.writeOnly;
  form.hex = address.hex;
  form.plain = UsesPlainAddresses(address.model);
  // CheckModelArea gave these addresses codes of their own, but the user wrote them as holding
  // registers, so they are shown with that digit.
  form.areaDigit = address.area < area::kElliott32 ? address.area : area::kHoldingRegisters;
  // Adds back the 1 that CheckParsed took off, so start 0 on a zero-based device shows as address
  // 1.
  form.shownAddress = address.start + (address.zeroBased ? 1 : 0);
  // Tested before the others because only an array has non-zero rows. The checks set at most one
  // of these suffixes in a descriptor.
  if (address.rows != 0) {
    form.suffix = Suffix::Array;
    form.rows = address.rows;
    form.columns = address.columns;
  } else if (address.groupBits > 0) {
    form.suffix = Suffix::CoilGroup;
    form.groupBits = static_cast<std::uint32_t>(address.groupBits);
  } else if (address.stringType != StringType::None) {
    form.suffix = Suffix::String;
    form.stringLength = address.stringLength;
    form.stringOrder = address.stringType == StringType::LowFirst ? u'L' : u'H';
  } else if (address.bit >= 0) {
    form.suffix = Suffix::Bit;
    form.shownBit = shownBit;
  }
  return nx::modbus_address::FormatAddressText(form);
}

namespace {

struct BlockGroup {
  std::uint8_t group;
  Range range;
};

// First matching entry wins.
constexpr BlockGroup kOmniGroups[] = {
    {125, {1, 1}},        {126, {201, 201}},    {127, {401, 401}},     {128, {701, 701}},    {129, {702, 702}},
    {130, {703, 703}},    {131, {704, 704}},    {132, {705, 705}},     {133, {706, 706}},    {134, {707, 707}},
    {135, {708, 708}},    {136, {709, 709}},    {137, {710, 710}},     {138, {711, 711}},    {139, {712, 712}},
    {1, {1001, 1024}},    {2, {1025, 1088}},    {3, {1101, 1159}},     {101, {1201, 1259}},  {102, {1301, 1359}},
    {103, {1401, 1459}},  {4, {1176, 1199}},    {104, {1276, 1299}},   {105, {1376, 1399}},  {106, {1476, 1499}},
    {5, {1160, 1175}},    {107, {1260, 1275}},  {108, {1360, 1375}},   {109, {1460, 1475}},  {6, {1501, 1599}},
    {7, {1601, 1649}},    {8, {1650, 1699}},    {9, {1700, 1798}},     {10, {1801, 1899}},   {11, {1901, 1967}},
    {12, {2101, 2137}},   {110, {2201, 2237}},  {111, {2301, 2337}},   {112, {2401, 2437}},  {13, {2601, 2623}},
    {14, {2801, 2851}},   {15, {2852, 2862}},   {16, {2865, 2999}},    {17, {3001, 3040}},   {18, {3041, 3056}},
    {19, {3057, 3096}},   {20, {3097, 3099}},   {21, {3737, 3799}},    {22, {3875, 3899}},   {23, {3101, 3152}},
    {113, {3201, 3252}},  {114, {3301, 3352}},  {115, {3401, 3452}},   {24, {3501, 3599}},   {25, {3601, 3608}},
    {26, {3609, 3616}},   {27, {3617, 3624}},   {28, {3625, 3632}},    {29, {3633, 3640}},   {30, {3641, 3648}},
    {31, {3649, 3656}},   {32, {3657, 3664}},   {34, {3701, 3736}},    {35, {3800, 3842}},   {36, {3843, 3848}},
    {37, {3849, 3854}},   {38, {3855, 3860}},   {39, {3861, 3866}},    {40, {3867, 3874}},   {41, {3901, 3999}},
    {42, {4101, 4139}},   {116, {4201, 4239}},  {117, {4301, 4339}},   {118, {4401, 4439}},  {43, {4501, 4599}},
    {44, {4601, 4640}},   {45, {4707, 4710}},   {46, {4801, 4851}},    {47, {4852, 4863}},   {48, {4864, 4875}},
    {49, {4876, 4887}},   {50, {4888, 4899}},   {51, {4901, 4942}},    {52, {5101, 5199}},   {119, {5201, 5299}},
    {120, {5301, 5399}},  {121, {5401, 5499}},  {53, {5501, 5599}},    {54, {5801, 5818}},   {55, {5819, 5824}},
    {56, {5825, 5830}},   {57, {5831, 5836}},   {58, {5837, 5842}},    {59, {5843, 5899}},   {60, {5901, 5973}},
    {61, {5974, 5999}},   {62, {6001, 7000}},   {63, {7001, 7024}},    {64, {7025, 7088}},   {65, {7089, 7099}},
    {66, {7101, 7199}},   {122, {7201, 7299}},  {123, {7301, 7399}},   {124, {7401, 7499}},  {67, {7501, 7599}},
    {68, {7601, 7623}},   {69, {7624, 7699}},   {70, {7701, 7799}},    {71, {7801, 7899}},   {72, {7901, 7918}},
    {73, {7919, 7958}},   {74, {7959, 7966}},   {75, {7967, 7990}},    {76, {7991, 8050}},   {77, {8051, 8079}},
    {78, {8080, 8199}},   {79, {8200, 8223}},   {80, {8224, 8230}},    {81, {8231, 8500}},   {82, {8501, 8599}},
    {83, {8601, 8699}},   {84, {8701, 8799}},   {85, {8801, 8899}},    {86, {8901, 8999}},   {87, {13001, 13013}},
    {88, {13014, 13026}}, {89, {13027, 13039}}, {90, {13040, 13052}},  {91, {13053, 13073}}, {92, {13074, 13084}},
    {93, {13085, 13128}}, {94, {13129, 13160}}, {95, {13161, 13299}},  {96, {13300, 13499}}, {97, {13500, 13999}},
    {98, {14001, 14499}}, {99, {15001, 16999}}, {100, {17001, 18999}},
};
// Catches an entry lost or doubled while the table is edited. The number has to change along with
// the table.
static_assert(std::size(kOmniGroups) == 138);

// Groups 1 to 5 repeat the register ranges of CheckDanielRegisters. 6 and 7 divide the coils where
// the read-only ones begin.
constexpr BlockGroup kDanielGroups[] = {
    {1, {4096, 4351}}, {2, {4352, 4687}}, {3, {4688, 4751}}, {4, {4752, 4783}},
    {5, {4784, 5631}}, {6, {5888, 6143}}, {7, {6144, 8191}},
};

// Must not be used as a group number in either table. The highest there is 139.
constexpr std::uint8_t kNoGroup = 255;

// Scans from the front and takes the array by reference, so its length comes from the type.
// Addresses in a gap, such as Omni 1100 between 1088 and 1101, get kNoGroup.
template <std::size_t N>
std::uint8_t FindGroup(const BlockGroup (&groups)[N], std::uint32_t address) {
  for (const BlockGroup& entry : groups) {
    if (entry.range.Holds(address)) return entry.group;
  }
  return kNoGroup;
}

}  // namespace

std::uint8_t OmniBlockGroup(std::uint32_t address) { return FindGroup(kOmniGroups, address); }
std::uint8_t DanielBlockGroup(std::uint32_t address) { return FindGroup(kDanielGroups, address); }

}  // namespace nx::modbus_rtu
