// CChannel: the record, its defaults, its copies, its driver and its settings with what
// each setter does beyond storing.
#include "common/contract/channel.h"

#include <optional>

#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/server_class_definitions.h"
#include "common/contract/tag_group.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/modem/phone_book.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/section_lock.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"

using nx::model::RecordLock;
using nx::model::SectionLock;
namespace model = nx::model;

namespace {

// Compares field by field, so padding bytes cannot make equal settings differ. SetCommParams drops
// a change this function does not see, so a new field of the struct has to be added here too.
bool SameComParams(const _tagCOMPARAMS& a, const _tagCOMPARAMS& b) {
  return a.nPort == b.nPort && a.dwBaudRate == b.dwBaudRate && a.nDataBits == b.nDataBits && a.cParity == b.cParity &&
         a.nStopBits == b.nStopBits && a.byReserved == b.byReserved && a.dwUseModem == b.dwUseModem &&
         a.dwFlowControl == b.dwFlowControl && a.dwReportErrors == b.dwReportErrors;
}

}  // namespace

// The server's definitions, not the test host's stand-ins.
extern "C" void nx_server_class_definitions() {}

CChannel::CChannel() : CTableObj(kRecordChannel, true, kChannelRecordVersion) {
  m_adapterName = model::RecordText(model::kTextDefaultAdapter);
  // The groups come before the tags that go into them. The driver-dependent tags wait for
  // SetDriver, as there is no driver yet.
  CreateInternalGroups();
  CreateDeviceTableAndPhoneBook();
  ResetDiagnostics();
  CreateInternalTags();
}

CChannel::CChannel(const CChannel& other) : CTableObj(other) {
  m_driverName = other.m_driverName;
  // The driver is shared, not copied, and no channel deletes it.
  m_driver = other.m_driver;
  m_comParams = other.m_comParams;
  // A copy never shares a COM port or a modem with its source.
  m_comParams.nPort = kPortNone;
  m_comParams.dwUseModem = 0;
  m_rtsRaise = other.m_rtsRaise;
  m_rtsWait = other.m_rtsWait;
  m_rtsDrop = other.m_rtsDrop;
  m_maxConsecutiveWrites = other.m_maxConsecutiveWrites;
  m_writeOptimization = other.m_writeOptimization;
  m_encapsulationIP = other.m_encapsulationIP;
  m_encapsulationPort = other.m_encapsulationPort;
  m_encapsulationProtocol = other.m_encapsulationProtocol;
  m_encapsulationConnectTimeout = other.m_encapsulationConnectTimeout;
  m_adapterName = other.m_adapterName;
  m_adapterAddress = other.m_adapterAddress;
  m_unsolicitedPort = other.m_unsolicitedPort;
  m_unsolicitedProtocol = other.m_unsolicitedProtocol;
  // The flag is atomic and cannot be copied directly, so its value is read out first.
  m_diagnosticsEnabled = other.m_diagnosticsEnabled.load();

  // The copy's internal tags show the copy's own state: fresh modem and statistics tags, and
  // settings tags of its settings.
  CreateInternalGroups();
  CreateInternalTags();
  CreateDriverDependentInternalTags();

  // The devices are copies for the copy's driver; the phone book tags show the copied book.
  CreateDeviceTableAndPhoneBook();
  // Copies the contents into this channel's own table. Taking over the pointer instead would make
  // both destructors delete the same table.
  if (other.m_devices != nullptr) *m_devices = *other.m_devices;
  if (other.m_phoneBook != nullptr) {
    *m_phoneBook = *other.m_phoneBook;
    SyncPhoneBookTags(false);
  }

  if (other.m_customProp != nullptr && m_driver != nullptr) {
    // Only the driver can build its property object, with the source's as the model. Without a
    // driver the copy has none.
    SetCustomProp(m_driver->CreateCustomProp(this, other.m_customProp));
  }
}

