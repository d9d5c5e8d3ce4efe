/*
 * Holds the device settings of the driver: the schema of the saved record, the limits and defaults
 * for each card, and the settings object built on them. The bound card is a single flag shared by
 * the whole module. New records, defaults and the fix-up of a record read it at the moment they
 * run, so it has to be set before devices are made or loaded. With the Hilscher card, defaults and
 * fixed-up records pass through WithHilscherRules.
 */
#include "drivers/modbus/drv_modbus_plus/settings.h"

#include <algorithm>
#include <atomic>

#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_plus/strings.h"

namespace nx::modbus_plus {
namespace {

using nx::modbus_settings::RecordAt;
using S = DeviceSettings;

// Atomic, so that one thread may read the flag while another sets it. False selects the limits in
// kCardLimits.
std::atomic<bool> g_hilscher{false};

// No field has an XML form: an XML project carries none of these settings.
template <std::size_t N>
constexpr std::array<nx::kit::Field<S>, N> RecordOnly(std::array<nx::kit::Field<S>, N> fields) {
  for (auto& field : fields) field = field.InXml(nx::kit::XmlKind::None, nullptr, nullptr);
  return fields;
}

// The record: block sizes, zero-based addressing and first word low (version 0), the import
// file and options (1), zero-based bits, Modicon ordering and byte order (2), first dword
// low, function 06 and mask writes (3), function 05 (4).
constexpr auto kFields = [] {
  // Each RecordAt pairs a place in the record with the version that added it; function 05, for
  // example, is at place 14 since version 4. Saved records depend on these pairs, so existing ones
  // must not change, and a new field takes the next free place and a newer version. Texts and
  // pairs follow the order of kDataOptionFields.
  const auto data = nx::modbus_settings::DataOptionEntries(
      kDataOptionFields,
      nx::modbus_settings::DataOptionTexts{strings::kDataAccessOptions,
                                           strings::kDataEncodingOptions,
                                           {{{strings::kZeroBasedAddressing, strings::kOneBasedAddressing},
                                             {strings::kZeroBasedBits, strings::kOneBasedBits},
                                             {strings::kMaskWrites, strings::kNoMaskWrites},
                                             {strings::kFunction06, strings::kFunction16Only},
                                             {strings::kFunction05, strings::kFunction15Only},
                                             {strings::kModbusByteOrder, strings::kSwappedByteOrder},
                                             {strings::kFirstWordLow, strings::kFirstWordHigh},
                                             {strings::kFirstDwordLow, strings::kFirstDwordHigh},
                                             {strings::kModiconBits, strings::kNoModiconBits}}}},
      {RecordAt{4, 0}, RecordAt{8, 2}, RecordAt{13, 3}, RecordAt{12, 3}, RecordAt{14, 4}, RecordAt{10, 2},
       RecordAt{5, 0}, RecordAt{11, 3}, RecordAt{9, 2}});
  // The schema is a compile-time constant and cannot know the bound card, so it uses kCardLimits;
  // FixUpRecord applies the tighter Hilscher limits later. The last two places are 3 and 2, not in
  // list order.
  const auto blocks = nx::modbus_settings::BlockSizeEntries(
      kBlockSizeFields, {kMinCoilBlock, kCardLimits.maxCoils, kMinRegisterBlock, kCardLimits.maxRegisters},
      strings::kBlockSizes, {RecordAt{0, 0}, RecordAt{1, 0}, RecordAt{3, 0}, RecordAt{2, 0}});
  auto import = nx::modbus_settings::ImportEntries(&S::importFile, &S::importOptions, S::kDisplayDescriptions,
                                                   strings::kImportFileName, strings::kShowDescriptions,
                                                   strings::kHideDescriptions, {RecordAt{6, 1}, RecordAt{7, 1}});
  // Lets the import fields change while the device is in use, as the import page expects.
  for (auto& field : import) field = field.WhileInUse();
  return RecordOnly(nx::kit::JoinFields(data, blocks, import));
}();

constexpr nx::kit::Schema<S> kSchema{.fields = kFields, .version = CMbpDeviceSettings::kVersion};
// An XML load starts from the values already held, since no field here can be read from XML.
constexpr nx::kit::PropRules kPropRules{.xmlStart = nx::kit::LoadStart::Current};

}  // namespace

void SetHilscherBound(bool hilscher) { g_hilscher = hilscher; }
bool HilscherBound() { return g_hilscher.load(); }

const BlockLimits& LimitsOf(bool hilscher) { return hilscher ? kHilscherLimits : kCardLimits; }

DeviceSettings DefaultSettings(bool hilscher) {
  DeviceSettings settings;
  const BlockLimits& limits = LimitsOf(hilscher);
  settings.outputCoilBlock = settings.inputCoilBlock = limits.defaultCoils;
  settings.holdingBlock = settings.internalBlock = limits.defaultRegisters;
  return hilscher ? WithHilscherRules(settings) : settings;
}

// Clamps first, then rounds down to a multiple of 8: 2001 gives 2000, 100 gives 96 and 3 gives 8.
// Rounding cannot fall below the minimum because that is itself 8.
DWORD ClampCoilBlock(DWORD size, const BlockLimits& limits) {
  const DWORD clamped = std::clamp(size, kMinCoilBlock, limits.maxCoils);
  return clamped - clamped % 8;
}

DWORD ClampRegisterBlock(DWORD size, const BlockLimits& limits) {
  return std::clamp(size, kMinRegisterBlock, limits.maxRegisters);
}

// Only lowers sizes: 2000 coils become 248 and 120 registers 95, while smaller values stay. It
// works on a copy, so the caller must use the result.
DeviceSettings WithHilscherRules(DeviceSettings settings) {
  for (DWORD S::*coils : {&S::outputCoilBlock, &S::inputCoilBlock}) {
    settings.*coils = std::min(settings.*coils, kHilscherLimits.maxCoils);
  }
  for (DWORD S::*registers : {&S::holdingBlock, &S::internalBlock}) {
    settings.*registers = std::min(settings.*registers, kHilscherLimits.maxRegisters);
  }
  settings.maskWrites = false;
  settings.zeroBased = false;
  return settings;
}

// A null device, or one without a settings object, yields the defaults for the bound card.
DeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CMbpDeviceSettings*>(device->GetCustomProp())) return prop->Get();
  }
  return DefaultSettings(HilscherBound());
}

