#include "platform/com/enumerator_proxies.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_proxies.h"

namespace nx::opc {
namespace {

using com::InterfaceProxy;

class ServerProxy final : public InterfaceProxy<IOPCServer> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD requestedUpdateRate, OPCHANDLE clientGroup, LONG* timeBias,
                   FLOAT* percentDeadband, DWORD lcid, OPCHANDLE* serverGroup, DWORD* revisedUpdateRate, REFIID iid,
                   LPUNKNOWN* group) override {
    return ForwardReturning(iid, group, &IOPCServer::AddGroup, name, active, requestedUpdateRate, clientGroup, timeBias,
                            percentDeadband, lcid, serverGroup, revisedUpdateRate, iid, group);
  }
  HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) override {
    return Forward(&IOPCServer::GetErrorString, error, locale, text);
  }
  HRESULT GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override {
    return ForwardReturning(iid, group, &IOPCServer::GetGroupByName, name, iid, group);
  }
  HRESULT GetStatus(OPCSERVERSTATUS** status) override { return Forward(&IOPCServer::GetStatus, status); }
  HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) override {
    return Forward(&IOPCServer::RemoveGroup, serverGroup, force);
  }
  HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) override {
    return ForwardReturning(iid, enumerator, &IOPCServer::CreateGroupEnumerator, scope, iid, enumerator);
  }
};

class ServerPublicGroupsProxy final : public InterfaceProxy<IOPCServerPublicGroups> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetPublicGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override {
    return ForwardReturning(iid, group, &IOPCServerPublicGroups::GetPublicGroupByName, name, iid, group);
  }
  HRESULT RemovePublicGroup(OPCHANDLE serverGroup, BOOL force) override {
    return Forward(&IOPCServerPublicGroups::RemovePublicGroup, serverGroup, force);
  }
};

class BrowseServerAddressSpaceProxy final : public InterfaceProxy<IOPCBrowseServerAddressSpace> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT QueryOrganization(OPCNAMESPACETYPE* nameSpaceType) override {
    return Forward(&IOPCBrowseServerAddressSpace::QueryOrganization, nameSpaceType);
  }
  HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR position) override {
    return Forward(&IOPCBrowseServerAddressSpace::ChangeBrowsePosition, direction, position);
  }
  HRESULT BrowseOPCItemIDs(OPCBROWSETYPE filterType, LPCWSTR filterCriteria, VARTYPE dataTypeFilter,
                           DWORD accessRightsFilter, LPENUMSTRING* itemIds) override {
    return ForwardReturning(IID_IEnumString, itemIds, &IOPCBrowseServerAddressSpace::BrowseOPCItemIDs, filterType,
                            filterCriteria, dataTypeFilter, accessRightsFilter, itemIds);
  }
  HRESULT GetItemID(LPWSTR itemDataId, LPWSTR* itemId) override {
    return Forward(&IOPCBrowseServerAddressSpace::GetItemID, itemDataId, itemId);
  }
  HRESULT BrowseAccessPaths(LPCWSTR itemId, LPENUMSTRING* accessPaths) override {
    return ForwardReturning(IID_IEnumString, accessPaths, &IOPCBrowseServerAddressSpace::BrowseAccessPaths, itemId,
                            accessPaths);
  }
};

template <typename I = IOPCGroupStateMgt>
class GroupStateMgtProxy : public InterfaceProxy<I> {
 public:
  using InterfaceProxy<I>::InterfaceProxy;

  HRESULT GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG* timeBias, FLOAT* percentDeadband, DWORD* lcid,
                   OPCHANDLE* clientGroup, OPCHANDLE* serverGroup) override {
    return this->Forward(&IOPCGroupStateMgt::GetState, updateRate, active, name, timeBias, percentDeadband, lcid,
                         clientGroup, serverGroup);
  }
  HRESULT SetState(DWORD* requestedUpdateRate, DWORD* revisedUpdateRate, BOOL* active, LONG* timeBias,
                   FLOAT* percentDeadband, DWORD* lcid, OPCHANDLE* clientGroup) override {
    return this->Forward(&IOPCGroupStateMgt::SetState, requestedUpdateRate, revisedUpdateRate, active, timeBias,
                         percentDeadband, lcid, clientGroup);
  }
  HRESULT SetName(LPCWSTR name) override { return this->Forward(&IOPCGroupStateMgt::SetName, name); }
  HRESULT CloneGroup(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override {
    return this->ForwardReturning(iid, group, &IOPCGroupStateMgt::CloneGroup, name, iid, group);
  }
};

