// The C entry points of the plug-in modules, by the names the hosts bind them with, in the
// order each host binds them.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/guid.h"
#include "platform/win/types.h"

class CFile;
class IXmlFile;

namespace nx::plugins {

// "tablogger": fn_ConnectRuntime, fn_ConnectApplet.
using ConnectLoggerEntry = int (*)(ILoggerHostCallback* callback);

// "dxbridge": DXRegisterServer, DXUnregisterServer, DXInitialize, DXUninitialize,
// DXQueryInterface, DXOnConfigurationFileChange. DXInitialize answers nonzero when the
// engine runs.
using DXServerRegistrationEntry = void (*)(const CLSID* serverClsid);
using DXInitializeEntry = int (*)(IDXHostCallback* callback, const CLSID* serverClsid, const WCHAR* configPath,
                                  int maxConnections);
using DXUninitializeEntry = void (*)();
using DXQueryInterfaceEntry = HRESULT (*)(const IID* iid, void** object);
using DXConfigurationFileChangeEntry = void (*)(const WCHAR* configPath);

// "niohost": NIOInitialize, NIOUninitialize, NIOStart, NIOStop, NIOLogMsg.
using NIOInitializeEntry = int (*)(INioHostCallback* callback, BOOL brand, const WCHAR* windowClass,
                                   const WCHAR* mutexName);
using NIOControlEntry = int (*)();
using NIOLogMsgEntry = void (*)(const WCHAR* text);

// "oralink": OracleInitialize, OracleUninitialize, OracleIsConfigured, OracleLoadBinary,
// OracleSaveBinary, OracleLoadXml, OracleSaveXml, OracleConfigure, OracleStart, OracleStop.
using OracleInitializeEntry = int (*)(IOracleHostCallback* callback, const WCHAR* itemPrefix);
using OracleVoidEntry = void (*)();
using OracleIsConfiguredEntry = BOOL (*)(int* modified);
using OracleBinaryEntry = BOOL (*)(CFile* file);
using OracleXmlEntry = BOOL (*)(IXmlFile* xml, void* element, const WCHAR* prefix);
using OracleConfigureEntry = void (*)(HWND parent);
using OracleStartEntry = void (*)(int newProject);

// "uabridge": UAInitialize, UAUninitialize.
using UAInitializeEntry = int (*)(IUaHostCallback* callback);
using UAUninitializeEntry = void (*)();

// "wwbridge": WWInitialize, WWUninitialize, WWStart, WWStop.
using WWInitializeEntry = int (*)(IIoServerHostCallback* callback, const WCHAR* applicationName, DWORD clientUpdateMs);
using WWControlEntry = int (*)();

// "cedeploy": IsWindowsCeSupported.
using IsWindowsCeSupportedEntry = BOOL (*)(const WCHAR* driverName);

}  // namespace nx::plugins