CChannel::~CChannel() {
  // The driver lets go of the channel, and its diagnostics window closes, before it goes.
  Stop();
  HideDiagnostics();
  // A modem line the channel still holds closes without it.
  if (CTapiManager* lines = CTapiManager::Instance()) lines->ForgetChannel(this);
  // The driver is left alone because other channels may use it. The pointers in m_groups are not
  // deleted one by one either, as those groups were added to m_internalGroups.
  delete m_customProp;
  delete m_devices;
  delete m_phoneBook;
  delete m_internalGroups;
}

void CChannel::CreateInternalGroups() {
  m_internalGroups = new CTagGroupTable(true);
  m_internalGroups->SetOwner(this);
  // The position in this list becomes the index in m_groups: modem 0, phone book 1, statistics 2,
  // system 3. Code that picks a group by index depends on this order.
  const UINT names[kInternalGroupCount] = {model::kGroupModem, model::kGroupPhoneBook, model::kGroupStatistics,
                                           model::kGroupSystem};
  for (int index = 0; index < kInternalGroupCount; ++index) {
    auto* group = new CTagGroup(true, true);
    group->SetName(model::InternalName(names[index]));
    m_internalGroups->Add(group);
    m_groups[index] = group;
  }
}

CTagGroup* CChannel::FindTagGroup(const WCHAR* name) {
  if (m_internalGroups == nullptr) return nullptr;
  return static_cast<CTagGroup*>(m_internalGroups->Find(name));
}

// ---- driver ----

void CChannel::SetDriver(const WCHAR* name) {
  CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  CDriver* driver = drivers != nullptr ? drivers->FindDriver(name) : nullptr;
  // A known driver goes to the other overload before a lock is taken here, because that overload
  // calls the driver with no record lock held.
  if (driver != nullptr) {
    SetDriver(driver);
    return;
  }
  RecordLock lock(*this);
  m_driver = nullptr;
  // An unknown driver leaves its name in the record with no driver behind it. The serial
  // parameters stay as they were, and the predicates below answer false.
  m_driverName = name;
  CreateDriverDependentInternalTags();
  SetModified(true);
}

void CChannel::SetDriver(CDriver* driver) {
  {
    RecordLock lock(*this);
    m_driver = driver;
    m_driverName = driver != nullptr ? driver->GetDriverName() : u"";
    if (driver != nullptr) {
      // The driver's defaults replace all serial parameters, so a caller with settings of its own
      // must apply them after choosing the driver.
      m_comParams = driver->GetDriverInfo().DefaultComParams;
      // m_port repeats m_comParams.nPort and has to change with it: IsSerial reads the one,
      // IsUsingModem the other.
      m_port = m_comParams.nPort;
    }
  }
  // The driver is asked without the lock held.
  if (driver != nullptr && IsInTable() && (driver->GetFlags() & kDriverFlagChannelProperties) != 0) {
    // SetCustomProp does not delete the object it replaces, so the old one is fetched first and
    // deleted once the channel no longer points to it. A channel outside a table gets no property
    // object here.
    CCustomProp* previous = GetCustomProp();
    SetCustomProp(driver->CreateCustomProp(this, nullptr));
    delete previous;
  }
  // Taken again because the first block released its lock before the driver was called.
  RecordLock lock(*this);
  CreateDriverDependentInternalTags();
  SetModified(true);
}

const WCHAR* CChannel::GetDriverName() { return m_driverName; }

// ---- serial parameters ----

void CChannel::SetCommParams(const _tagCOMPARAMS& params) {
  RecordLock lock(*this);
  if (SameComParams(params, m_comParams)) return;
  // Has to run before the new values are stored, since it finds the changes by comparing with
  // m_comParams. Going from 9600 to 19200 baud updates the baud rate tag alone; a change of
  // dwUseModem updates no tag here but is still stored and marks the record modified.
  UpdateCommParamTags(params);
  m_comParams = params;
  m_port = params.nPort;
  SetModified(true);
}

void CChannel::GetCommParams(_tagCOMPARAMS& params) {
  RecordLock lock(*this);
  params = m_comParams;
}

