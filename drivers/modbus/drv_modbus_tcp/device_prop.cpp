#include "drivers/modbus/drv_modbus_tcp/device_prop.h"

#include <optional>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"

namespace nx::modbus_tcp {
namespace {

using namespace modbus_settings;
using tables::records::Read;
using tables::records::Write;

constexpr modbus_settings::DataOptionTexts kDataOptionTexts{
    strings::kDataAccessOptions,
    strings::kDataEncodingOptions,
    {{{strings::kZeroBasedAddressing, strings::kOneBasedAddressing},
      {strings::kZeroBasedBits, strings::kOneBasedBits},
      {strings::kMaskWrites, strings::kNoMaskWrites},
      {strings::kFunction06, strings::kFunction16Only},
      {strings::kFunction05, strings::kFunction15Only},
      {strings::kModbusByteOrder, strings::kSwappedByteOrder},
      {strings::kFirstWordLow, strings::kFirstWordHigh},
      {strings::kFirstDwordLow, strings::kFirstDwordHigh},
      {strings::kModiconBits, strings::kNoModiconBits}}}};

constexpr DWORD kProtocolTcp = 1;
constexpr DWORD kProtocolUdp = 0;

// The fields of the binary record, in their order, as far as `version` has them; the rest
// keep the values of `s`.
void ReadRecord(CFile* file, WORD version, DeviceSettings& s, bool legacyFunction06) {
  s.outputBlock = Read<DWORD>(file);
  s.inputBlock = Read<DWORD>(file);
  s.holdingBlock = Read<DWORD>(file);
  s.internalBlock = Read<DWORD>(file);
  s.zeroBasedAddressing = ReadFlag(file);
  s.firstWordLow = ReadFlag(file);
  s.holdingBitMaskWrites = ReadFlag(file);
  if (version >= 3) s.modiconBitOrdering = ReadFlag(file);
  s.privileges = static_cast<ClientPrivileges>(Read<DWORD>(file));
  if (version >= 4) {
    s.tcp = Read<DWORD>(file) != kProtocolUdp;
    s.modbusByteOrder = ReadFlag(file);
    s.function06 = ReadFlag(file);
    s.zeroBasedBits = ReadFlag(file);
    s.firstDwordLow = ReadFlag(file);
  } else {
    s.function06 = legacyFunction06;
  }
  if (version >= 5) s.slaveTimeoutS = Read<DWORD>(file);
  if (version >= 6) s.function05 = ReadFlag(file);
  if (version >= 7) s.deactivateOnIllegalAddress = Read<DWORD>(file) != 0;
  if (version >= 8) s.blockStringReads = Read<DWORD>(file) != 0;
  if (version >= 9) s.dataBadUntilWrite = ReadFlag(file);
  if (version >= 1) s.port = Read<DWORD>(file);
  if (version >= 2) {
    CString importFile;
    ReadFileString(file, importFile);
    s.importFile = static_cast<const WCHAR*>(importFile);
    s.importFlags = Read<DWORD>(file);
  }
  s.ClampBlockSizes();
}

void WriteRecord(CFile* file, const DeviceSettings& s) {
  Write<DWORD>(file, s.outputBlock);
  Write<DWORD>(file, s.inputBlock);
  Write<DWORD>(file, s.holdingBlock);
  Write<DWORD>(file, s.internalBlock);
  WriteFlag(file, s.zeroBasedAddressing);
  WriteFlag(file, s.firstWordLow);
  WriteFlag(file, s.holdingBitMaskWrites);
  WriteFlag(file, s.modiconBitOrdering);
  Write<DWORD>(file, static_cast<DWORD>(s.privileges));
  Write<DWORD>(file, s.tcp ? kProtocolTcp : kProtocolUdp);
  WriteFlag(file, s.modbusByteOrder);
  WriteFlag(file, s.function06);
  WriteFlag(file, s.zeroBasedBits);
  WriteFlag(file, s.firstDwordLow);
  Write<DWORD>(file, s.slaveTimeoutS);
  WriteFlag(file, s.function05);
  Write<DWORD>(file, s.deactivateOnIllegalAddress ? 1 : 0);
  Write<DWORD>(file, s.blockStringReads ? 1 : 0);
  WriteFlag(file, s.dataBadUntilWrite);
  Write<DWORD>(file, s.port);
  WriteFileString(file, CString(s.importFile.c_str()));
  Write<DWORD>(file, s.importFlags);
}

void ReadXmlFlag(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, bool& value) {
  DWORD number = value ? 1 : 0;
  ReadXml(xml, group, prefix, name, number);
  value = number != 0;
}

void ReadXmlText(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, std::u16string& value) {
  CString text(value.c_str());
  ReadXml(xml, group, prefix, name, text);
  value = static_cast<const WCHAR*>(text);
}

// The unit of the device's ID; 0 when it does not parse.
std::uint8_t UnitOf(CDevice* device) {
  if (device == nullptr || device->GetStringId() == nullptr) return 0;
  const std::optional<DeviceId> id = ParseDeviceId(device->GetStringId());
  return id ? id->unit : 0;
}

bool IsLocalSlave(CDevice* device, Model model) {
  if (device == nullptr || device->GetStringId() == nullptr) return false;
  const std::optional<DeviceId> id = ParseDeviceId(device->GetStringId());
  return id && KindOfDevice(model, *id, ThisComputer()) == DeviceKind::LocalSlave;
}

}  // namespace

CModbusEthernetDeviceProp::CModbusEthernetDeviceProp(CTableObj* owner, const CModbusEthernetDeviceProp* source,
                                                     RegistryReader registry, UnitAccessNote noteUnitAccess)
    : CCustomProp(owner, kVersion),
      m_device(owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr),
      m_registry(registry),
      m_noteUnitAccess(noteUnitAccess) {
  m_settings.ApplyModelRules(CurrentModel());
  if (source != nullptr) Copy(*source);
}

Model CModbusEthernetDeviceProp::CurrentModel() const { return ModelOf(m_device); }

bool CModbusEthernetDeviceProp::InUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

void CModbusEthernetDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  const auto* source = static_cast<const CModbusEthernetDeviceProp*>(&other);
  if (source == this) return;
  PropLock lock(*this);
  m_settings = source->m_settings;
  m_inheritLegacyTimeout = source->m_inheritLegacyTimeout;
}