class GroupStateMgt2Proxy final : public GroupStateMgtProxy<IOPCGroupStateMgt2> {
 public:
  using GroupStateMgtProxy::GroupStateMgtProxy;

  HRESULT SetKeepAlive(DWORD keepAliveTime, DWORD* revisedKeepAliveTime) override {
    return Forward(&IOPCGroupStateMgt2::SetKeepAlive, keepAliveTime, revisedKeepAliveTime);
  }
  HRESULT GetKeepAlive(DWORD* keepAliveTime) override {
    return Forward(&IOPCGroupStateMgt2::GetKeepAlive, keepAliveTime);
  }
};

class PublicGroupStateMgtProxy final : public InterfaceProxy<IOPCPublicGroupStateMgt> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetState(BOOL* isPublic) override { return Forward(&IOPCPublicGroupStateMgt::GetState, isPublic); }
  HRESULT MoveToPublic() override { return Forward(&IOPCPublicGroupStateMgt::MoveToPublic); }
};

template <typename I = IOPCSyncIO>
class SyncIOProxy : public InterfaceProxy<I> {
 public:
  using InterfaceProxy<I>::InterfaceProxy;

  HRESULT Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, OPCITEMSTATE** values,
               HRESULT** errors) override {
    return this->Forward(&IOPCSyncIO::Read, source, count, serverItems, values, errors);
  }
  HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, HRESULT** errors) override {
    return this->Forward(&IOPCSyncIO::Write, count, serverItems, values, errors);
  }
};

class SyncIO2Proxy final : public SyncIOProxy<IOPCSyncIO2> {
 public:
  using SyncIOProxy::SyncIOProxy;

  HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, VARIANT** values, WORD** qualities,
                     FILETIME** timeStamps, HRESULT** errors) override {
    return Forward(&IOPCSyncIO2::ReadMaxAge, count, serverItems, maxAge, values, qualities, timeStamps, errors);
  }
  HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, HRESULT** errors) override {
    return Forward(&IOPCSyncIO2::WriteVQT, count, serverItems, values, errors);
  }
};

class AsyncIOProxy final : public InterfaceProxy<IOPCAsyncIO> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT Read(DWORD connection, OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, DWORD* transactionId,
               HRESULT** errors) override {
    return Forward(&IOPCAsyncIO::Read, connection, source, count, serverItems, transactionId, errors);
  }
  HRESULT Write(DWORD connection, DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD* transactionId,
                HRESULT** errors) override {
    return Forward(&IOPCAsyncIO::Write, connection, count, serverItems, values, transactionId, errors);
  }
  HRESULT Refresh(DWORD connection, OPCDATASOURCE source, DWORD* transactionId) override {
    return Forward(&IOPCAsyncIO::Refresh, connection, source, transactionId);
  }
  HRESULT Cancel(DWORD transactionId) override { return Forward(&IOPCAsyncIO::Cancel, transactionId); }
};

template <typename I = IOPCAsyncIO2>
class AsyncIO2Proxy : public InterfaceProxy<I> {
 public:
  using InterfaceProxy<I>::InterfaceProxy;

  HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId, HRESULT** errors) override {
    return this->Forward(&IOPCAsyncIO2::Read, count, serverItems, transactionId, cancelId, errors);
  }
  HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                HRESULT** errors) override {
    return this->Forward(&IOPCAsyncIO2::Write, count, serverItems, values, transactionId, cancelId, errors);
  }
  HRESULT Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) override {
    return this->Forward(&IOPCAsyncIO2::Refresh2, source, transactionId, cancelId);
  }
  HRESULT Cancel2(DWORD cancelId) override { return this->Forward(&IOPCAsyncIO2::Cancel2, cancelId); }
  HRESULT SetEnable(BOOL enable) override { return this->Forward(&IOPCAsyncIO2::SetEnable, enable); }
  HRESULT GetEnable(BOOL* enable) override { return this->Forward(&IOPCAsyncIO2::GetEnable, enable); }
};

class AsyncIO3Proxy final : public AsyncIO2Proxy<IOPCAsyncIO3> {
 public:
  using AsyncIO2Proxy::AsyncIO2Proxy;

  HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, DWORD transactionId, DWORD* cancelId,
                     HRESULT** errors) override {
    return Forward(&IOPCAsyncIO3::ReadMaxAge, count, serverItems, maxAge, transactionId, cancelId, errors);
  }
  HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, DWORD transactionId, DWORD* cancelId,
                   HRESULT** errors) override {
    return Forward(&IOPCAsyncIO3::WriteVQT, count, serverItems, values, transactionId, cancelId, errors);
  }
  HRESULT RefreshMaxAge(DWORD maxAge, DWORD transactionId, DWORD* cancelId) override {
    return Forward(&IOPCAsyncIO3::RefreshMaxAge, maxAge, transactionId, cancelId);
  }
};

class ItemMgtProxy final : public InterfaceProxy<IOPCItemMgt> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override {
    return Forward(&IOPCItemMgt::AddItems, count, items, results, errors);
  }
  HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL blobUpdate, OPCITEMRESULT** results,
                        HRESULT** errors) override {
    return Forward(&IOPCItemMgt::ValidateItems, count, items, blobUpdate, results, errors);
  }
  HRESULT RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override {
    return Forward(&IOPCItemMgt::RemoveItems, count, serverItems, errors);
  }
  HRESULT SetActiveState(DWORD count, OPCHANDLE* serverItems, BOOL active, HRESULT** errors) override {
    return Forward(&IOPCItemMgt::SetActiveState, count, serverItems, active, errors);
  }
  HRESULT SetClientHandles(DWORD count, OPCHANDLE* serverItems, OPCHANDLE* clientItems, HRESULT** errors) override {
    return Forward(&IOPCItemMgt::SetClientHandles, count, serverItems, clientItems, errors);
  }
  HRESULT SetDatatypes(DWORD count, OPCHANDLE* serverItems, VARTYPE* requestedTypes, HRESULT** errors) override {
    return Forward(&IOPCItemMgt::SetDatatypes, count, serverItems, requestedTypes, errors);
  }
  HRESULT CreateEnumerator(REFIID iid, LPUNKNOWN* enumerator) override {
    return ForwardReturning(iid, enumerator, &IOPCItemMgt::CreateEnumerator, iid, enumerator);
  }
};

class ItemPropertiesProxy final : public InterfaceProxy<IOPCItemProperties> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds, LPWSTR** descriptions,
                                   VARTYPE** dataTypes) override {
    return Forward(&IOPCItemProperties::QueryAvailableProperties, itemId, count, propertyIds, descriptions, dataTypes);
  }
  HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds, VARIANT** data, HRESULT** errors) override {
    return Forward(&IOPCItemProperties::GetItemProperties, itemId, count, propertyIds, data, errors);
  }
  HRESULT LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds, LPWSTR** newItemIds,
                        HRESULT** errors) override {
    return Forward(&IOPCItemProperties::LookupItemIDs, itemId, count, propertyIds, newItemIds, errors);
  }
};

class ItemDeadbandMgtProxy final : public InterfaceProxy<IOPCItemDeadbandMgt> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT SetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT* percentDeadband, HRESULT** errors) override {
    return Forward(&IOPCItemDeadbandMgt::SetItemDeadband, count, serverItems, percentDeadband, errors);
  }
  HRESULT GetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT** percentDeadband, HRESULT** errors) override {
    return Forward(&IOPCItemDeadbandMgt::GetItemDeadband, count, serverItems, percentDeadband, errors);
  }
  HRESULT ClearItemDeadband(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override {
    return Forward(&IOPCItemDeadbandMgt::ClearItemDeadband, count, serverItems, errors);
  }
};

class ItemSamplingMgtProxy final : public InterfaceProxy<IOPCItemSamplingMgt> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT SetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD* requestedRates, DWORD** revisedRates,
                              HRESULT** errors) override {
    return Forward(&IOPCItemSamplingMgt::SetItemSamplingRate, count, serverItems, requestedRates, revisedRates, errors);
  }
  HRESULT GetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD** rates, HRESULT** errors) override {
    return Forward(&IOPCItemSamplingMgt::GetItemSamplingRate, count, serverItems, rates, errors);
  }
  HRESULT ClearItemSamplingRate(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) override {
    return Forward(&IOPCItemSamplingMgt::ClearItemSamplingRate, count, serverItems, errors);
  }
  HRESULT SetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL* enable, HRESULT** errors) override {
    return Forward(&IOPCItemSamplingMgt::SetItemBufferEnable, count, serverItems, enable, errors);
  }
  HRESULT GetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL** enable, HRESULT** errors) override {
    return Forward(&IOPCItemSamplingMgt::GetItemBufferEnable, count, serverItems, enable, errors);
  }
};