// Expects the caller to hold the record lock and m_comParams to hold the old values still.
void CChannel::UpdateCommParamTags(const _tagCOMPARAMS& params) {
  CString text;
  if (params.nPort != m_comParams.nPort) {
    nx::model::host::SerialPortToText(params.nPort, text);
    UpdateSettingTag(model::kTagComPort, text);
  }
  if (params.dwBaudRate != m_comParams.dwBaudRate) {
    UpdateSettingTag(model::kTagBaudRate, static_cast<LONG>(params.dwBaudRate));
  }
  if (params.nDataBits != m_comParams.nDataBits) UpdateSettingTag(model::kTagDataBits, params.nDataBits);
  if (params.cParity != m_comParams.cParity) {
    // The string is shared by several settings. If the port changed as well it still holds the
    // port's text, which must not end up in this tag.
    text.Empty();
    nx::model::host::ParityToText(params.cParity, text);
    UpdateSettingTag(model::kTagParity, text);
  }
  if (params.nStopBits != m_comParams.nStopBits) UpdateSettingTag(model::kTagStopBits, params.nStopBits);
  if (params.dwFlowControl != m_comParams.dwFlowControl) {
    text.Empty();
    nx::model::host::FlowControlToText(static_cast<int>(params.dwFlowControl), text);
    UpdateSettingTag(model::kTagFlowControl, text);
  }
  if (params.dwReportErrors != m_comParams.dwReportErrors) {
    // The comparison is on the raw number but the tag shows a yes or no: going from 1 to 2 writes
    // the tag again with the same true.
    UpdateSettingTag(model::kTagReportCommErrors, model::BoolValue(params.dwReportErrors != 0));
  }
}

// ---- settings with an internal tag ----

void CChannel::EnableDiagnostics(bool enable) {
  {
    RecordLock lock(*this);
    // Enabling what is already enabled ends here, so it does not reset the diagnostics of a
    // channel that is being watched.
    if (enable == m_diagnosticsEnabled) return;
    UpdateSettingTag(model::kTagDiagnostics, model::BoolValue(enable));
    m_diagnosticsEnabled = enable;
    SetModified(true);
  }
  // Placed after the block so that neither call runs under the record lock taken above.
  if (enable)
    ResetDiagnostics();
  else
    HideDiagnostics();
}

// Needs no record lock because the flag is atomic.
bool CChannel::AreDiagnosticsEnabled() { return m_diagnosticsEnabled; }

int CChannel::GetMaxConsecutiveWrites() {
  RecordLock lock(*this);
  return m_maxConsecutiveWrites;
}

// The pattern of the setters that follow: under the lock, an equal value returns at once and
// leaves the record unmodified; otherwise the tag is updated, the value stored and the record
// marked modified.
void CChannel::SetMaxConsecutiveWrites(int writes) {
  RecordLock lock(*this);
  if (writes == m_maxConsecutiveWrites) return;
  UpdateSettingTag(model::kTagMaxConsecutiveWrites, writes);
  m_maxConsecutiveWrites = writes;
  SetModified(true);
}

void CChannel::SetRTSRaise(DWORD ms) {
  RecordLock lock(*this);
  if (ms == m_rtsRaise) return;
  UpdateSettingTag(model::kTagRtsRaise, static_cast<LONG>(ms));
  m_rtsRaise = ms;
  SetModified(true);
}

DWORD CChannel::GetRTSRaise() {
  RecordLock lock(*this);
  return m_rtsRaise;
}

void CChannel::SetRTSWait(DWORD ms) {
  RecordLock lock(*this);
  if (ms == m_rtsWait) return;
  UpdateSettingTag(model::kTagRtsWait, static_cast<LONG>(ms));
  m_rtsWait = ms;
  SetModified(true);
}

DWORD CChannel::GetRTSWait() {
  RecordLock lock(*this);
  return m_rtsWait;
}

void CChannel::SetRTSDrop(DWORD ms) {
  RecordLock lock(*this);
  if (ms == m_rtsDrop) return;
  UpdateSettingTag(model::kTagRtsDrop, static_cast<LONG>(ms));
  m_rtsDrop = ms;
  SetModified(true);
}

