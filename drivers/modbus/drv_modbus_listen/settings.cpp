#include "drivers/modbus/drv_modbus_listen/settings.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_listen/strings.h"
#include "platform/files/file.h"
#include "platform/text/compare.h"

namespace nx::modbus_listen {
namespace {

using namespace nx::modbus_settings;
using nx::tables::records::Read;
using nx::tables::records::Write;

constexpr const WCHAR* kChannelRecordName = u"ModbusUnsolSer_Channel_Prop";

ChannelSettings Clamped(ChannelSettings s) {
  s.communicationsTimeoutS = std::min(s.communicationsTimeoutS, ChannelSettings::kMaxCommunicationsTimeoutS);
  s.requestTimeoutMs = std::min(s.requestTimeoutMs, ChannelSettings::kMaxRequestTimeoutMs);
  return s;
}

CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

}  // namespace

SlaveDeviceSettings DefaultDeviceSettings(Model model) {
  SlaveDeviceSettings s;
  const bool on = model == Model::Modbus;
  s.zeroBased = on;
  s.firstWordLow = on;
  s.firstDwordLow = on;
  return s;
}

DWORD ClampAllowedAddresses(DWORD addresses) {
  return std::clamp(addresses, SlaveDeviceSettings::kMinAddresses, SlaveDeviceSettings::kMaxAddresses);
}

Model ModelOf(CDevice* device) {
  if (device != nullptr && nx::text::CompareNoCase(device->GetModel(), kModelNames[1]) == 0) {
    return Model::DanielsEnron;
  }
  return Model::Modbus;
}

CModbusSlaveDeviceProp* DevicePropOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  return device != nullptr ? static_cast<CModbusSlaveDeviceProp*>(device->GetCustomProp()) : nullptr;
}

ModbusUnsolSer_Channel_Prop* ChannelPropOf(CChannel* channel) {
  return channel != nullptr ? static_cast<ModbusUnsolSer_Channel_Prop*>(channel->GetCustomProp()) : nullptr;
}

SlaveDeviceSettings SettingsOf(CDevice* device) {
  if (CModbusSlaveDeviceProp* prop = DevicePropOf(device)) return prop->Get();
  return DefaultDeviceSettings(ModelOf(device));
}

// ---- channel ----

ModbusUnsolSer_Channel_Prop::ModbusUnsolSer_Channel_Prop(CTableObj* owner, const ModbusUnsolSer_Channel_Prop* source)
    : CCustomProp(owner, kVersion) {
  if (source != nullptr) Copy(*source);
}

void ModbusUnsolSer_Channel_Prop::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  auto* source = const_cast<ModbusUnsolSer_Channel_Prop*>(static_cast<const ModbusUnsolSer_Channel_Prop*>(&other));
  if (source == this) return;
  const ChannelSettings copied = source->Get();
  PropLock lock(*this);
  m_settings = copied;
}

ChannelSettings ModbusUnsolSer_Channel_Prop::Get() {
  PropLock lock(*this);
  return m_settings;
}

void ModbusUnsolSer_Channel_Prop::Set(const ChannelSettings& settings) {
  const ChannelSettings stored = Clamped(settings);
  bool changed = false;
  {
    PropLock lock(*this);
    changed = stored.communicationsTimeoutS != m_settings.communicationsTimeoutS ||
              stored.requestTimeoutMs != m_settings.requestTimeoutMs;
    m_settings = stored;
  }
  if (changed) SetModified(true);
}

void ModbusUnsolSer_Channel_Prop::GetSettingsText(CString& text) {
  const ChannelSettings s = Get();
  AppendFormatted(text, strings::kCommunicationsTimeoutText, static_cast<int>(s.communicationsTimeoutS));
  AppendFormatted(text, strings::kRequestTimeoutText, static_cast<int>(s.requestTimeoutMs));
}

bool ModbusUnsolSer_Channel_Prop::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  ChannelSettings s;
  void* group = xml->GetElement(element, prefix, u"Timeout", false);
  ReadXml(xml, group, prefix, u"CommunicationsTimeout", s.communicationsTimeoutS);
  ReadXml(xml, group, prefix, u"RequestTimeout", s.requestTimeoutMs);
  PropLock lock(*this);
  m_settings = Clamped(s);
  return true;
}

bool ModbusUnsolSer_Channel_Prop::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const ChannelSettings s = Get();
  XmlWriter out(xml, prefix);
  void* group = out.Group(element, u"Timeout");
  out.Value(group, u"CommunicationsTimeout", s.communicationsTimeoutS);
  out.Value(group, u"RequestTimeout", s.requestTimeoutMs);
  return out.Ok();
}

