// The channel's operations that its persistence, its runtime, the device table and the
// modem line manager define. Until those are built, each gives the answer that promises
// nothing: no load or save, no modem line or port, no device, no valid ID, no diagnostics.
// The file that builds an operation takes it out of here.
#include "common/contract/channel.h"

// Channel persistence.
int CChannel::Load(CXmlFile*, void*, const WCHAR*) { return 0; }
int CChannel::Load(CFile*, bool) { return 0; }
int CChannel::Save(CXmlFile*, void*, const WCHAR*) { return 0; }
int CChannel::Save(CFile*, bool) { return 0; }

// Channel runtime: modem line, device IDs, diagnostics and tag generation.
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

// Device table.
CDevice* CChannel::GetDevice(int) { return nullptr; }

// Modem line manager.
bool CChannel::DialModemLine() { return false; }
bool CChannel::SetModemLineAnswerMode(LONG) { return false; }
bool CChannel::HangUpModemLine() { return false; }
void CChannel::CloseModemLine(DWORD) {}
