// The channel's runtime operations, the device table lookup and the device's hints. Until
// they are built, each gives the answer that promises nothing: no port, no device, no valid
// ID, no diagnostics. The file that builds an operation takes it out of here.
#include "common/contract/channel.h"
#include "common/contract/device.h"

void* CChannel::GetModemPort(bool) { return reinterpret_cast<void*>(-1); }
int CChannel::IsDeviceIDValid(CDevice*, const WCHAR*, int, bool) { return 0; }
int CChannel::IsDeviceIDValid(CDevice*, const WCHAR*, CString&, bool) { return 0; }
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
void CChannel::AutoGenerateTagDatabase(CDevice*) {}

CDevice* CChannel::GetDevice(int) { return nullptr; }

void CDevice::InitializeHints() {}
