// The OPC Data Access 1.0, 2.0 and 3.0 custom interfaces, declared from the published
// interface definitions: method order, parameters and IIDs as published. The server's object
// answers the server interfaces, each group the group interfaces; clients implement
// IOPCDataCallback (and IAdviseSink for OPC DA 1.0 streams, data_object.h).
#pragma once

#include "platform/com/enumerators.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/opc/opc_types.h"

// The IDs down to IOPCItemProperties differ only in the last two digits of their first field, so a
// mistyped digit can name another of these interfaces instead of none.
extern const IID IID_IOPCServer;                    // {39C13A4D-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCServerPublicGroups;        // {39C13A4E-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCBrowseServerAddressSpace;  // {39C13A4F-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCGroupStateMgt;             // {39C13A50-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCPublicGroupStateMgt;       // {39C13A51-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCSyncIO;                    // {39C13A52-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCAsyncIO;                   // {39C13A53-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCItemMgt;                   // {39C13A54-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IEnumOPCItemAttributes;        // {39C13A55-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCDataCallback;              // {39C13A70-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCAsyncIO2;                  // {39C13A71-011E-11D0-9675-0020AFD8ADB3}
extern const IID IID_IOPCItemProperties;            // {39C13A72-011E-11D0-9675-0020AFD8ADB3}
// From here on come the OPC DA 3.0 interfaces, whose IDs share no common pattern.
extern const IID IID_IOPCItemDeadbandMgt;           // {5946DA93-8B39-4EC8-AB3D-AA73DF5BC86F}
extern const IID IID_IOPCItemSamplingMgt;           // {3E22D313-F08B-41A5-86C8-95E95CB49FFC}
extern const IID IID_IOPCBrowse;                    // {39227004-A18F-4B57-8B0A-5235670F4468}
extern const IID IID_IOPCItemIO;                    // {85C0B427-2893-4CBC-BD78-E5FC5146F08F}
extern const IID IID_IOPCSyncIO2;                   // {730F5F0F-55B1-4C81-9E18-FF8A0904E1FA}
extern const IID IID_IOPCAsyncIO3;                  // {0967B97B-36EF-423E-B6F8-6BFF1E40D39D}
extern const IID IID_IOPCGroupStateMgt2;            // {8E368666-D72E-4F78-87ED-647611C61C9F}

// The entry point of a server: groups are created, found, listed and removed here, while items and
// their values are reached through the group objects it hands out.
struct IOPCServer : IUnknown {
  // timeBias and percentDeadband are pointers so that a client can pass null for the default. The
  // server may grant another update rate than the one requested, so callers should go by
  // revisedUpdateRate. `iid` chooses which interface of the new group comes back.
  virtual HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD requestedUpdateRate, OPCHANDLE clientGroup, LONG* timeBias,
                           FLOAT* percentDeadband, DWORD lcid, OPCHANDLE* serverGroup, DWORD* revisedUpdateRate,
                           REFIID iid, LPUNKNOWN* group) = 0;
  virtual HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) = 0;
  virtual HRESULT GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) = 0;
  virtual HRESULT GetStatus(OPCSERVERSTATUS** status) = 0;
  virtual HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) = 0;
  // `iid` decides the kind of enumerator, one over group names or one over group objects, so the
  // caller must cast the result to match.
  virtual HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) = 0;

 protected:
  ~IOPCServer() = default;
};

// Public groups are shared between clients, which is why removing one is a separate call from
// IOPCServer::RemoveGroup.
struct IOPCServerPublicGroups : IUnknown {
  virtual HRESULT GetPublicGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) = 0;
  virtual HRESULT RemovePublicGroup(OPCHANDLE serverGroup, BOOL force) = 0;

 protected:
  ~IOPCServerPublicGroups() = default;
};

