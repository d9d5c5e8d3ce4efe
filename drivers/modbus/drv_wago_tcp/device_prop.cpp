#include "drivers/modbus/drv_wago_tcp/device_prop.h"

#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_wago_tcp/strings.h"

namespace nx::wago {
namespace {

using modbus_settings::PropLock;
using modbus_settings::ReadFlag;
using modbus_settings::WriteFlag;
using tables::records::Read;
using tables::records::Write;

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
  if (stored.index < 0 || stored.index >= kCatalogueSize) throw -1;
  if (stored.index == kGenericModule || stored.index == kBinarySpacer) return stored;
  ModuleRecord module = ModuleFromCatalogue(stored.index);
  if (IsSerialModule(stored.index)) {
    module.inputType = stored.inputType;
    module.outputType = stored.outputType;
  }
  return module;
}

}  // namespace

CWagoDeviceProp::CWagoDeviceProp(CTableObj* owner, const CWagoDeviceProp* source) : CCustomProp(owner, kVersion) {
  if (source != nullptr) Copy(*source);
}

bool CWagoDeviceProp::InUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

void CWagoDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  auto& source = const_cast<CWagoDeviceProp&>(static_cast<const CWagoDeviceProp&>(other));
  const WagoSettings copied = source.Get();
  PropLock lock(*this);
  m_settings = copied;
}

WagoSettings CWagoDeviceProp::Get() {
  PropLock lock(*this);
  return m_settings;
}

void CWagoDeviceProp::Set(const WagoSettings& settings) {
  WagoSettings stored = settings;
  stored.ClampBlockSizes();
  PropLock lock(*this);
  if (stored.slots != m_settings.slots) m_generateTags = true;
  m_settings = stored;
  SetModified(true);
}

bool CWagoDeviceProp::TakeGenerateRequest() {
  PropLock lock(*this);
  return std::exchange(m_generateTags, false);
}

int CWagoDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  WagoSettings loaded;
  loaded.outputCoilBlock = Read<DWORD>(file);
  loaded.inputCoilBlock = Read<DWORD>(file);
  loaded.holdingBlock = Read<DWORD>(file);
  loaded.internalBlock = Read<DWORD>(file);
  loaded.oneBased = ReadFlag(file);
  loaded.firstWordLow = ReadFlag(file);
  loaded.maskWrites = ReadFlag(file);
  const std::int32_t modules = Read<std::int32_t>(file);
  if (modules < 0 || modules > kSlotCount || (modules > 0 && version < kVersion)) throw -1;
  for (std::int32_t i = 0; i < modules; ++i) {
    const std::int32_t slot = Read<std::int32_t>(file);
    if (slot < 0 || slot >= kSlotCount) throw -1;
    loaded.slots[static_cast<std::size_t>(slot)] = Refilled(ReadModule(file));
  }
  loaded.port = Read<DWORD>(file);
  loaded.ClampBlockSizes();
  SetVersion(kVersion);
  PropLock lock(*this);
  if (InUse()) {
    // A device in use keeps its settings; only its port follows the project.
    m_settings.port = loaded.port;
    return 1;
  }
  m_settings = loaded;
  m_generateTags = loaded.ModuleCount() > 0;
  return 1;
}

int CWagoDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const WagoSettings s = Get();
  Write<DWORD>(file, s.outputCoilBlock);
  Write<DWORD>(file, s.inputCoilBlock);
  Write<DWORD>(file, s.holdingBlock);
  Write<DWORD>(file, s.internalBlock);
  WriteFlag(file, s.oneBased);
  WriteFlag(file, s.firstWordLow);
  WriteFlag(file, s.maskWrites);
  Write<std::int32_t>(file, s.ModuleCount());
  for (std::size_t slot = 0; slot < s.slots.size(); ++slot) {
    if (s.slots[slot].Empty()) continue;
    Write<std::int32_t>(file, static_cast<std::int32_t>(slot));
    WriteModule(file, s.slots[slot]);
  }
  Write<DWORD>(file, s.port);
  return 1;
}

void CWagoDeviceProp::GetSettingsText(CString& text) {
  const WagoSettings s = Get();
  modbus_settings::AppendFormatted(text, strings::kPortNumber, static_cast<int>(s.port));
  modbus_settings::AppendFormatted(text, strings::kBlockSizes, static_cast<int>(s.outputCoilBlock),
                                   static_cast<int>(s.inputCoilBlock), static_cast<int>(s.internalBlock),
                                   static_cast<int>(s.holdingBlock));
  modbus_settings::AppendFormatted(text, strings::kConfiguredSlots, s.ModuleCount());
}

}  // namespace nx::wago