class BrowseProxy final : public InterfaceProxy<IOPCBrowse> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetProperties(DWORD itemCount, LPWSTR* itemIds, BOOL returnPropertyValues, DWORD propertyCount,
                        DWORD* propertyIds, OPCITEMPROPERTIES** itemProperties) override {
    return Forward(&IOPCBrowse::GetProperties, itemCount, itemIds, returnPropertyValues, propertyCount, propertyIds,
                   itemProperties);
  }
  HRESULT Browse(LPWSTR itemId, LPWSTR* continuationPoint, DWORD maxElementsReturned, OPCBROWSEFILTER filter,
                 LPWSTR elementNameFilter, LPWSTR vendorFilter, BOOL returnAllProperties, BOOL returnPropertyValues,
                 DWORD propertyCount, DWORD* propertyIds, BOOL* moreElements, DWORD* count,
                 OPCBROWSEELEMENT** elements) override {
    return Forward(&IOPCBrowse::Browse, itemId, continuationPoint, maxElementsReturned, filter, elementNameFilter,
                   vendorFilter, returnAllProperties, returnPropertyValues, propertyCount, propertyIds, moreElements,
                   count, elements);
  }
};

class ItemIOProxy final : public InterfaceProxy<IOPCItemIO> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT Read(DWORD count, LPCWSTR* itemIds, DWORD* maxAge, VARIANT** values, WORD** qualities, FILETIME** timeStamps,
               HRESULT** errors) override {
    return Forward(&IOPCItemIO::Read, count, itemIds, maxAge, values, qualities, timeStamps, errors);
  }
  HRESULT WriteVQT(DWORD count, LPCWSTR* itemIds, OPCITEMVQT* values, HRESULT** errors) override {
    return Forward(&IOPCItemIO::WriteVQT, count, itemIds, values, errors);
  }
};

using EnumItemAttributesProxy = com::EnumProxy<IEnumOPCItemAttributes, OPCITEMATTRIBUTES*, IID_IEnumOPCItemAttributes>;

}  // namespace

ProxyList DataAccessProxies() {
  return {
      {IID_IOPCServer, &com::MakeProxy<ServerProxy>},
      {IID_IOPCServerPublicGroups, &com::MakeProxy<ServerPublicGroupsProxy>},
      {IID_IOPCBrowseServerAddressSpace, &com::MakeProxy<BrowseServerAddressSpaceProxy>},
      {IID_IOPCGroupStateMgt, &com::MakeProxy<GroupStateMgtProxy<>>},
      {IID_IOPCGroupStateMgt2, &com::MakeProxy<GroupStateMgt2Proxy>},
      {IID_IOPCPublicGroupStateMgt, &com::MakeProxy<PublicGroupStateMgtProxy>},
      {IID_IOPCSyncIO, &com::MakeProxy<SyncIOProxy<>>},
      {IID_IOPCSyncIO2, &com::MakeProxy<SyncIO2Proxy>},
      {IID_IOPCAsyncIO, &com::MakeProxy<AsyncIOProxy>},
      {IID_IOPCAsyncIO2, &com::MakeProxy<AsyncIO2Proxy<>>},
      {IID_IOPCAsyncIO3, &com::MakeProxy<AsyncIO3Proxy>},
      {IID_IOPCItemMgt, &com::MakeProxy<ItemMgtProxy>},
      {IID_IEnumOPCItemAttributes, &com::MakeProxy<EnumItemAttributesProxy>},
      {IID_IOPCItemProperties, &com::MakeProxy<ItemPropertiesProxy>},
      {IID_IOPCItemDeadbandMgt, &com::MakeProxy<ItemDeadbandMgtProxy>},
      {IID_IOPCItemSamplingMgt, &com::MakeProxy<ItemSamplingMgtProxy>},
      {IID_IOPCBrowse, &com::MakeProxy<BrowseProxy>},
      {IID_IOPCItemIO, &com::MakeProxy<ItemIOProxy>},
  };
}

}  // namespace nx::opc