// Browsing here is stateful: ChangeBrowsePosition moves a position kept by the server object, and
// BrowseOPCItemIDs and GetItemID work relative to it. Two users of one object would disturb each
// other's position.
struct IOPCBrowseServerAddressSpace : IUnknown {
  virtual HRESULT QueryOrganization(OPCNAMESPACETYPE* nameSpaceType) = 0;
  virtual HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR position) = 0;
  virtual HRESULT BrowseOPCItemIDs(OPCBROWSETYPE filterType, LPCWSTR filterCriteria, VARTYPE dataTypeFilter,
                                   DWORD accessRightsFilter, LPENUMSTRING* itemIds) = 0;
  // Turns a name found at the current position into a full item ID, so call it before moving
  // elsewhere.
  virtual HRESULT GetItemID(LPWSTR itemDataId, LPWSTR* itemId) = 0;
  virtual HRESULT BrowseAccessPaths(LPCWSTR itemId, LPENUMSTRING* accessPaths) = 0;

 protected:
  ~IOPCBrowseServerAddressSpace() = default;
};

struct IOPCGroupStateMgt : IUnknown {
  // Every result has its own out pointer. The name is allocated by the server and freed by the
  // caller with CoTaskMemFree.
  virtual HRESULT GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG* timeBias, FLOAT* percentDeadband,
                           DWORD* lcid, OPCHANDLE* clientGroup, OPCHANDLE* serverGroup) = 0;
  // Inputs are pointers so that null can mean "leave unchanged"; a pointer to 0 is a real value.
  // Only revisedUpdateRate is an output.
  virtual HRESULT SetState(DWORD* requestedUpdateRate, DWORD* revisedUpdateRate, BOOL* active, LONG* timeBias,
                           FLOAT* percentDeadband, DWORD* lcid, OPCHANDLE* clientGroup) = 0;
  virtual HRESULT SetName(LPCWSTR name) = 0;
  virtual HRESULT CloneGroup(LPCWSTR name, REFIID iid, LPUNKNOWN* group) = 0;

 protected:
  ~IOPCGroupStateMgt() = default;
};

struct IOPCPublicGroupStateMgt : IUnknown {
  // Shares its name with IOPCGroupStateMgt::GetState but not its parameters, so a group class
  // implementing both needs two separate overrides.
  virtual HRESULT GetState(BOOL* isPublic) = 0;
  virtual HRESULT MoveToPublic() = 0;

 protected:
  ~IOPCPublicGroupStateMgt() = default;
};

// Calls return when the work is done. Arrays run in parallel: element i of values and errors
// belongs to serverItems[i], and one failing item is reported in its own error without failing the
// rest.
struct IOPCSyncIO : IUnknown {
  virtual HRESULT Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, OPCITEMSTATE** values,
                       HRESULT** errors) = 0;
  virtual HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, HRESULT** errors) = 0;

 protected:
  ~IOPCSyncIO() = default;
};

// The OPC DA 1.0 form: `connection` is the number returned by advising on the group's data object,
// and results arrive there as streams. The server picks the transaction ID and returns it, whereas
// in IOPCAsyncIO2 the client supplies it.
struct IOPCAsyncIO : IUnknown {
  virtual HRESULT Read(DWORD connection, OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems,
                       DWORD* transactionId, HRESULT** errors) = 0;
  virtual HRESULT Write(DWORD connection, DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD* transactionId,
                        HRESULT** errors) = 0;
  virtual HRESULT Refresh(DWORD connection, OPCDATASOURCE source, DWORD* transactionId) = 0;
  virtual HRESULT Cancel(DWORD transactionId) = 0;

 protected:
  ~IOPCAsyncIO() = default;
};

struct IOPCItemMgt : IUnknown {
  // The results and errors arrays are allocated by the server and freed by the caller. Each entry
  // has to be checked on its own, as some items can be added while others are refused.
  virtual HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) = 0;
  // Runs the checks of AddItems without adding anything, so its results carry no server handles to
  // use later.
  virtual HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL blobUpdate, OPCITEMRESULT** results,
                                HRESULT** errors) = 0;
  virtual HRESULT RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) = 0;
  virtual HRESULT SetActiveState(DWORD count, OPCHANDLE* serverItems, BOOL active, HRESULT** errors) = 0;
  virtual HRESULT SetClientHandles(DWORD count, OPCHANDLE* serverItems, OPCHANDLE* clientItems, HRESULT** errors) = 0;
  // Takes one requested type per item, in the order of serverItems.
  virtual HRESULT SetDatatypes(DWORD count, OPCHANDLE* serverItems, VARTYPE* requestedTypes, HRESULT** errors) = 0;
  virtual HRESULT CreateEnumerator(REFIID iid, LPUNKNOWN* enumerator) = 0;

 protected:
  ~IOPCItemMgt() = default;
};

