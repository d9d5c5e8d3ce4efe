#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_proxies.h"

namespace nx::opc {
namespace {

class ConfigurationProxy final : public com::InterfaceProxy<IOPCConfiguration> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetServers(DWORD* count, OpcDxSourceServer** servers) override {
    return Forward(&IOPCConfiguration::GetServers, count, servers);
  }
  HRESULT AddServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::AddServers, count, servers, response);
  }
  HRESULT ModifyServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::ModifyServers, count, servers, response);
  }
  HRESULT DeleteServers(DWORD count, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::DeleteServers, count, servers, response);
  }
  HRESULT CopyDefaultServerAttributes(BOOL configToStatus, DWORD count, OpcDxItemIdentifier* servers,
                                      OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::CopyDefaultServerAttributes, configToStatus, count, servers, response);
  }
  HRESULT QueryDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                             HRESULT** errors, DWORD* count, OpcDxConnection** connections) override {
    return Forward(&IOPCConfiguration::QueryDXConnections, browsePath, maskCount, masks, recursive, errors, count,
                   connections);
  }
  HRESULT AddDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::AddDXConnections, count, connections, response);
  }
  HRESULT UpdateDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                              OpcDxConnection* definition, HRESULT** errors, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::UpdateDXConnections, browsePath, maskCount, masks, recursive, definition, errors,
                   response);
  }
  HRESULT ModifyDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::ModifyDXConnections, count, connections, response);
  }
  HRESULT DeleteDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                              HRESULT** errors, OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::DeleteDXConnections, browsePath, maskCount, masks, recursive, errors, response);
  }
  HRESULT CopyDXConnectionDefaultAttributes(BOOL configToStatus, LPWSTR browsePath, DWORD maskCount,
                                            OpcDxConnection* masks, BOOL recursive, HRESULT** errors,
                                            OpcDxGeneralResponse* response) override {
    return Forward(&IOPCConfiguration::CopyDXConnectionDefaultAttributes, configToStatus, browsePath, maskCount, masks,
                   recursive, errors, response);
  }
  HRESULT ResetConfiguration(LPWSTR configurationVersion, LPWSTR* newConfigurationVersion) override {
    return Forward(&IOPCConfiguration::ResetConfiguration, configurationVersion, newConfigurationVersion);
  }
};

}  // namespace

ProxyList DataExchangeProxies() { return {{IID_IOPCConfiguration, &com::MakeProxy<ConfigurationProxy>}}; }

}  // namespace nx::opc
