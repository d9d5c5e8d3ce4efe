// The module's C entry points, bound by name by the server's OPC DX host.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/guid.h"

extern "C" {
void DXRegisterServer(const CLSID* serverClsid);
void DXUnregisterServer(const CLSID* serverClsid);
int DXInitialize(IDXHostCallback* callback, const CLSID* serverClsid, const WCHAR* configPath, int maxConnections);
void DXUninitialize();
HRESULT DXQueryInterface(const IID* iid, void** object);
void DXOnConfigurationFileChange(const WCHAR* configPath);
}
