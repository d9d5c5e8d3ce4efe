// Stand-ins for the server's own definitions of the channel, device and tag operations,
// for programs that host a driver without the server (the driver test host). The classes
// are declared once for server and drivers (common/contract); until a program links the
// server's definitions, these give each operation a neutral answer, and the test host's
// fakes derive from the classes and override what a driver calls.
//
// A program links either this library or the server's object model, never both.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/server_class_definitions.h"
#include "common/contract/tag.h"

// The stand-ins, not the server's definitions.
extern "C" void nx_server_class_definitions() {}

// ---- CChannel ----

CChannel::~CChannel() = default;
int CChannel::Load(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Load(xml, element, prefix); }
int CChannel::Load(CFile* file, bool settingsOnly) { return CTableObj::Load(file, settingsOnly); }
int CChannel::Save(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Save(xml, element, prefix); }
int CChannel::Save(CFile* file, bool settingsOnly) { return CTableObj::Save(file, settingsOnly); }
const WCHAR* CChannel::GetDriverName() { return u""; }
void CChannel::SetCommParams(const _tagCOMPARAMS&) {}
void CChannel::GetCommParams(_tagCOMPARAMS&) {}
void CChannel::EnableDiagnostics(bool) {}
bool CChannel::AreDiagnosticsEnabled() { return false; }
_tagWRITEOPTIMIZATIONMETHOD CChannel::GetWriteOptimizationMethod() { return WRITE_ALL_VALUES; }
void CChannel::SetWriteOptimizationMethod(_tagWRITEOPTIMIZATIONMETHOD) {}
int CChannel::GetMaxConsecutiveWrites() { return 0; }
void CChannel::SetMaxConsecutiveWrites(int) {}
DWORD CChannel::GetModemLineID() { return 0xFFFFFFFFu; }
void* CChannel::GetModemPort(bool) { return reinterpret_cast<void*>(-1); }
int CChannel::IsDeviceIDValid(CDevice*, const WCHAR*, int, bool) { return 0; }
int CChannel::IsDeviceIDValid(CDevice*, const WCHAR*, CString&, bool) { return 0; }
CCustomProp* CChannel::GetCustomProp() { return nullptr; }
void CChannel::SetCustomProp(CCustomProp*) {}
void CChannel::SetRTSRaise(DWORD) {}
DWORD CChannel::GetRTSRaise() { return 0; }
void CChannel::SetRTSWait(DWORD) {}
DWORD CChannel::GetRTSWait() { return 0; }
void CChannel::SetRTSDrop(DWORD) {}
DWORD CChannel::GetRTSDrop() { return 0; }
CDevice* CChannel::GetDevice(int) { return nullptr; }
void CChannel::SetEncapsulationIP(const WCHAR*) {}
const WCHAR* CChannel::GetEncapsulationIP() { return u""; }
void CChannel::SetEncapsulationPort(int) {}
int CChannel::GetEncapsulationPort() { return 0; }
void CChannel::SetEncapsulationProtocol(ETHERNET_PROTOCOL) {}
ETHERNET_PROTOCOL CChannel::GetEncapsulationProtocol() { return ETHERNET_PROTOCOL_UDP; }
void CChannel::SetEncapsulationConnectTimeout(int) {}
int CChannel::GetEncapsulationConnectTimeout() { return 0; }
void CChannel::SetNetworkAdapterInfo(const WCHAR*, DWORD) {}
const WCHAR* CChannel::GetNetworkAdapterInfo(DWORD* address) {
  if (address != nullptr) *address = 0;
  return u"";
}
void CChannel::SetUnsolicitedEncapsulationPort(int) {}
int CChannel::GetUnsolicitedEncapsulationPort() { return 0; }
void CChannel::SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL) {}
ETHERNET_PROTOCOL CChannel::GetUnsolicitedEncapsulationProtocol() { return ETHERNET_PROTOCOL_UDP; }
bool CChannel::IsSerial(bool* isEncapsulation) {
  if (isEncapsulation != nullptr) *isEncapsulation = false;
  return false;
}
bool CChannel::IsUsingModem() { return false; }
bool CChannel::IsMaster() { return true; }
void CChannel::ShowDiagnostics() {}
void CChannel::HideDiagnostics() {}
bool CChannel::AreDiagnosticsActive() { return false; }
void CChannel::ResetDiagnostics() {}
void CChannel::OnTxFrame(const BYTE*, DWORD) {}
void CChannel::OnRxFrame(const BYTE*, DWORD) {}
void CChannel::OnBlockRead(bool) {}
void CChannel::OnTagWrite(bool) {}
DWORD CChannel::GetTx() { return 0; }
DWORD CChannel::GetRx() { return 0; }
DWORD CChannel::GetReads(bool) { return 0; }
DWORD CChannel::GetWrites(bool) { return 0; }
void CChannel::OnAddTags(CTagDatabaseContainer*) {}