void CModbusEthernetDeviceProp::ApplySettingsRecord(bytes::ByteReader record) {
  PropLock lock(*this);
  m_settings.ApplySettingsRecord(record);
}

DeviceSettings CModbusEthernetDeviceProp::Get() {
  const Model model = CurrentModel();
  PropLock lock(*this);
  ResolveInheritedTimeout();
  DeviceSettings settings = m_settings;
  settings.ApplyModelRules(model);
  return settings;
}

DeviceLink CModbusEthernetDeviceProp::Link(Model model) {
  PropLock lock(*this);
  return m_settings.LinkFor(model);
}

bool CModbusEthernetDeviceProp::Set(const DeviceSettings& settings) {
  if (InUse()) return false;
  DeviceSettings stored = settings;
  stored.ClampBlockSizes();
  bool changed = false;
  bool timeoutChanged = false;
  {
    PropLock lock(*this);
    ResolveInheritedTimeout();
    m_inheritLegacyTimeout = false;
    changed = !(m_settings == stored);
    timeoutChanged = m_settings.slaveTimeoutS != stored.slaveTimeoutS;
    if (changed) m_settings = stored;
  }
  if (changed) SetModified(true);
  if (timeoutChanged && m_noteUnitAccess != nullptr) m_noteUnitAccess(UnitOf(m_device));
  return true;
}

void CModbusEthernetDeviceProp::SetPort(DWORD port) {
  bool changed = false;
  {
    PropLock lock(*this);
    changed = m_settings.port != port;
    m_settings.port = port;
  }
  if (changed) SetModified(true);
}

