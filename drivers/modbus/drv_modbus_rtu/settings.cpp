#include "drivers/modbus/drv_modbus_rtu/settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_rtu/omni_packet_table.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"

namespace modbus_rtu {
namespace {

using namespace nx::modbus_settings;
using nx::tables::records::Read;
using nx::tables::records::Write;

constexpr DataOptionTexts kDataOptionTexts =
    nx::modbus_serial::DataOptionTexts(strings::kFunction05, strings::kFunction15Only);

void ClampBlockSizes(ModbusDeviceSettings& s) {
  s.outputCoilBlock = ClampCoilBlock(s.outputCoilBlock);
  s.inputCoilBlock = ClampCoilBlock(s.inputCoilBlock);
  s.holdingBlock = ClampRegisterBlock(s.holdingBlock);
  s.internalBlock = ClampRegisterBlock(s.internalBlock);
}

// The fields of the binary record from `version` on, in their order.
ModbusDeviceSettings ReadRecord(CFile* file, WORD version) {
  ModbusDeviceSettings s;
  s.outputCoilBlock = ClampCoilBlock(Read<DWORD>(file));
  s.inputCoilBlock = ClampCoilBlock(Read<DWORD>(file));
  s.holdingBlock = ClampRegisterBlock(Read<DWORD>(file));
  s.internalBlock = ClampRegisterBlock(Read<DWORD>(file));
  s.zeroBased = ReadFlag(file);
  s.firstWordLow = ReadFlag(file);
  if (version >= 1) s.modbusByteOrder = ReadFlag(file);
  if (version >= 2) s.function06 = ReadFlag(file);
  if (version >= 3) {
    ReadFileString(file, s.importFile);
    s.flags = Read<DWORD>(file);
  }
  if (version >= 4) {
    s.zeroBasedBits = ReadFlag(file);
    s.modiconBits = ReadFlag(file);
    s.firstDwordLow = ReadFlag(file);
    s.maskWrites = ReadFlag(file);
  }
  if (version >= 5) s.function05 = ReadFlag(file);
  if (version >= 6) s.tcpFraming = Read<DWORD>(file);
  if (version >= 7) s.deactivateOnIllegalAddress = Read<DWORD>(file);
  if (version >= 8) {
    s.leadingBytes = Read<DWORD>(file);
    s.trailingBytes = Read<DWORD>(file);
    s.rejectRepeated = Read<DWORD>(file);
  }
  return s;
}

void WriteRecord(CFile* file, const ModbusDeviceSettings& s) {
  Write<DWORD>(file, s.outputCoilBlock);
  Write<DWORD>(file, s.inputCoilBlock);
  Write<DWORD>(file, s.holdingBlock);
  Write<DWORD>(file, s.internalBlock);
  WriteFlag(file, s.zeroBased);
  WriteFlag(file, s.firstWordLow);
  WriteFlag(file, s.modbusByteOrder);
  WriteFlag(file, s.function06);
  WriteFileString(file, s.importFile);
  Write<DWORD>(file, s.flags);
  WriteFlag(file, s.zeroBasedBits);
  WriteFlag(file, s.modiconBits);
  WriteFlag(file, s.firstDwordLow);
  WriteFlag(file, s.maskWrites);
  WriteFlag(file, s.function05);
  Write<DWORD>(file, s.tcpFraming);
  Write<DWORD>(file, s.deactivateOnIllegalAddress);
  Write<DWORD>(file, s.leadingBytes);
  Write<DWORD>(file, s.trailingBytes);
  Write<DWORD>(file, s.rejectRepeated);
}

}  // namespace

ModbusDeviceSettings DefaultSettings(Model model) { return WithModelRules(ModbusDeviceSettings{}, model); }

ModbusDeviceSettings WithModelRules(ModbusDeviceSettings settings, Model model) {
  if (model == Model::Omni) {
    settings.firstWordLow = false;
    settings.modbusByteOrder = true;
    settings.leadingBytes = 0;
    settings.trailingBytes = 0;
    settings.rejectRepeated = 0;
  }
  if (model == Model::DanielS500) settings.firstDwordLow = true;
  if (ForcesOneBasedAddressing(model)) settings.zeroBased = false;
  return settings;
}

DWORD ClampCoilBlock(DWORD size) {
  const DWORD clamped = std::clamp(size, ModbusDeviceSettings::kMinCoilBlock, ModbusDeviceSettings::kMaxCoilBlock);
  return clamped - clamped % 8;
}

DWORD ClampRegisterBlock(DWORD size) {
  return std::clamp(size, ModbusDeviceSettings::kMinRegisterBlock, ModbusDeviceSettings::kMaxRegisterBlock);
}

Model ModelOf(CDevice* device) {
  if (device == nullptr) return Model::Modbus;
  return FindModel(device->GetModel()).value_or(Model::Modbus);
}

ModbusDeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return DefaultSettings(ModelOf(device));
}