DWORD CChannel::GetRTSDrop() {
  RecordLock lock(*this);
  return m_rtsDrop;
}

void CChannel::SetEncapsulationIP(const WCHAR* address) {
  // The text is copied before the lock is taken, which keeps that work outside it and gives the
  // comparison, the tag and the member the same string.
  const CString text(address);
  RecordLock lock(*this);
  if (text == m_encapsulationIP) return;
  UpdateSettingTag(model::kTagEncapsulationIP, text);
  m_encapsulationIP = text;
  SetModified(true);
}

const WCHAR* CChannel::GetEncapsulationIP() {
  RecordLock lock(*this);
  // The lock covers only fetching the pointer. It points into the member's own text, so a caller
  // must copy it before the address can be set again.
  return m_encapsulationIP;
}

void CChannel::SetEncapsulationPort(int port) {
  RecordLock lock(*this);
  if (port == m_encapsulationPort) return;
  UpdateSettingTag(model::kTagEncapsulationPort, port);
  m_encapsulationPort = port;
  SetModified(true);
}

int CChannel::GetEncapsulationPort() {
  RecordLock lock(*this);
  return m_encapsulationPort;
}

void CChannel::SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol) {
  RecordLock lock(*this);
  if (protocol == m_encapsulationProtocol) return;
  UpdateSettingTag(model::kTagEncapsulationProtocol, model::ProtocolValue(protocol));
  m_encapsulationProtocol = protocol;
  SetModified(true);
}

ETHERNET_PROTOCOL CChannel::GetEncapsulationProtocol() {
  RecordLock lock(*this);
  return m_encapsulationProtocol;
}

void CChannel::SetEncapsulationConnectTimeout(int seconds) {
  RecordLock lock(*this);
  if (seconds == m_encapsulationConnectTimeout) return;
  UpdateSettingTag(model::kTagEncapsulationConnectTimeout, seconds);
  m_encapsulationConnectTimeout = seconds;
  SetModified(true);
}

int CChannel::GetEncapsulationConnectTimeout() {
  RecordLock lock(*this);
  return m_encapsulationConnectTimeout;
}

void CChannel::SetNetworkAdapterInfo(const WCHAR* name, DWORD address) {
  const CString text(name);
  RecordLock lock(*this);
  // Names that differ only in case count as the same adapter: "LAN" after "Lan" keeps the stored
  // spelling, the tag and the modified state.
  if (text.CompareNoCase(m_adapterName) != 0) {
    UpdateSettingTag(model::kTagNetworkAdapter, text);
    m_adapterName = text;
    SetModified(true);
  }
  // Stored even when the name is unchanged, but an address change alone neither updates a tag nor
  // marks the record modified.
  m_adapterAddress = address;
}

const WCHAR* CChannel::GetNetworkAdapterInfo(DWORD* address) {
  RecordLock lock(*this);
  // The address is optional: pass null to get the name alone. Both are read under one lock, so
  // they belong together.
  if (address != nullptr) *address = m_adapterAddress;
  return m_adapterName;
}

void CChannel::SetUnsolicitedEncapsulationPort(int port) {
  RecordLock lock(*this);
  if (port == m_unsolicitedPort) return;
  UpdateSettingTag(model::kTagUnsolicitedPort, port);
  m_unsolicitedPort = port;
  SetModified(true);
}

int CChannel::GetUnsolicitedEncapsulationPort() {
  RecordLock lock(*this);
  return m_unsolicitedPort;
}

void CChannel::SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL protocol) {
  RecordLock lock(*this);
  if (protocol == m_unsolicitedProtocol) return;
  UpdateSettingTag(model::kTagUnsolicitedProtocol, model::ProtocolValue(protocol));
  m_unsolicitedProtocol = protocol;
  SetModified(true);
}

ETHERNET_PROTOCOL CChannel::GetUnsolicitedEncapsulationProtocol() {
  RecordLock lock(*this);
  return m_unsolicitedProtocol;
}