void CModbusEthernetDeviceProp::ResolveInheritedTimeout() {
  if (!m_inheritLegacyTimeout) return;
  CTableObj* channel = m_device != nullptr ? m_device->GetParent() : nullptr;
  if (channel == nullptr || channel->GetType() != kRecordChannel) return;
  auto* prop = static_cast<CModbusEthernetChannelProp*>(static_cast<CChannel*>(channel)->GetCustomProp());
  if (prop == nullptr) return;
  m_settings.slaveTimeoutS = prop->GetLegacyTimeout();
  m_inheritLegacyTimeout = false;
}

DWORD CModbusEthernetDeviceProp::GetCommTimeout() {
  PropLock lock(*this);
  ResolveInheritedTimeout();
  return m_settings.slaveTimeoutS;
}

bool CModbusEthernetDeviceProp::CommTimeoutElapsed(DWORD since, DWORD now) {
  return SlaveTimeoutElapsed(GetCommTimeout(), since, now);
}

int CModbusEthernetDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  DeviceSettings loaded;
  const bool legacyFunction06 = version < 4 && m_registry != nullptr && m_registry(u"UsepvetSingle", 0) >= 1;
  ReadRecord(file, version, loaded, legacyFunction06);
  SetVersion(kVersion);
  PropLock lock(*this);
  m_settings = loaded;
  m_inheritLegacyTimeout = version < 5;
  return 1;
}

int CModbusEthernetDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  GetCommTimeout();  // an inherited time-out is saved as the device's own
  PropLock lock(*this);
  WriteRecord(file, m_settings);
  return 1;
}

bool CModbusEthernetDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  const Model model = CurrentModel();
  DeviceSettings s;
  s.ApplyModelRules(model);

  void* communications = xml->GetElement(element, prefix, u"Communications", false);
  ReadXml(xml, communications, prefix, u"Port", s.port);
  CString protocol(u"TCP/IP");
  ReadXml(xml, communications, prefix, u"Protocol", protocol);
  s.tcp = protocol.CompareNoCase(u"UDP") != 0;

  void* settings = xml->GetElement(element, prefix, u"Settings", false);
  ReadDataOptions(xml, settings, prefix, kDataOptionFields, s);
  std::u16string privileges(PrivilegesText(s.privileges));
  ReadXmlText(xml, settings, prefix, u"ClientPrivileges", privileges);
  s.privileges = PrivilegesFromText(privileges);

  void* blocks = xml->GetElement(element, prefix, u"BlockSizes", false);
  ReadBlockSizes(xml, blocks, prefix, kBlockSizeFields, s);
  ReadXmlFlag(xml, blocks, prefix, u"PerformBlockStringRead", s.blockStringReads);
  s.ClampBlockSizes();

  void* import = xml->GetElement(element, prefix, u"VariableImportSettings", false);
  ReadXmlText(xml, import, prefix, u"VariableImportFile", s.importFile);
  bool descriptions = (s.importFlags & 1) != 0;
  ReadXml(xml, import, prefix, u"DisplayDescriptions", descriptions);
  s.importFlags = descriptions ? s.importFlags | 1 : s.importFlags & ~std::uint32_t{1};

  ReadXml(xml, element, prefix, u"DataBadUntilWrite", s.dataBadUntilWrite);
  ReadXml(xml, element, prefix, u"Timeout", s.slaveTimeoutS);
  void* errors = xml->GetElement(element, prefix, u"ErrorHandling", false);
  ReadXml(xml, errors, prefix, u"DeactivateOnIllegalAddressException", s.deactivateOnIllegalAddress);

  s.ApplyModelRules(model);
  PropLock lock(*this);
  m_settings = s;
  m_inheritLegacyTimeout = false;
  return true;
}