CModbusDeviceProp::CModbusDeviceProp(CTableObj* owner, const CModbusDeviceProp* source)
    : CCustomProp(owner, kVersion),
      m_device(owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr),
      m_settings(DefaultSettings(CurrentModel())) {
  if (source != nullptr) Copy(*source);
}

CModbusDeviceProp::~CModbusDeviceProp() = default;

Model CModbusDeviceProp::CurrentModel() const { return ModelOf(m_device); }

void CModbusDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  const auto* source = static_cast<const CModbusDeviceProp*>(&other);
  if (source == this) return;
  PropLock lock(*this);
  m_settings = source->m_settings;
}

void CModbusDeviceProp::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::uint32_t values[6] = {};
  for (std::uint32_t& value : values) {
    if (!record.u32le(value)) return;
  }
  PropLock lock(*this);
  m_settings.outputCoilBlock = ClampCoilBlock(values[0]);
  m_settings.inputCoilBlock = ClampCoilBlock(values[1]);
  m_settings.holdingBlock = ClampRegisterBlock(values[2]);
  m_settings.internalBlock = ClampRegisterBlock(values[3]);
  m_settings.zeroBased = values[4] != 0;
  m_settings.firstWordLow = values[5] != 0;
}

ModbusDeviceSettings CModbusDeviceProp::Get() {
  PropLock lock(*this);
  return WithModelRules(m_settings, CurrentModel());
}

bool CModbusDeviceProp::IsDeviceInUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

bool CModbusDeviceProp::Set(const ModbusDeviceSettings& settings) {
  if (IsDeviceInUse()) return false;
  ModbusDeviceSettings stored = settings;
  ClampBlockSizes(stored);
  bool changed = false;
  {
    PropLock lock(*this);
    const ModbusDeviceSettings& now = m_settings;
    changed = now.outputCoilBlock != stored.outputCoilBlock || now.inputCoilBlock != stored.inputCoilBlock ||
              now.holdingBlock != stored.holdingBlock || now.internalBlock != stored.internalBlock ||
              now.firstWordLow != stored.firstWordLow || now.zeroBased != stored.zeroBased ||
              now.modbusByteOrder != stored.modbusByteOrder || now.function06 != stored.function06 ||
              now.importFile != stored.importFile || now.flags != stored.flags ||
              now.zeroBasedBits != stored.zeroBasedBits || now.modiconBits != stored.modiconBits ||
              now.firstDwordLow != stored.firstDwordLow || now.maskWrites != stored.maskWrites ||
              now.function05 != stored.function05 || now.tcpFraming != stored.tcpFraming ||
              now.deactivateOnIllegalAddress != stored.deactivateOnIllegalAddress ||
              now.leadingBytes != stored.leadingBytes || now.trailingBytes != stored.trailingBytes ||
              now.rejectRepeated != stored.rejectRepeated;
    if (changed) m_settings = stored;
  }
  if (changed) SetModified(true);
  return true;
}

COmniPacketTable& CModbusDeviceProp::GetOmniPacketTable() {
  PropLock lock(*this);
  if (m_omniTable == nullptr) m_omniTable = std::make_unique<COmniPacketTable>();
  return *m_omniTable;
}

int CModbusDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const ModbusDeviceSettings loaded = ReadRecord(file, GetVersion());
  SetVersion(kVersion);
  if (IsDeviceInUse()) return 1;
  PropLock lock(*this);
  m_settings = loaded;
  return 1;
}

int CModbusDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  PropLock lock(*this);
  WriteRecord(file, m_settings);
  return 1;
}