struct IEnumOPCItemAttributes : IUnknown {
  // The server allocates the array, hence the double pointer; in IOPCEnumGUID::Next the caller
  // provides the buffer instead.
  virtual HRESULT Next(ULONG celt, OPCITEMATTRIBUTES** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumOPCItemAttributes** copy) = 0;

 protected:
  ~IEnumOPCItemAttributes() = default;
};

// Implemented by the client and called by the server. The arrays are inputs owned by the caller,
// valid only during the call, so an implementation must copy whatever it keeps.
struct IOPCDataCallback : IUnknown {
  // Serves both subscription updates and refreshes: transactionId is 0 for the former and the
  // client's own number for the latter.
  virtual HRESULT OnDataChange(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError,
                               DWORD count, OPCHANDLE* clientItems, VARIANT* values, WORD* qualities,
                               FILETIME* timeStamps, HRESULT* errors) = 0;
  virtual HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError,
                                 DWORD count, OPCHANDLE* clientItems, VARIANT* values, WORD* qualities,
                                 FILETIME* timeStamps, HRESULT* errors) = 0;
  // Has neither values nor a master quality, since a write reports only an error per item.
  virtual HRESULT OnWriteComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterError, DWORD count,
                                  OPCHANDLE* clientItems, HRESULT* errors) = 0;
  virtual HRESULT OnCancelComplete(DWORD transactionId, OPCHANDLE group) = 0;

 protected:
  ~IOPCDataCallback() = default;
};

// Two numbers identify a request: transactionId is chosen by the client and comes back in the
// callback, while cancelId is chosen by the server and is what Cancel2 expects. Mixing them up
// would cancel the wrong request or none.
struct IOPCAsyncIO2 : IUnknown {
  virtual HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId, HRESULT** errors) = 0;
  virtual HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                        HRESULT** errors) = 0;
  virtual HRESULT Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) = 0;
  virtual HRESULT Cancel2(DWORD cancelId) = 0;
  // Governs only callbacks for data changes; reads, writes and refreshes still complete while it
  // is off.
  virtual HRESULT SetEnable(BOOL enable) = 0;
  virtual HRESULT GetEnable(BOOL* enable) = 0;

 protected:
  ~IOPCAsyncIO2() = default;
};

// Works on item IDs rather than handles, so no group or added item is needed. IDs for
// GetItemProperties and LookupItemIDs come from QueryAvailableProperties.
struct IOPCItemProperties : IUnknown {
  virtual HRESULT QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds, LPWSTR** descriptions,
                                           VARTYPE** dataTypes) = 0;
  virtual HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds, VARIANT** data,
                                    HRESULT** errors) = 0;
  virtual HRESULT LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds, LPWSTR** newItemIds,
                                HRESULT** errors) = 0;

 protected:
  ~IOPCItemProperties() = default;
};

// Overrides the group's deadband for single items, as a percentage of the item's engineering
// range: 1.0 on a range of 0 to 200 ignores changes up to 2. ClearItemDeadband returns an item to
// the group's setting.
struct IOPCItemDeadbandMgt : IUnknown {
  virtual HRESULT SetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT* percentDeadband, HRESULT** errors) = 0;
  virtual HRESULT GetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT** percentDeadband, HRESULT** errors) = 0;
  virtual HRESULT ClearItemDeadband(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) = 0;

 protected:
  ~IOPCItemDeadbandMgt() = default;
};