bool CModbusEthernetDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const Model model = CurrentModel();
  const bool modbus = model == Model::Modbus;
  const DeviceSettings s = Get();
  XmlWriter out(xml, prefix);

  void* communications = out.Group(element, u"Communications");
  out.Value(communications, u"Port", static_cast<DWORD>(s.port));
  if (modbus) out.Value(communications, u"Protocol", s.tcp ? u"TCP/IP" : u"UDP");

  void* settings = out.Group(element, u"Settings");
  WriteDataAccess(out, settings, kDataOptionFields, s, !IsRegisterMapModel(model));
  if (model == Model::Mailbox) {
    out.Value(settings, u"ClientPrivileges", std::u16string(PrivilegesText(s.privileges)).c_str());
  }
  const bool highWordFirstModel = model == Model::RoxarRfm || model == Model::FluentaFgm;
  if (!highWordFirstModel) out.Value(settings, u"FirstWordLow32BitDataTypes", s.firstWordLow);
  if (!highWordFirstModel && model != Model::Mailbox) out.Value(settings, u"DefaultModbusByteOrder", s.modbusByteOrder);
  out.Value(settings, u"FirstDWordLow64BitDataTypes", s.firstDwordLow);
  out.Value(settings, u"ModiconBitOrdering", s.modiconBitOrdering);

  void* blocks = out.Group(element, u"BlockSizes");
  WriteBlockSizes(out, blocks, kBlockSizeFields, s);
  if (modbus) out.Value(blocks, u"PerformBlockStringRead", static_cast<DWORD>(s.blockStringReads ? 1 : 0));

  void* import = out.Group(element, u"VariableImportSettings");
  out.Value(import, u"VariableImportFile", s.importFile.c_str());
  out.Value(import, u"DisplayDescriptions", (s.importFlags & 1) != 0);

  if (modbus) {
    out.Value(element, u"DataBadUntilWrite", s.dataBadUntilWrite);
    out.Value(element, u"Timeout", static_cast<DWORD>(s.slaveTimeoutS));
  }
  void* errors = out.Group(element, u"ErrorHandling");
  out.Value(errors, u"DeactivateOnIllegalAddressException", s.deactivateOnIllegalAddress);
  return out.Ok();
}

void CModbusEthernetDeviceProp::GetSettingsText(CString& text) {
  const Model model = CurrentModel();
  const DeviceSettings s = Get();
  AppendFormatted(text, strings::kPortNumber, static_cast<int>(s.port));
  AppendFormatted(text, strings::kIpProtocol, s.tcp ? u"TCP/IP" : u"UDP");
  AppendDataOptions(text, DataOptionPart::Access, kDataOptionTexts, kDataOptionFields, s);
  if (model == Model::Mailbox) {
    AppendString(text, strings::kMailboxPrivileges);
    text += CString(std::u16string(PrivilegesText(s.privileges)).c_str());
    text += u"\r\n";
  }
  AppendDataOptions(text, DataOptionPart::Encoding, kDataOptionTexts, kDataOptionFields, s);
  AppendFormatted(text, strings::kBlockSizes, static_cast<int>(s.outputBlock), static_cast<int>(s.inputBlock),
                  static_cast<int>(s.internalBlock), static_cast<int>(s.holdingBlock));
  AppendChoice(text, s.blockStringReads, strings::kBlockStringReads, strings::kNoBlockStringReads);
  if (IsLocalSlave(m_device, model)) {
    AppendChoice(text, s.dataBadUntilWrite, strings::kBadUntilWrite, strings::kGoodOnStartup);
    AppendFormatted(text, strings::kCommTimeout, static_cast<int>(s.slaveTimeoutS));
  }
  AppendFormatted(text, strings::kImportFileName, s.importFile.c_str());
  AppendChoice(text, (s.importFlags & 1) != 0, strings::kShowDescriptions, strings::kHideDescriptions);
  AppendChoice(text, s.deactivateOnIllegalAddress, strings::kDeactivateOnIllegal, strings::kKeepOnIllegal);
}

}  // namespace nx::modbus_tcp
