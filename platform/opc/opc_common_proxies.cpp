#include "platform/com/enumerator_proxies.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_proxies.h"

namespace nx::opc {
namespace {

using com::InterfaceProxy;

// None of these methods returns an interface pointer, so Forward is enough for all of them.
class CommonProxy final : public InterfaceProxy<IOPCCommon> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT SetLocaleID(LCID lcid) override { return Forward(&IOPCCommon::SetLocaleID, lcid); }
  HRESULT GetLocaleID(LCID* lcid) override { return Forward(&IOPCCommon::GetLocaleID, lcid); }
  HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) override {
    return Forward(&IOPCCommon::QueryAvailableLocaleIDs, count, lcids);
  }
  HRESULT GetErrorString(HRESULT error, LPWSTR* text) override {
    return Forward(&IOPCCommon::GetErrorString, error, text);
  }
  HRESULT SetClientName(LPCWSTR name) override { return Forward(&IOPCCommon::SetClientName, name); }
};

class ServerListProxy final : public InterfaceProxy<IOPCServerList> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID implemented[], ULONG requiredCount, CATID required[],
                                  IEnumGUID** classes) override {
    // `classes` appears twice: first with its IID as the place of the returned interface, then as
    // the last argument of the call itself.
    return ForwardReturning(IID_IEnumGUID, classes, &IOPCServerList::EnumClassesOfCategories, implementedCount,
                            implemented, requiredCount, required, classes);
  }
  HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType) override {
    return Forward(&IOPCServerList::GetClassDetails, clsid, progId, userType);
  }
  HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) override {
    return Forward(&IOPCServerList::CLSIDFromProgID, progId, clsid);
  }
};

class ServerList2Proxy final : public InterfaceProxy<IOPCServerList2> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID* implemented, ULONG requiredCount, CATID* required,
                                  IOPCEnumGUID** classes) override {
    // The IID must match the type of `classes`. Here it is IID_IOPCEnumGUID, where ServerListProxy
    // names IID_IEnumGUID.
    return ForwardReturning(IID_IOPCEnumGUID, classes, &IOPCServerList2::EnumClassesOfCategories, implementedCount,
                            implemented, requiredCount, required, classes);
  }
  HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType,
                          LPOLESTR* versionIndependentProgId) override {
    return Forward(&IOPCServerList2::GetClassDetails, clsid, progId, userType, versionIndependentProgId);
  }
  HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) override {
    return Forward(&IOPCServerList2::CLSIDFromProgID, progId, clsid);
  }
};

using EnumGuidProxy = com::EnumProxy<IOPCEnumGUID, GUID, IID_IOPCEnumGUID>;

}  // namespace

// A new interface needs an entry here as well as a proxy class. The IID and the class in an entry
// must belong together, since nothing in the list's types ties one to the other.
ProxyList CommonProxies() {
  return {
      {IID_IOPCCommon, &com::MakeProxy<CommonProxy>},
      {IID_IOPCServerList, &com::MakeProxy<ServerListProxy>},
      {IID_IOPCServerList2, &com::MakeProxy<ServerList2Proxy>},
      {IID_IOPCEnumGUID, &com::MakeProxy<EnumGuidProxy>},
  };
}

}  // namespace nx::opc
