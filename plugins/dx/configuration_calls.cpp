// The OPC DX configuration interface of the engine. Source servers and DX connections are
// read from the configuration file; configuring them through this interface is not offered
// yet, so each method answers E_NOTIMPL.
#include "plugins/dx/engine.h"

namespace nx::dx {

HRESULT CDXEngine::GetServers(DWORD*, OpcDxSourceServer**) { return E_NOTIMPL; }
HRESULT CDXEngine::AddServers(DWORD, OpcDxSourceServer*, OpcDxGeneralResponse*) { return E_NOTIMPL; }
HRESULT CDXEngine::ModifyServers(DWORD, OpcDxSourceServer*, OpcDxGeneralResponse*) { return E_NOTIMPL; }
HRESULT CDXEngine::DeleteServers(DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) { return E_NOTIMPL; }
HRESULT CDXEngine::CopyDefaultServerAttributes(BOOL, DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) {
  return E_NOTIMPL;
}
HRESULT CDXEngine::QueryDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**, DWORD*, OpcDxConnection**) {
  return E_NOTIMPL;
}
HRESULT CDXEngine::AddDXConnections(DWORD, OpcDxConnection*, OpcDxGeneralResponse*) { return E_NOTIMPL; }
HRESULT CDXEngine::UpdateDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, OpcDxConnection*, HRESULT**,
                                       OpcDxGeneralResponse*) {
  return E_NOTIMPL;
}
HRESULT CDXEngine::ModifyDXConnections(DWORD, OpcDxConnection*, OpcDxGeneralResponse*) { return E_NOTIMPL; }
HRESULT CDXEngine::DeleteDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**, OpcDxGeneralResponse*) {
  return E_NOTIMPL;
}
HRESULT CDXEngine::CopyDXConnectionDefaultAttributes(BOOL, LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**,
                                                     OpcDxGeneralResponse*) {
  return E_NOTIMPL;
}
HRESULT CDXEngine::ResetConfiguration(LPWSTR, LPWSTR*) { return E_NOTIMPL; }

}  // namespace nx::dx