// The base starts with the defaults, so an object without a source is complete; a source then
// replaces them.
CMbpDeviceSettings::CMbpDeviceSettings(CTableObj* owner, const CMbpDeviceSettings* source)
    : SchemaProp(owner, kSchema, kPropRules, DefaultSettings(HilscherBound())) {
  if (source != nullptr) Copy(*source);
}

DeviceSettings CMbpDeviceSettings::NewRecord() const { return DefaultSettings(HilscherBound()); }

// The version is ignored because the rules depend on the card alone: a record with 2000 coils is
// cut to 248 whichever version wrote it.
void CMbpDeviceSettings::FixUpRecord(DeviceSettings& settings, WORD) {
  if (HilscherBound()) settings = WithHilscherRules(settings);
}

bool CMbpDeviceSettings::GetIncludeDescriptions() {
  return Inspect([](const S& s) { return (s.importOptions & S::kDisplayDescriptions) != 0; });
}

bool CMbpDeviceSettings::SetIncludeDescriptions(bool include) {
  // Changes one bit in a copy of the whole record and stores that through Set, so the other import
  // options survive.
  DeviceSettings next = Stored();
  next.importOptions =
      include ? next.importOptions | S::kDisplayDescriptions : next.importOptions & ~S::kDisplayDescriptions;
  return Set(next);
}

// Reads 13 bytes: 4 skipped, four little-endian 16-bit sizes with input before output, and a flag
// byte. Everything is read before anything is stored, so a record that is too short leaves the
// settings untouched.
void CMbpDeviceSettings::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::uint16_t input = 0, output = 0, holding = 0, internal = 0;
  std::uint8_t flags = 0;
  if (!record.skip(4) || !record.u16le(input) || !record.u16le(output) || !record.u16le(holding) ||
      !record.u16le(internal) || !record.u8(flags)) {
    return;
  }
  Modify([&](S& s) {
    s.outputCoilBlock = ClampCoilBlock(output, kCardLimits);
    s.inputCoilBlock = ClampCoilBlock(input, kCardLimits);
    s.holdingBlock = ClampRegisterBlock(holding, kCardLimits);
    s.internalBlock = ClampRegisterBlock(internal, kCardLimits);
    // Both flags are inverted, a set bit meaning off: flags of 1 give zeroBased false and
    // firstWordLow true.
    s.zeroBased = (flags & 1) == 0;
    s.firstWordLow = (flags & 2) == 0;
  });
  SetModified(true);
}

}  // namespace nx::modbus_plus