int ModbusUnsolSer_Channel_Prop::Load(CFile* file) {
  const DWORD start = file->GetPosition();
  CString name;
  ReadFileString(file, name);
  if (nx::text::CompareNoCase(static_cast<const WCHAR*>(name), kChannelRecordName) != 0) {
    file->Seek(static_cast<LONG>(start), CFile::begin);
    return 1;
  }
  CCustomProp::Load(file);
  ChannelSettings s;
  s.communicationsTimeoutS = Read<DWORD>(file);
  if (GetVersion() >= 1) s.requestTimeoutMs = Read<DWORD>(file);
  SetVersion(kVersion);
  PropLock lock(*this);
  m_settings = Clamped(s);
  return 1;
}

int ModbusUnsolSer_Channel_Prop::Save(CFile* file) {
  WriteFileString(file, CString(kChannelRecordName));
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const ChannelSettings s = Get();
  Write<DWORD>(file, s.communicationsTimeoutS);
  Write<DWORD>(file, s.requestTimeoutMs);
  return 1;
}

// ---- device ----

CModbusSlaveDeviceProp::CModbusSlaveDeviceProp(CTableObj* owner, const CModbusSlaveDeviceProp* source)
    : CCustomProp(owner, kVersion), m_settings(DefaultDeviceSettings(ModelOf(DeviceOf(owner)))) {
  if (source != nullptr) Copy(*source);
}

void CModbusSlaveDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  auto* source = const_cast<CModbusSlaveDeviceProp*>(static_cast<const CModbusSlaveDeviceProp*>(&other));
  if (source == this) return;
  const SlaveDeviceSettings copied = source->Get();
  PropLock lock(*this);
  m_settings = copied;
}

SlaveDeviceSettings CModbusSlaveDeviceProp::Get() {
  PropLock lock(*this);
  return m_settings;
}

bool CModbusSlaveDeviceProp::IsDeviceInUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

bool CModbusSlaveDeviceProp::Set(const SlaveDeviceSettings& settings) {
  if (IsDeviceInUse()) return false;
  SlaveDeviceSettings stored = settings;
  stored.allowedAddresses = ClampAllowedAddresses(stored.allowedAddresses);
  bool changed = false;
  {
    PropLock lock(*this);
    const SlaveDeviceSettings& now = m_settings;
    changed = now.zeroBased != stored.zeroBased || now.firstWordLow != stored.firstWordLow ||
              now.firstDwordLow != stored.firstDwordLow || now.allowedAddresses != stored.allowedAddresses ||
              now.badUntilWrite != stored.badUntilWrite;
    m_settings = stored;
  }
  if (changed) SetModified(true);
  return true;
}

bool CModbusSlaveDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  SlaveDeviceSettings s;
  void* group = xml->GetElement(element, prefix, u"Memory", false);
  ReadXml(xml, group, prefix, u"ZeroBasedAddressing", s.zeroBased);
  ReadXml(xml, group, prefix, u"FirstWordLow32BitDataTypes", s.firstWordLow);
  ReadXml(xml, group, prefix, u"FirstDWordLow64BitDataTypes", s.firstDwordLow);
  ReadXml(xml, group, prefix, u"AllowAddresses", s.allowedAddresses);
  ReadXml(xml, group, prefix, u"DataBadUntilWrite", s.badUntilWrite);
  s.allowedAddresses = ClampAllowedAddresses(s.allowedAddresses);
  PropLock lock(*this);
  m_settings = s;
  return true;
}

bool CModbusSlaveDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const SlaveDeviceSettings s = Get();
  XmlWriter out(xml, prefix);
  void* group = out.Group(element, u"Memory");
  out.Value(group, u"ZeroBasedAddressing", s.zeroBased);
  out.Value(group, u"FirstWordLow32BitDataTypes", s.firstWordLow);
  out.Value(group, u"FirstDWordLow64BitDataTypes", s.firstDwordLow);
  out.Value(group, u"AllowAddresses", s.allowedAddresses);
  out.Value(group, u"DataBadUntilWrite", s.badUntilWrite);
  return out.Ok();
}

int CModbusSlaveDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  SlaveDeviceSettings s = Get();
  if (version == 0) {
    Read<DWORD>(file);
    Read<DWORD>(file);
  }
  s.zeroBased = ReadFlag(file);
  s.firstWordLow = ReadFlag(file);
  if (version >= 2) s.allowedAddresses = ClampAllowedAddresses(Read<DWORD>(file));
  if (version >= 3) s.badUntilWrite = ReadFlag(file);
  if (version >= 4) s.firstDwordLow = ReadFlag(file);
  SetVersion(kVersion);
  if (IsDeviceInUse()) return 1;
  PropLock lock(*this);
  m_settings = s;
  return 1;
}

int CModbusSlaveDeviceProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const SlaveDeviceSettings s = Get();
  WriteFlag(file, s.zeroBased);
  WriteFlag(file, s.firstWordLow);
  Write<DWORD>(file, s.allowedAddresses);
  WriteFlag(file, s.badUntilWrite);
  WriteFlag(file, s.firstDwordLow);
  return 1;
}

}  // namespace nx::modbus_listen