// Lets items be sampled at a rate other than the group's update rate. With buffering on, an item
// sampled every 250 ms in a group updated every 1000 ms can deliver up to four samples per update.
struct IOPCItemSamplingMgt : IUnknown {
  virtual HRESULT SetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD* requestedRates, DWORD** revisedRates,
                                      HRESULT** errors) = 0;
  virtual HRESULT GetItemSamplingRate(DWORD count, OPCHANDLE* serverItems, DWORD** rates, HRESULT** errors) = 0;
  virtual HRESULT ClearItemSamplingRate(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) = 0;
  virtual HRESULT SetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL* enable, HRESULT** errors) = 0;
  virtual HRESULT GetItemBufferEnable(DWORD count, OPCHANDLE* serverItems, BOOL** enable, HRESULT** errors) = 0;

 protected:
  ~IOPCItemSamplingMgt() = default;
};

// Unlike IOPCBrowseServerAddressSpace, each call names its own starting item, so no position is
// kept between calls.
struct IOPCBrowse : IUnknown {
  virtual HRESULT GetProperties(DWORD itemCount, LPWSTR* itemIds, BOOL returnPropertyValues, DWORD propertyCount,
                                DWORD* propertyIds, OPCITEMPROPERTIES** itemProperties) = 0;
  // Large results come in portions: pass the returned continuationPoint back with otherwise
  // unchanged arguments to get the next one. It is both input and output, so it must be
  // initialised before the first call.
  virtual HRESULT Browse(LPWSTR itemId, LPWSTR* continuationPoint, DWORD maxElementsReturned, OPCBROWSEFILTER filter,
                         LPWSTR elementNameFilter, LPWSTR vendorFilter, BOOL returnAllProperties,
                         BOOL returnPropertyValues, DWORD propertyCount, DWORD* propertyIds, BOOL* moreElements,
                         DWORD* count, OPCBROWSEELEMENT** elements) = 0;

 protected:
  ~IOPCBrowse() = default;
};

// Reads and writes by item ID without a group, which suits occasional access; repeated access is
// better served by a group's handles.
struct IOPCItemIO : IUnknown {
  virtual HRESULT Read(DWORD count, LPCWSTR* itemIds, DWORD* maxAge, VARIANT** values, WORD** qualities,
                       FILETIME** timeStamps, HRESULT** errors) = 0;
  virtual HRESULT WriteVQT(DWORD count, LPCWSTR* itemIds, OPCITEMVQT* values, HRESULT** errors) = 0;

 protected:
  ~IOPCItemIO() = default;
};

// Derives from IOPCSyncIO, so its methods follow the inherited ones: after three from IUnknown and
// two from IOPCSyncIO, ReadMaxAge is the sixth.
struct IOPCSyncIO2 : IOPCSyncIO {
  // maxAge holds one limit per item, in milliseconds: a cached value no older than that will do,
  // otherwise the device is read.
  virtual HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, VARIANT** values, WORD** qualities,
                             FILETIME** timeStamps, HRESULT** errors) = 0;
  virtual HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, HRESULT** errors) = 0;

 protected:
  ~IOPCSyncIO2() = default;
};

// Extends IOPCAsyncIO2 and keeps its split between transactionId and cancelId, so Cancel2 applies
// to these requests too.
struct IOPCAsyncIO3 : IOPCAsyncIO2 {
  virtual HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, DWORD transactionId, DWORD* cancelId,
                             HRESULT** errors) = 0;
  virtual HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, DWORD transactionId,
                           DWORD* cancelId, HRESULT** errors) = 0;
  // A single maxAge covers the whole group here, in contrast to the array that ReadMaxAge takes.
  virtual HRESULT RefreshMaxAge(DWORD maxAge, DWORD transactionId, DWORD* cancelId) = 0;

 protected:
  ~IOPCAsyncIO3() = default;
};

// Adds keep-alive to the group state: when no data has changed for the given time, the client gets
// an empty OnDataChange showing the connection still works. As with update rates, the server may
// revise the time.
struct IOPCGroupStateMgt2 : IOPCGroupStateMgt {
  virtual HRESULT SetKeepAlive(DWORD keepAliveTime, DWORD* revisedKeepAliveTime) = 0;
  virtual HRESULT GetKeepAlive(DWORD* keepAliveTime) = 0;

 protected:
  ~IOPCGroupStateMgt2() = default;
};