bool CModbusDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  const Model model = CurrentModel();
  PropLock lock(*this);
  ModbusDeviceSettings s = m_settings;
  void* settings = xml->GetElement(element, prefix, u"Settings", false);
  if (settings == nullptr) {
    const ModbusDeviceSettings defaults = DefaultSettings(model);
    for (const auto& [name, field] : kDataOptionFields.Elements()) s.*field = defaults.*field;
  }
  ReadDataOptions(xml, settings, prefix, kDataOptionFields, s);
  ReadBlockSizes(xml, xml->GetElement(element, prefix, u"BlockSizes", false), prefix, kBlockSizeFields, s);
  ClampBlockSizes(s);

  void* import = xml->GetElement(element, prefix, u"VariableImportSettings", false);
  ReadXml(xml, import, prefix, u"VariableImportFile", s.importFile);
  bool descriptions = (s.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0;
  ReadXml(xml, import, prefix, u"DisplayDescriptions", descriptions);
  s.flags = descriptions ? s.flags | ModbusDeviceSettings::kDisplayDescriptions
                         : s.flags & ~ModbusDeviceSettings::kDisplayDescriptions;

  void* framing = xml->GetElement(element, prefix, u"Framing", false);
  if (framing == nullptr) {
    s.tcpFraming = 0;
    s.leadingBytes = 0;
    s.trailingBytes = 0;
  }
  ReadXmlBoolFlag(xml, framing, prefix, u"UseTcpFraming", s.tcpFraming);
  ReadXml(xml, framing, prefix, u"NumLeadingBytes", s.leadingBytes);
  ReadXml(xml, framing, prefix, u"NumTrailingBytes", s.trailingBytes);

  void* errors = xml->GetElement(element, prefix, u"ErrorHandling", false);
  if (errors == nullptr) s.deactivateOnIllegalAddress = 1;
  ReadXmlBoolFlag(xml, errors, prefix, u"DeactivateOnIllegalAddressException", s.deactivateOnIllegalAddress);
  ReadXmlBoolFlag(xml, errors, prefix, u"RepeatedMessageRejection", s.rejectRepeated);

  m_settings = WithModelRules(s, model);
  return true;
}

bool CModbusDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const Model model = CurrentModel();
  const ModbusDeviceSettings s = Get();
  XmlWriter out(xml, prefix);
  void* settings = out.Group(element, u"Settings");
  WriteDataAccess(out, settings, kDataOptionFields, s, !ForcesOneBasedAddressing(model));
  if (model != Model::Omni) {
    out.Value(settings, u"DefaultModbusByteOrder", s.modbusByteOrder);
    out.Value(settings, u"FirstWordLow32BitDataTypes", s.firstWordLow);
  }
  if (model != Model::DanielS500) out.Value(settings, u"FirstDWordLow64BitDataTypes", s.firstDwordLow);
  out.Value(settings, u"ModiconBitOrdering", s.modiconBits);
  WriteBlockSizes(out, out.Group(element, u"BlockSizes"), kBlockSizeFields, s);

  void* import = out.Group(element, u"VariableImportSettings");
  out.Value(import, u"VariableImportFile", static_cast<const WCHAR*>(s.importFile));
  out.Value(import, u"DisplayDescriptions", (s.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0);

  void* framing = out.Group(element, u"Framing");
  out.Value(framing, u"UseTcpFraming", s.tcpFraming != 0);
  if (model != Model::Omni) {
    out.Value(framing, u"NumLeadingBytes", s.leadingBytes);
    out.Value(framing, u"NumTrailingBytes", s.trailingBytes);
  }

  void* errors = out.Group(element, u"ErrorHandling");
  out.Value(errors, u"DeactivateOnIllegalAddressException", s.deactivateOnIllegalAddress != 0);
  if (model != Model::Omni) out.Value(errors, u"RepeatedMessageRejection", s.rejectRepeated != 0);
  return out.Ok();
}

void CModbusDeviceProp::GetSettingsText(CString& text) {
  const ModbusDeviceSettings s = Get();
  AppendDataOptions(text, DataOptionPart::Access, kDataOptionTexts, kDataOptionFields, s);
  AppendDataOptions(text, DataOptionPart::Encoding, kDataOptionTexts, kDataOptionFields, s);
  AppendFormatted(text, strings::kBlockSizes, static_cast<int>(s.outputCoilBlock), static_cast<int>(s.inputCoilBlock),
                  static_cast<int>(s.internalBlock), static_cast<int>(s.holdingBlock));
  AppendFormatted(text, strings::kImportFileName, s.importFile);
  AppendChoice(text, (s.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0, strings::kShowDescriptions,
               strings::kHideDescriptions);
  AppendChoice(text, s.tcpFraming != 0, strings::kTcpFraming, strings::kNoTcpFraming);
  AppendFormatted(text, strings::kLeadingBytes, static_cast<int>(s.leadingBytes));
  AppendFormatted(text, strings::kTrailingBytes, static_cast<int>(s.trailingBytes));
  AppendChoice(text, s.deactivateOnIllegalAddress != 0, strings::kDeactivateOnIllegal, strings::kKeepOnIllegal);
  AppendChoice(text, s.rejectRepeated != 0, strings::kRejectionOn, strings::kRejectionOff);
}

}  // namespace modbus_rtu
