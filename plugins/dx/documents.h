// The five OPC DX documents the plug-in publishes as String values: the server's status, a
// DX connection's configuration and status, a source server's configuration and status. Each
// is built whole from the values it shows.
#pragma once

#include <optional>
#include <vector>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"

namespace nx::dx {

// UpdateServerStatus fills this with designated initialisers, which C++ accepts only in
// declaration order, so moving a field here means moving it there too.
struct ServerStatusValues {
  CString configurationVersion{};
  CString serverState{};
  DWORD connectionCount = 0;
  DWORD maxConnections = 0;
  bool dirty = false;
  HRESULT errorId = 0;
  CString errorDiagnostic{};
  std::vector<CString> serverTypes{};
  DWORD maxQueueSize = 0;
};

struct ConnectionConfigurationValues {
  CString itemPath{};
  CString itemName{};
  CString version{};
  CString name{};
  CString keyword{};
  bool defaultSourceItemConnected = false;
  bool defaultTargetItemConnected = false;
  bool defaultOverridden = false;
  bool enableSubstituteValue = false;
  CString targetItemPath{};
  CString targetItemName{};
  CString sourceServerName{};
  CString sourceItemPath{};
  CString sourceItemName{};
  DWORD queueSize = 0;
  DWORD updateRate = 0;
  float deadband = 0;
  std::vector<CString> browsePaths{};
  CString description{};
  // Borrowed, not owned: the VARIANT must live until the builder returns. Null stands for no value
  // and is passed on as VT_EMPTY.
  const VARIANT* defaultOverrideValue = nullptr;
  const VARIANT* substituteValue = nullptr;
  CString vendorData{};
};

struct ConnectionStatusValues {
  CString state{};
  const VARIANT* writeValue = nullptr;
  // Unset means there is no time to show, which differs from a zero FILETIME, a valid time in
  // itself.
  std::optional<FILETIME> writeTime{};
  // The default 0 has both top quality bits clear, so a status nobody filled in shows bad quality,
  // not good.
  WORD writeQuality = 0;
  HRESULT writeErrorId = 0;
  const VARIANT* sourceValue = nullptr;
  std::optional<FILETIME> sourceTime{};
  WORD sourceQuality = 0;
  HRESULT sourceErrorId = 0;
  DWORD actualUpdateRate = 0;
  DWORD queueHighWaterMark = 0;
  DWORD queueFlushCount = 0;
  bool sourceItemConnected = false;
  bool targetItemConnected = false;
  bool overridden = false;
  const VARIANT* overrideValue = nullptr;
};

// The struct checks nothing itself; CDXEngine::IsSupportedServerType is what knows the accepted
// serverType texts.
struct SourceServerConfigurationValues {
  CString itemPath{};
  CString itemName{};
  CString version{};
  CString name{};
  CString serverType{};
  CString serverUrl{};
  bool defaultConnected = false;
  CString description{};
};

// A fresh struct reads as not connected, without an error and with no connect, failure or data
// time.
struct SourceServerStatusValues {
  CString connectStatus{};
  HRESULT errorId = 0;
  CString errorDiagnostic{};
  std::optional<FILETIME> lastConnectTime{};
  std::optional<FILETIME> lastConnectFailTime{};
  DWORD connectFailCount = 0;
  DWORD pingTime = 0;
  std::optional<FILETIME> lastDataChangeTime{};
  bool connected = false;
};

// The builders only read `values` and return a CString of their own, so the struct and what its
// pointers refer to may go as soon as the call returns.
CString ServerStatusDocument(const ServerStatusValues& values);
CString ConnectionDocument(const ConnectionConfigurationValues& values);
CString ConnectionStatusDocument(const ConnectionStatusValues& values);
CString SourceServerDocument(const SourceServerConfigurationValues& values);
CString SourceServerStatusDocument(const SourceServerStatusValues& values);

}  // namespace nx::dx
