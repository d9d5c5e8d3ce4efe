// The OPC Data eXchange 1.0 configuration interface and its structures, declared from the
// published interface definitions: field order, method order and IID as published. Strings
// and arrays a server returns come from task memory and belong to the caller.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

extern const IID IID_IOPCConfiguration;  // {C130D281-F4AA-4779-8846-C2C4CB444F2A}

// Bits of dwMask: which fields of an OpcDxSourceServer or OpcDxConnection are given.
enum tagOpcDxMask : DWORD {
  OpcDxMask_None = 0,
  OpcDxMask_ItemPath = 0x1,
  OpcDxMask_ItemName = 0x2,
  OpcDxMask_Version = 0x4,
  OpcDxMask_BrowsePaths = 0x8,
  OpcDxMask_Name = 0x10,
  OpcDxMask_Description = 0x20,
  OpcDxMask_Keyword = 0x40,
  OpcDxMask_DefaultSourceItemConnected = 0x80,
  OpcDxMask_DefaultTargetItemConnected = 0x100,
  OpcDxMask_DefaultOverridden = 0x200,
  OpcDxMask_DefaultOverrideValue = 0x400,
  OpcDxMask_SubstituteValue = 0x800,
  OpcDxMask_EnableSubstituteValue = 0x1000,
  OpcDxMask_TargetItemPath = 0x2000,
  OpcDxMask_TargetItemName = 0x4000,
  OpcDxMask_SourceServerName = 0x8000,
  OpcDxMask_SourceItemPath = 0x10000,
  OpcDxMask_SourceItemName = 0x20000,
  OpcDxMask_SourceItemQueueSize = 0x40000,
  OpcDxMask_UpdateRate = 0x80000,
  OpcDxMask_DeadBand = 0x100000,
  OpcDxMask_VendorData = 0x200000,
  OpcDxMask_ServerType = 0x400000,
  OpcDxMask_ServerURL = 0x800000,
  OpcDxMask_DefaultSourceServerConnected = 0x1000000,
  OpcDxMask_All = 0x7FFFFFFF
};
using OpcDxMask = tagOpcDxMask;

struct OpcDxItemIdentifier {
  LPWSTR szItemPath;
  LPWSTR szItemName;
  LPWSTR szVersion;
  DWORD dwReserved;
};

struct OpcDxIdentifiedResult {
  LPWSTR szItemPath;
  LPWSTR szItemName;
  LPWSTR szVersion;
  HRESULT hResultCode;
};

struct OpcDxGeneralResponse {
  LPWSTR szConfigurationVersion;
  DWORD dwCount;
  OpcDxIdentifiedResult* pIdentifiedResults;
  DWORD dwReserved;
};

struct OpcDxSourceServer {
  DWORD dwMask;
  LPWSTR szItemPath;
  LPWSTR szItemName;
  LPWSTR szVersion;
  LPWSTR szName;
  LPWSTR szDescription;
  LPWSTR szServerType;
  LPWSTR szServerURL;
  BOOL bDefaultSourceServerConnected;
  DWORD dwReserved;
};

struct OpcDxConnection {
  DWORD dwMask;
  LPWSTR szItemPath;
  LPWSTR szItemName;
  LPWSTR szVersion;
  DWORD dwBrowsePathCount;
  LPWSTR* pszBrowsePaths;
  LPWSTR szName;
  LPWSTR szDescription;
  LPWSTR szKeyword;
  BOOL bDefaultSourceItemConnected;
  BOOL bDefaultTargetItemConnected;
  BOOL bDefaultOverridden;
  VARIANT vDefaultOverrideValue;
  VARIANT vSubstituteValue;
  BOOL bEnableSubstituteValue;
  LPWSTR szTargetItemPath;
  LPWSTR szTargetItemName;
  LPWSTR szSourceServerName;
  LPWSTR szSourceItemPath;
  LPWSTR szSourceItemName;
  DWORD dwSourceItemQueueSize;
  DWORD dwUpdateRate;
  FLOAT fltDeadBand;
  LPWSTR szVendorData;
};

struct IOPCConfiguration : IUnknown {
  virtual HRESULT GetServers(DWORD* count, OpcDxSourceServer** servers) = 0;
  virtual HRESULT AddServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT ModifyServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT DeleteServers(DWORD count, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT CopyDefaultServerAttributes(BOOL configToStatus, DWORD count, OpcDxItemIdentifier* servers,
                                              OpcDxGeneralResponse* response) = 0;
  virtual HRESULT QueryDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                     HRESULT** errors, DWORD* count, OpcDxConnection** connections) = 0;
  virtual HRESULT AddDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT UpdateDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                      OpcDxConnection* definition, HRESULT** errors,
                                      OpcDxGeneralResponse* response) = 0;
  virtual HRESULT ModifyDXConnections(DWORD count, OpcDxConnection* connections, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT DeleteDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection* masks, BOOL recursive,
                                      HRESULT** errors, OpcDxGeneralResponse* response) = 0;
  virtual HRESULT CopyDXConnectionDefaultAttributes(BOOL configToStatus, LPWSTR browsePath, DWORD maskCount,
                                                    OpcDxConnection* masks, BOOL recursive, HRESULT** errors,
                                                    OpcDxGeneralResponse* response) = 0;
  virtual HRESULT ResetConfiguration(LPWSTR configurationVersion, LPWSTR* newConfigurationVersion) = 0;

 protected:
  ~IOPCConfiguration() = default;
};
