// The OPC Common interfaces (shutdown notification, locale and error texts, the server list
// service), declared from the published interface definitions: method order and IIDs as
// published.
#pragma once

#include "platform/com/categories.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// Identity is the IID, not the C++ type: QueryInterface and the proxy list in
// opc_common_proxies.cpp both work from these values.
extern const IID IID_IOPCShutdown;     // {F31DFDE1-07B6-11D2-B2D8-0060083BA1FB}
extern const IID IID_IOPCCommon;       // {F31DFDE2-07B6-11D2-B2D8-0060083BA1FB}
extern const IID IID_IOPCServerList;   // {13486D50-4821-11D2-A494-3CB306C10000}
extern const IID IID_IOPCEnumGUID;     // {55C382C8-21C7-4E88-96C1-BECFB1E3F483}
extern const IID IID_IOPCServerList2;  // {9DD0B56C-AD9E-43EE-8305-487F3188BF7A}

// Implemented by the client and called by the server, the reverse of the other interfaces here.
struct IOPCShutdown : IUnknown {
  virtual HRESULT ShutdownRequest(LPCWSTR reason) = 0;

 protected:
  // Protected and non-virtual, so an interface pointer cannot be deleted, only released, and no
  // destructor slot enters the method table. The other interfaces follow suit.
  ~IOPCShutdown() = default;
};

struct IOPCCommon : IUnknown {
  virtual HRESULT SetLocaleID(LCID lcid) = 0;
  virtual HRESULT GetLocaleID(LCID* lcid) = 0;
  virtual HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) = 0;
  // Takes no locale, unlike IOPCServer::GetErrorString; the one set through SetLocaleID applies.
  virtual HRESULT GetErrorString(HRESULT error, LPWSTR* text) = 0;
  virtual HRESULT SetClientName(LPCWSTR name) = 0;

 protected:
  ~IOPCCommon() = default;
};

struct IOPCServerList : IUnknown {
  virtual HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID implemented[], ULONG requiredCount,
                                          CATID required[], IEnumGUID** classes) = 0;
  virtual HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType) = 0;
  virtual HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) = 0;

 protected:
  ~IOPCServerList() = default;
};

// Has the methods of IEnumGUID but its own IID, so a query for one does not find the other.
struct IOPCEnumGUID : IUnknown {
  virtual HRESULT Next(ULONG celt, GUID* rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IOPCEnumGUID** copy) = 0;

 protected:
  ~IOPCEnumGUID() = default;
};

// Not derived from IOPCServerList: EnumClassesOfCategories returns a different enumerator and
// GetClassDetails has one more output, so pointers to the two are not interchangeable.
struct IOPCServerList2 : IUnknown {
  virtual HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID* implemented, ULONG requiredCount,
                                          CATID* required, IOPCEnumGUID** classes) = 0;
  virtual HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType,
                                  LPOLESTR* versionIndependentProgId) = 0;
  virtual HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) = 0;

 protected:
  ~IOPCServerList2() = default;
};
