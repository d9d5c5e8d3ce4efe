#include "drivers/modbus/drv_modbus_ascii/settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/drv_modbus_ascii/strings.h"

namespace modbus_ascii {
namespace {

using namespace nx::modbus_settings;
using nx::tables::records::Read;
using nx::tables::records::Write;

constexpr DataOptionTexts kDataOptionTexts =
    nx::modbus_serial::DataOptionTexts(strings::kFunction05, strings::kFunction15Only);

DWORD ClampCoilBlock(DWORD size) {
  const DWORD clamped = std::clamp(size, AsciiDeviceSettings::kMinCoilBlock, AsciiDeviceSettings::kMaxCoilBlock);
  return clamped - clamped % 8;
}

DWORD ClampRegisterBlock(DWORD size) {
  return std::clamp(size, AsciiDeviceSettings::kMinRegisterBlock, AsciiDeviceSettings::kMaxRegisterBlock);
}

// The record after the custom-property header, fields missing from older versions left as
// they are.
void ReadRecord(CFile* file, WORD version, AsciiDeviceSettings& s) {
  s.outputCoilBlock = Read<DWORD>(file);
  s.inputCoilBlock = Read<DWORD>(file);
  s.holdingBlock = Read<DWORD>(file);
  s.internalBlock = Read<DWORD>(file);
  s.zeroBased = ReadFlag(file);
  s.firstWordLow = ReadFlag(file);
  if (version >= 1) {
    s.modbusByteOrder = ReadFlag(file);
    s.function06 = ReadFlag(file);
    s.zeroBasedBits = ReadFlag(file);
    s.modiconBits = ReadFlag(file);
    s.firstDwordLow = ReadFlag(file);
    s.maskWrites = ReadFlag(file);
    ReadFileString(file, s.importFile);
    s.flags = Read<DWORD>(file);
  }
  if (version >= 2) s.function05 = ReadFlag(file);
  if (version >= 3) s.blockStrings = Read<DWORD>(file) != 0;
}

void WriteRecord(CFile* file, const AsciiDeviceSettings& s) {
  Write<DWORD>(file, s.outputCoilBlock);
  Write<DWORD>(file, s.inputCoilBlock);
  Write<DWORD>(file, s.holdingBlock);
  Write<DWORD>(file, s.internalBlock);
  WriteFlag(file, s.zeroBased);
  WriteFlag(file, s.firstWordLow);
  WriteFlag(file, s.modbusByteOrder);
  WriteFlag(file, s.function06);
  WriteFlag(file, s.zeroBasedBits);
  WriteFlag(file, s.modiconBits);
  WriteFlag(file, s.firstDwordLow);
  WriteFlag(file, s.maskWrites);
  WriteFileString(file, s.importFile);
  Write<DWORD>(file, s.flags);
  WriteFlag(file, s.function05);
  Write<DWORD>(file, s.blockStrings ? 1 : 0);
}

}  // namespace

AsciiDeviceSettings WithRules(AsciiDeviceSettings s, Model model) {
  s.outputCoilBlock = ClampCoilBlock(s.outputCoilBlock);
  s.inputCoilBlock = ClampCoilBlock(s.inputCoilBlock);
  s.holdingBlock = ClampRegisterBlock(s.holdingBlock);
  s.internalBlock = ClampRegisterBlock(s.internalBlock);
  if (model != Model::ModbusAscii) s.blockStrings = false;
  return s;
}

Model ModelOf(CDevice* device) {
  if (device == nullptr) return Model::ModbusAscii;
  return FindModel(device->GetModel()).value_or(Model::ModbusAscii);
}

AsciiDeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusAsciiDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return WithRules(AsciiDeviceSettings{}, ModelOf(device));
}

CModbusAsciiDeviceProp::CModbusAsciiDeviceProp(CTableObj* owner, const CModbusAsciiDeviceProp* source)
    : CCustomProp(owner, kVersion),
      m_device(owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr) {
  if (source != nullptr) Copy(*source);
}

Model CModbusAsciiDeviceProp::CurrentModel() const { return ModelOf(m_device); }

void CModbusAsciiDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  auto* source = const_cast<CModbusAsciiDeviceProp*>(static_cast<const CModbusAsciiDeviceProp*>(&other));
  if (source == this) return;
  const AsciiDeviceSettings copied = source->Get();
  PropLock lock(*this);
  m_settings = copied;
}

AsciiDeviceSettings CModbusAsciiDeviceProp::Get() {
  PropLock lock(*this);
  return WithRules(m_settings, CurrentModel());
}

bool CModbusAsciiDeviceProp::IsDeviceInUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

bool CModbusAsciiDeviceProp::Set(const AsciiDeviceSettings& settings) {
  if (IsDeviceInUse()) return false;
  const AsciiDeviceSettings stored = WithRules(settings, CurrentModel());
  bool changed = false;
  {
    PropLock lock(*this);
    changed = !(m_settings == stored);
    m_settings = stored;
  }
  if (changed) SetModified(true);
  return true;
}

int CModbusAsciiDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  AsciiDeviceSettings loaded;
  ReadRecord(file, GetVersion(), loaded);
  SetVersion(kVersion);
  if (IsDeviceInUse()) return 1;
  PropLock lock(*this);
  m_settings = loaded;
  return 1;
}

int CModbusAsciiDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const AsciiDeviceSettings s = Get();
  WriteRecord(file, s);
  return 1;
}

bool CModbusAsciiDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  AsciiDeviceSettings s;
  ReadDataOptions(xml, xml->GetElement(element, prefix, u"Settings", false), prefix, kDataOptionFields, s);
  void* blocks = xml->GetElement(element, prefix, u"BlockSizes", false);
  ReadBlockSizes(xml, blocks, prefix, kBlockSizeFields, s);
  ReadXml(xml, blocks, prefix, u"PerformBlockStringRead", s.blockStrings);
  void* import = xml->GetElement(element, prefix, u"VariableImportSettings", false);
  ReadXml(xml, import, prefix, u"VariableImportFile", s.importFile);
  ReadXmlBoolFlag(xml, import, prefix, u"DisplayDescriptions", s.flags);
  PropLock lock(*this);
  m_settings = s;
  return true;
}

bool CModbusAsciiDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const AsciiDeviceSettings s = Get();
  XmlWriter out(xml, prefix);
  void* settings = out.Group(element, u"Settings");
  WriteDataAccess(out, settings, kDataOptionFields, s, true);
  const auto elements = kDataOptionFields.Elements();
  for (std::size_t i = kDataOptionFields.kAccessOptions; i < elements.size(); ++i) {
    out.Value(settings, elements[i].first, s.*elements[i].second);
  }
  void* blocks = out.Group(element, u"BlockSizes");
  WriteBlockSizes(out, blocks, kBlockSizeFields, s);
  out.Value(blocks, u"PerformBlockStringRead", s.blockStrings);
  void* import = out.Group(element, u"VariableImportSettings");
  out.Value(import, u"VariableImportFile", static_cast<const WCHAR*>(s.importFile));
  out.Value(import, u"DisplayDescriptions", (s.flags & AsciiDeviceSettings::kDisplayDescriptions) != 0);
  return out.Ok();
}

void CModbusAsciiDeviceProp::GetSettingsText(CString& text) {
  const AsciiDeviceSettings s = Get();
  AppendDataOptions(text, DataOptionPart::Access, kDataOptionTexts, kDataOptionFields, s);
  AppendDataOptions(text, DataOptionPart::Encoding, kDataOptionTexts, kDataOptionFields, s);
  AppendFormatted(text, strings::kBlockSizes, static_cast<int>(s.outputCoilBlock), static_cast<int>(s.inputCoilBlock),
                  static_cast<int>(s.internalBlock), static_cast<int>(s.holdingBlock));
  AppendFormatted(text, strings::kImportFileName, s.importFile);
  AppendChoice(text, (s.flags & AsciiDeviceSettings::kDisplayDescriptions) != 0, strings::kShowDescriptions,
               strings::kHideDescriptions);
}

}  // namespace modbus_ascii
