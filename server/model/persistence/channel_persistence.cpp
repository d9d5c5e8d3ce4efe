// The channel's record in binary project files and memory files. Records of every older
// version load with the defaults of the fields they lack; saving always writes the current
// version.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_group.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/bytes/byte_writer.h"
#include "platform/sync/lock_order.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/modem/phone_book.h"
#include "server/model/persistence/channel_persistence_drivers.h"
#include "server/model/persistence/custom_prop_lock.h"
#include "server/model/records/record_head.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/section_lock.h"

namespace model = nx::model;
using nx::tables::records::Read;
using nx::tables::records::Write;

namespace {

// Before record version 10, port 17 stood for Ethernet encapsulation.
constexpr LONG kOldEncapsulationPort = 17;
// Before record version 7 the serial parameters had no report-errors field.
constexpr std::size_t kOldComParamsSize = 20;

_tagCOMPARAMS ReadComParamsField(CFile* file, int version) {
  std::array<std::uint8_t, kComParamsSize> raw{};
  const UINT size = version > 6 ? kComParamsSize : kOldComParamsSize;
  if (file->Read(raw.data(), size) != size) throw -1;
  nx::bytes::ByteReader reader(raw.data(), raw.size());
  _tagCOMPARAMS params;
  ReadComParams(reader, params);
  if (version <= 9 && params.nPort == kOldEncapsulationPort) params.nPort = kPortEncapsulation;
  return params;
}

void WriteComParamsField(CFile* file, const _tagCOMPARAMS& params) {
  std::vector<std::uint8_t> raw;
  nx::bytes::ByteWriter writer(raw);
  WriteComParams(writer, params);
  file->Write(raw.data(), static_cast<UINT>(raw.size()));
}

}  // namespace

int CChannel::Load(CFile* file, bool settingsOnly) {
  // Settings loaded into a channel that keeps its custom properties load into those too, which
  // other threads reach: their lock comes before the channel's.
  model::CustomPropLock propertiesLock(settingsOnly ? m_customProp : nullptr);
  model::RecordLock lock(*this);
  if (!CTableObj::Load(file, settingsOnly)) return 0;
  const int version = GetVersion();
  CString driverName;
  ReadArchiveString(file, driverName);
  CDriver* driver = model::FindInstalledDriver(model::CurrentDriverName(driverName, model::ProjectForm::Binary));
  if (driver == nullptr) return 0;
  m_driver = driver;
  m_driverName = driver->GetDriverName();
  CreateDriverDependentInternalTags();

  m_rtsRaise = Read<std::uint32_t>(file);
  m_rtsDrop = Read<std::uint32_t>(file);
  m_rtsWait = Read<std::uint32_t>(file);
  if (version > 4) m_diagnosticsEnabled = Read<std::uint8_t>(file) != 0;
  if (version > 5) m_maxConsecutiveWrites = Read<std::int32_t>(file);
  LoadConnectionFields(file, version, settingsOnly);
  LoadAdapterName(file, version);
  if (version > 8) m_writeOptimization = static_cast<_tagWRITEOPTIMIZATIONMETHOD>(Read<std::int32_t>(file));
  if (!LoadCustomProperties(file, version, settingsOnly) || !LoadPhoneBook(file, version, settingsOnly)) return 0;
  if (!settingsOnly) {
    // The devices this load makes are reached by no other thread before it ends: their
    // properties' lock, taken under the channel's record lock, cannot wait on anyone.
    nx::sync::KnownLockInversion fresh;
    if (!m_devices->Load(file)) return 0;
  }
  PublishSettingsTags();
  return 1;
}

void CChannel::LoadConnectionFields(CFile* file, int version, bool settingsOnly) {
  m_comParams = ReadComParamsField(file, version);
  m_port = m_comParams.nPort;
  if (version > 11) {
    ReadArchiveString(file, m_encapsulationIP);
    m_encapsulationPort = Read<std::int32_t>(file);
    m_encapsulationProtocol = static_cast<ETHERNET_PROTOCOL>(Read<std::int32_t>(file));
    m_encapsulationConnectTimeout = Read<std::int32_t>(file);
  } else {
    m_encapsulationIP = kDefaultEncapsulationIP;
    m_encapsulationPort = kDefaultEncapsulationPort;
    m_encapsulationProtocol = ETHERNET_PROTOCOL_TCPIP;
    m_encapsulationConnectTimeout = 3;
  }
  if (version > 10 && m_comParams.nPort == kPortUnsolicitedEncapsulation) {
    m_unsolicitedPort = Read<std::int32_t>(file);
    m_unsolicitedProtocol = static_cast<ETHERNET_PROTOCOL>(Read<std::int32_t>(file));
  }
  if (version > 1 || m_comParams.dwUseModem != 0) LoadModemConfig(file, settingsOnly);
}

