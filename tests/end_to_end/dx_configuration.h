// The OPC DX configuration calls of the end-to-end tests and benchmarks, made on the server's
// OPC object as a DX configuration client makes them.
#pragma once

#include <string>

#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"

namespace nx::app::test {

// True when the response holds entries and every one succeeded; the first entry's code in
// `first` when given. Frees the response.
inline bool TakeResponse(OpcDxGeneralResponse& response, HRESULT* first = nullptr) {
  bool all = response.dwCount > 0;
  if (first != nullptr) *first = response.dwCount > 0 ? response.pIdentifiedResults[0].hResultCode : E_FAIL;
  for (DWORD i = 0; i < response.dwCount; ++i) {
    all = all && SUCCEEDED(response.pIdentifiedResults[i].hResultCode);
    CoTaskMemFree(response.pIdentifiedResults[i].szItemName);
    CoTaskMemFree(response.pIdentifiedResults[i].szVersion);
  }
  CoTaskMemFree(response.pIdentifiedResults);
  CoTaskMemFree(response.szConfigurationVersion);
  response = {};
  return all;
}

// The result code of the one entry of a call's response (the call's own failure when it
// failed), which it frees.
inline HRESULT TakeEntry(HRESULT call, OpcDxGeneralResponse& response) {
  HRESULT first = E_FAIL;
  const bool one = response.dwCount == 1;
  TakeResponse(response, &first);
  return FAILED(call) ? call : one ? first : E_FAIL;
}

// The URL of the server of class `clsid` on this computer.
inline std::u16string LocalServerUrl(const CLSID& clsid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(clsid, text, kGuidStringLength);
  return std::u16string(u"opcda://localhost/Nexhost/") + text;
}

// Adds the source server `name` of `url` (OPC DA 2.05, connected by default); its entry's code.
inline HRESULT AddSourceServer(IOPCConfiguration& config, std::u16string name, std::u16string url) {
  std::u16string type = u"COM-DA2.05";
  OpcDxSourceServer source{};
  source.dwMask = OpcDxMask_Name | OpcDxMask_ServerType | OpcDxMask_ServerURL | OpcDxMask_DefaultSourceServerConnected;
  source.szName = name.data();
  source.szServerType = type.data();
  source.szServerURL = url.data();
  source.bDefaultSourceServerConnected = TRUE;
  OpcDxGeneralResponse response{};
  const HRESULT call = config.AddServers(1, &source, &response);
  return TakeEntry(call, response);
}

}  // namespace nx::app::test
