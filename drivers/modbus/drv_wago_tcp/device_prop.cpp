/*
 * Keeps a WAGO device's settings and slot list, with one field table behind the binary record and
 * the text summary. Load and Set let the base class do the storing, then look at the stored slots
 * to decide on m_generateTags; TakeGenerateRequest hands that flag out once. Unusable slot data
 * ends a load with a thrown -1.
 */
#include "drivers/modbus/drv_wago_tcp/device_prop.h"

#include <array>
#include <utility>

#include "common/tables/record_fields.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_wago_tcp/strings.h"

namespace nx::wago {
namespace {

using kit::Member;
using kit::RecordKind;
using modbus_settings::RecordAt;
using tables::records::Read;
using tables::records::Write;
using S = WagoSettings;

// The order and width of these reads are the stored format, 32 bytes a module. WriteModule has to
// mirror them, or the fields after a difference are read from the wrong place.
ModuleRecord ReadModule(CFile* file) {
  ModuleRecord m;
  m.index = Read<std::int32_t>(file);
  m.displayNameId = Read<std::uint16_t>(file);
  m.groupNameId = Read<std::uint16_t>(file);
  m.counts.digitalInputs = Read<std::uint8_t>(file);
  m.counts.digitalOutputs = Read<std::uint8_t>(file);
  m.counts.inputWords = Read<std::uint8_t>(file);
  m.counts.outputWords = Read<std::uint8_t>(file);
  m.counts.controlRegisters = Read<std::uint8_t>(file);
  m.counts.statusRegisters = Read<std::uint8_t>(file);
  m.counts.analogInputs = Read<std::uint8_t>(file);
  m.counts.analogOutputs = Read<std::uint8_t>(file);
  m.scaledTemperature = Read<std::int32_t>(file);
  m.inputType = Read<std::int32_t>(file);
  m.outputType = Read<std::int32_t>(file);
  m.siemensFormat = Read<std::int32_t>(file);
  return m;
}

void WriteModule(CFile* file, const ModuleRecord& m) {
  Write<std::int32_t>(file, m.index);
  Write<std::uint16_t>(file, m.displayNameId);
  Write<std::uint16_t>(file, m.groupNameId);
  // One byte each, in the order in which ReadModule takes them.
  for (const std::uint8_t count :
       {m.counts.digitalInputs, m.counts.digitalOutputs, m.counts.inputWords, m.counts.outputWords,
        m.counts.controlRegisters, m.counts.statusRegisters, m.counts.analogInputs, m.counts.analogOutputs}) {
    Write<std::uint8_t>(file, count);
  }
  Write<std::int32_t>(file, m.scaledTemperature);
  Write<std::int32_t>(file, m.inputType);
  Write<std::int32_t>(file, m.outputType);
  Write<std::int32_t>(file, m.siemensFormat);
}

// A stored module as the driver uses it: catalogue modules take the catalogue's values (serial
// interfaces keep their value types, the user's choice); the generic module and the binary
// spacer keep their stored counts.
ModuleRecord Refilled(const ModuleRecord& stored) {
  // Checked first, because the index selects the catalogue entry below.
  if (stored.index < 0 || stored.index >= kCatalogueSize) throw -1;
  if (stored.index == kGenericModule || stored.index == kBinarySpacer) return stored;
  ModuleRecord module = ModuleFromCatalogue(stored.index);
  if (IsSerialModule(stored.index)) {
    module.inputType = stored.inputType;
    module.outputType = stored.outputType;
  }
  return module;
}

// The slot list in the record: the module count, then each occupied slot's index and module
// in slot order. Records before version 2 hold no modules.
void ReadSlots(CFile* file, WORD version, S& s) {
  const std::int32_t modules = Read<std::int32_t>(file);
  // The count is checked before the old list is dropped. A version 1 record passes with 0 modules
  // and is refused with 1.
  if (modules < 0 || modules > kSlotCount || (modules > 0 && version < CWagoDeviceProp::kVersion)) throw -1;
  // The record names occupied slots only, so without this the others would keep their earlier
  // modules.
  s.slots = SlotList{};
  for (std::int32_t i = 0; i < modules; ++i) {
    const std::int32_t slot = Read<std::int32_t>(file);
    if (slot < 0 || slot >= kSlotCount) throw -1;
    // If a slot is named twice, the later module stays.
    s.slots[static_cast<std::size_t>(slot)] = Refilled(ReadModule(file));
  }
}

void WriteSlots(CFile* file, const S& s) {
  // The reader loops by this number, so it has to equal the number of slots written below.
  Write<std::int32_t>(file, s.ModuleCount());
  for (std::size_t slot = 0; slot < s.slots.size(); ++slot) {
    if (s.slots[slot].Empty()) continue;
    Write<std::int32_t>(file, static_cast<std::int32_t>(slot));
    WriteModule(file, s.slots[slot]);
  }
}

constexpr kit::RecordPart<S> kSlots{ReadSlots, WriteSlots, [](const S& a, const S& b) { return a.slots == b.slots; },
                                    [](const S& from, S& to) { to.slots = from.slots; }};

constexpr modbus_settings::BlockSizeFields<S> kBlockSizeFields{&S::outputCoilBlock, &S::inputCoilBlock,
                                                               &S::internalBlock, &S::holdingBlock};

// The record: the four block sizes, three flags, the slot list and the port; no XML. The
// summary: the port, the block sizes, then the number of configured slots.
constexpr auto kFields = [] {
  // The places are matched to kBlockSizeFields by position: the internal block comes third there
  // but sits at 3 in the record, behind the holding block at 2.
  auto blocks = modbus_settings::BlockSizeEntries(
      kBlockSizeFields, {kMinCoilBlock, kMaxCoilBlock, kMinRegisterBlock, kMaxRegisterBlock}, strings::kBlockSizes,
      {RecordAt{0, 0}, RecordAt{1, 0}, RecordAt{3, 0}, RecordAt{2, 0}});
  for (auto& block : blocks) block = block.InXml(kit::XmlKind::None, nullptr, nullptr);
  const std::array port{
      Member(&S::port).InRecord(RecordKind::Dword, 8).WhileInUse().Format(strings::kPortNumber),
  };
  const std::array own{
      Member(&S::oneBased).InRecord(RecordKind::Flag, 4),
      Member(&S::firstWordLow).InRecord(RecordKind::Flag, 5),
      Member(&S::maskWrites).InRecord(RecordKind::Flag, 6),
      kit::Part<S>().InPart(&kSlots, 7),
  };
  // The joining order sets the order of the summary; the order in the record comes from the place
  // numbers.
  return kit::JoinFields(port, blocks, own);
}();

constexpr kit::Schema<S> kSchema{kFields, CWagoDeviceProp::kVersion};

// The XML, which holds nothing of the device, leaves its settings as they are.
constexpr kit::PropRules kPropRules{.xmlStart = kit::LoadStart::Current};

}  // namespace

// Starts from the defaults in every case, then copies over them if there is a source.
CWagoDeviceProp::CWagoDeviceProp(CTableObj* owner, const CWagoDeviceProp* source)
    : SchemaProp(owner, kSchema, kPropRules, WagoSettings{}) {
  if (source != nullptr) Copy(*source);
}

int CWagoDeviceProp::Load(CFile* file) {
  // Asked before the load, so that the state before it decides. On a device that was free the flag
  // follows the record both ways: one without modules also clears an earlier request.
  const bool inUse = IsInUse();
  const int loaded = SchemaProp::Load(file);
  if (!inUse) {
    const bool modules = Get().ModuleCount() > 0;
    kit::PropLock lock(*this);
    m_generateTags = modules;
  }
  return loaded;
}

bool CWagoDeviceProp::Set(const WagoSettings& settings) {
  // The stored lists are compared, not the list passed in: slots refused on a device in use change
  // nothing and must not ask for tags. An equal list leaves an earlier request standing.
  const SlotList before = Get().slots;
  const bool whole = SchemaProp::Set(settings);
  if (Get().slots != before) {
    kit::PropLock lock(*this);
    m_generateTags = true;
  }
  return whole;
}

bool CWagoDeviceProp::TakeGenerateRequest() {
  kit::PropLock lock(*this);
  // Reading and clearing happen under one lock, so a request raised in between cannot get lost.
  return std::exchange(m_generateTags, false);
}

void CWagoDeviceProp::AppendSummaryPart(CString& text, const WagoSettings& settings) {
  modbus_settings::AppendFormatted(text, strings::kConfiguredSlots, settings.ModuleCount());
}

}  // namespace nx::wago