// ---- settings without an internal tag ----

_tagWRITEOPTIMIZATIONMETHOD CChannel::GetWriteOptimizationMethod() {
  RecordLock lock(*this);
  return m_writeOptimization;
}

void CChannel::SetWriteOptimizationMethod(_tagWRITEOPTIMIZATIONMETHOD method) {
  RecordLock lock(*this);
  // Comes before the check for use, so setting the same method again is allowed while the channel
  // runs.
  if (method == m_writeOptimization) return;
  // The running driver queues its writes by the method: it may not change under it.
  if (GetRefCount() != 0) throw static_cast<int>(method);
  m_writeOptimization = method;
  SetModified(true);
}

CCustomProp* CChannel::GetCustomProp() {
  RecordLock lock(*this);
  return m_customProp;
}

void CChannel::SetCustomProp(CCustomProp* prop) {
  RecordLock lock(*this);
  // The old object loses its owner but is not deleted; whoever replaces it must do that. Passing
  // the current object again is fine, as its owner is cleared here and set again below.
  if (m_customProp != nullptr) m_customProp->SetOwner(nullptr);
  m_customProp = prop;
  if (prop != nullptr) prop->SetOwner(this);
}

DWORD CChannel::GetModemLineID() {
  // The modem's line and configuration have a lock of their own, separate from the record lock.
  SectionLock lock(m_modemLock);
  return m_modemLine;
}

void CChannel::SetModemConfig(const CModemConfig& config) {
  // IsUsingModem takes the record lock, so it is asked before either modem lock is held.
  const bool usingModem = IsUsingModem();
  // The line manager's lock comes before the modem lock.
  CTapiManager* const lines = CTapiManager::Instance();
  // Optional because there may be no line manager. The locks are released in reverse order, the
  // modem lock first.
  std::optional<SectionLock> linesLock;
  if (lines != nullptr) linesLock.emplace(lines->GetLock());
  SectionLock lock(m_modemLock);
  const bool changed = config != m_modemConfig;
  if (changed) {
    m_modemConfig = config;
    SetModified(true);
  }
  // An open line closes if its configuration changed or the channel no longer uses a modem. The
  // same configuration with the modem still in use keeps the line, as does a channel that is not
  // started.
  if (m_started && !m_modemLineClosing && m_modemLine != kNoModemLine && (changed || !usingModem)) {
    // Set before the close, so that another call arriving meanwhile does not close the line a
    // second time.
    m_modemLineClosing = true;
    CloseModemLine(m_modemLine);
  }
}

CModemConfig CChannel::GetModemConfig() {
  SectionLock lock(m_modemLock);
  return m_modemConfig;
}

// ---- predicates ----

bool CChannel::IsSerial(bool* isEncapsulation) {
  const bool serial = m_driver != nullptr && m_driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort;
  // Both answers are false without a driver. The encapsulation answer includes the serial test, so
  // a port number left over from another kind of driver does not count.
  if (isEncapsulation != nullptr) *isEncapsulation = serial && IsEncapsulationPort(m_port);
  return serial;
}

bool CChannel::IsUsingModem() {
  RecordLock lock(*this);
  // All three must hold: on an encapsulation port the modem setting is ignored even when it is
  // nonzero.
  return IsSerial(nullptr) && m_comParams.dwUseModem != 0 && !IsEncapsulationPort(m_comParams.nPort);
}

bool CChannel::IsMaster() {
  // False does not mean slave: a channel with no driver, or with one that does not use the
  // framework's port, gets false as well.
  return m_driver != nullptr && m_driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort &&
         (m_driver->GetFlags() & kDriverFlagSlave) == 0;
}

bool CChannel::IsUsingEthernet() {
  if (m_driver != nullptr && m_driver->GetDriverInfo().dwInterfaceType == kInterfaceEthernet) return true;
  bool encapsulation = false;
  // The return value is not needed, because the flag is true only for a serial driver on an
  // encapsulation port, which reaches its devices over Ethernet.
  IsSerial(&encapsulation);
  return encapsulation;
}