void CChannel::LoadModemConfig(CFile* file, bool settingsOnly) {
  if (IsStarted() || settingsOnly) {
    CModemConfig config;
    config.Load(file);
    SetModemConfig(config);
    return;
  }
  model::SectionLock lock(m_modemLock);
  m_modemConfig.Load(file);
}

void CChannel::LoadAdapterName(CFile* file, int version) {
  CString name = model::RecordText(model::kTextDefaultAdapter);
  if (version > 7) ReadArchiveString(file, name);
  ApplyAdapterName(name);
}

bool CChannel::LoadCustomProperties(CFile* file, int version, bool settingsOnly) {
  std::optional<nx::sync::KnownLockInversion> fresh;
  if (!settingsOnly && (m_driver->GetFlags() & kDriverFlagChannelProperties) != 0) {
    CCustomProp* made = m_driver->CreateCustomProp(this, nullptr);
    if (made == nullptr) return false;
    CCustomProp* previous = m_customProp;
    SetCustomProp(made);
    delete previous;
    // No other thread reaches properties made by this load yet: their lock, taken under the
    // record's, cannot wait on anyone.
    fresh.emplace();
  }
  if (version == 0) {
    std::array<BYTE, CCustomProp::kSettingsRecordSize> block{};
    if (file->Read(block.data(), static_cast<UINT>(block.size())) != block.size()) throw -1;
    if (m_customProp != nullptr) m_customProp->ApplySettingsRecord(nx::bytes::ByteReader(block.data(), block.size()));
    return true;
  }
  return m_customProp == nullptr || m_customProp->Load(file) != 0;
}

bool CChannel::LoadPhoneBook(CFile* file, int version, bool settingsOnly) {
  if (version == 3) {
    // Version 3 kept a tag group where the phone book now is; it has no use any more.
    CTagGroup discarded(false, true);
    return discarded.Load(file, false) != 0;
  }
  if (version < 4) return true;
  if (IsStarted() || settingsOnly) {
    CPhoneBook book;
    if (!book.Load(file)) return false;
    SetPhoneBook(book);
    return true;
  }
  model::SectionLock lock(m_modemLock);
  const bool loaded = m_phoneBook->Load(file) != 0;
  SyncPhoneBookTags(false);
  return loaded;
}

int CChannel::Save(CFile* file, bool settingsOnly) {
  SaveSettings(file, settingsOnly);
  // The devices take their own properties' locks, which come before any record lock: the
  // channel's locks are let go first.
  if (!settingsOnly) m_devices->Save(file);
  return 1;
}

void CChannel::SaveSettings(CFile* file, bool settingsOnly) {
  // A project's load makes the channel properties of a driver that has them and reads their
  // record; a channel given its driver before it was in a table holds none, and saves the
  // driver's defaults in their place. The driver is asked before any lock is taken.
  std::unique_ptr<CCustomProp> defaults;
  if (!settingsOnly && m_customProp == nullptr && m_driver != nullptr &&
      (m_driver->GetFlags() & kDriverFlagChannelProperties) != 0) {
    defaults.reset(m_driver->CreateCustomProp(this, nullptr));
    if (defaults == nullptr) throw -1;
  }
  CCustomProp* const saved = m_customProp != nullptr ? m_customProp : defaults.get();
  model::CustomPropLock propLock(saved);
  {
    model::RecordLock lock(*this);
    model::SaveRecordHead(*this, file, settingsOnly, kChannelRecordVersion);
    WriteArchiveString(file, m_driverName);
    Write<std::uint32_t>(file, m_rtsRaise);
    Write<std::uint32_t>(file, m_rtsDrop);
    Write<std::uint32_t>(file, m_rtsWait);
    Write<std::uint8_t>(file, m_diagnosticsEnabled ? 1 : 0);
    Write<std::int32_t>(file, m_maxConsecutiveWrites);
    WriteComParamsField(file, m_comParams);
    WriteArchiveString(file, m_encapsulationIP);
    Write<std::int32_t>(file, m_encapsulationPort);
    Write<std::int32_t>(file, m_encapsulationProtocol);
    Write<std::int32_t>(file, m_encapsulationConnectTimeout);
    if (m_comParams.nPort == kPortUnsolicitedEncapsulation) {
      Write<std::int32_t>(file, m_unsolicitedPort);
      Write<std::int32_t>(file, m_unsolicitedProtocol);
    }
    {
      model::SectionLock modem(m_modemLock);
      m_modemConfig.Save(file);
    }
    WriteArchiveString(file, m_adapterName);
    Write<std::int32_t>(file, m_writeOptimization);
  }
  // The driver's properties may take the locks of parts of their own, which come before any
  // record lock: the channel's record lock is let go around them.
  if (saved != nullptr) saved->Save(file);
  model::RecordLock lock(*this);
  model::SectionLock modem(m_modemLock);
  m_phoneBook->Save(file);
}