// ---- CDevice ----

CDevice::~CDevice() = default;
int CDevice::Load(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Load(xml, element, prefix); }
int CDevice::Load(CFile* file, bool settingsOnly) { return CTableObj::Load(file, settingsOnly); }
int CDevice::Save(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Save(xml, element, prefix); }
int CDevice::Save(CFile* file, bool settingsOnly) { return CTableObj::Save(file, settingsOnly); }
const WCHAR* CDevice::GetModel() { return u""; }
void CDevice::SetModel(const WCHAR*) {}
void CDevice::SetId(int) {}
void CDevice::SetId(const WCHAR*) {}
const WCHAR* CDevice::GetStringId() { return u""; }
int CDevice::GetIntId() { return 0; }
void CDevice::SetEncapsulationIP(const WCHAR*) {}
const WCHAR* CDevice::GetEncapsulationIP() { return u""; }
void CDevice::SetEncapsulationPort(int) {}
int CDevice::GetEncapsulationPort() { return 0; }
void CDevice::SetEncapsulationProtocol(ETHERNET_PROTOCOL) {}
ETHERNET_PROTOCOL CDevice::GetEncapsulationProtocol() { return ETHERNET_PROTOCOL_UDP; }
void CDevice::SetAttempts(int) {}
int CDevice::GetAttempts() { return 1; }
void CDevice::SetRequestTimeout(int) {}
int CDevice::GetRequestTimeout() { return 0; }
void CDevice::SetConnectTimeout(int) {}
int CDevice::GetConnectTimeout() { return 0; }
void CDevice::SetInterRequestDelayMS(int) {}
int CDevice::GetInterRequestDelayMS() { return 0; }
void CDevice::SetAutoDemotionEnabled(bool) {}
bool CDevice::GetAutoDemotionEnabled() { return false; }
void CDevice::SetAutoDemotionCount(int) {}
int CDevice::GetAutoDemotionCount() { return 0; }
void CDevice::SetAutoDemotionIntervalMS(int) {}
int CDevice::GetAutoDemotionIntervalMS() { return 0; }
void CDevice::SetAutoDemotionDiscardWrites(bool) {}
bool CDevice::GetAutoDemotionDiscardWrites() { return false; }
CCustomProp* CDevice::GetCustomProp() { return nullptr; }
void CDevice::SetCustomProp(CCustomProp*) {}
void CDevice::SetErrorState(bool) {}
bool CDevice::GetErrorState() { return false; }
int CDevice::GetDriverNum() { return 0; }
bool CDevice::IsEnabled() { return true; }
void CDevice::SetEnabled(bool) {}
bool CDevice::IsSimulated() { return false; }
void CDevice::SetSimulated(bool) {}
bool CDevice::IsDemoted() { return false; }
void CDevice::StartDemotionPeriod() {}
void CDevice::StopDemotionPeriod() {}
void CDevice::CreateInternalTags(CDriver*) {}

// ---- CTag ----

CTag::~CTag() = default;
int CTag::Load(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Load(xml, element, prefix); }
int CTag::Load(CFile* file, bool settingsOnly) { return CTableObj::Load(file, settingsOnly); }
int CTag::Save(CXmlFile* xml, void* element, const WCHAR* prefix) { return CTableObj::Save(xml, element, prefix); }
int CTag::Save(CFile* file, bool settingsOnly) { return CTableObj::Save(file, settingsOnly); }
const WCHAR* CTag::GetDescription() { return u""; }
const WCHAR* CTag::GetAddress() { return u""; }
DATATYPE CTag::GetRawDataType() { return DATATYPE_DEFAULT; }
DWORD CTag::GetScanRate() { return 0; }
int CTag::GetReadWrite() { return 0; }
int CTag::GetRespectGUIDataType() { return 0; }
void CTag::OnUpdate(const VARIANT&, const WORD*, const FILETIME*) {}
void CTag::OnWriteComplete(int, DWORD) {}
void CTag::OnInvalidate(const WORD*, const FILETIME*) {}
void CTag::OnDriverAttach(ULONG_PTR) {}
void CTag::OnDriverRelease() {}
ULONG_PTR CTag::GetDriverID() { return 0; }
CDevice* CTag::GetDevice() { return nullptr; }
