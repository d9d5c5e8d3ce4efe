// The Oracle connector host: loads the connector "oralink", hands it its callback and the
// prefix that names this server in the database, starts and stops it with the runtime and
// forwards the project's plug-in data to it (the connector reads and writes its
// configuration straight into the project documents). Logs no start or stop events.
#pragma once

#include <memory>

#include "common/contract/plugin_entry_points.h"
#include "platform/mfc/cstring.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"

namespace nx::plugins {

class COracleHostCallback;
class PlugInServer;

// "\\computer\progId\": the computer's full name, however long.
CString OracleItemPrefix(const WCHAR* progId);

class COracleHost final : public CPlugInHost {
 public:
  // Throws PlugInAbsent when "plugins\oralink.dll" is missing, not a module, lacks an entry
  // or refuses to initialise.
  COracleHost(PlugInServer& server, const WCHAR* progId);
  // Uninitialises the connector.
  ~COracleHost() override;

  const WCHAR* GetModulePath() override { return m_modulePath; }
  const WCHAR* GetDisplayName() override { return m_displayName; }
  const WCHAR* GetName() override { return u"oralink"; }
  BOOL LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  BOOL LoadBinary(CFile* file, int reserved) override;
  BOOL SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  BOOL SaveBinary(CFile* file, int reserved) override;
  BOOL HasData(int* modified) override;
  void DiscardData(int) override {}

  // The connector's configuration window, unless stopped for good.
  void Configure(HWND parent);
  // 0 with the runtime, 1 from the new-project command; unless stopped for good.
  void Start(int newProject);
  // Always stops the connector, also one never started.
  void Stop(bool final);
  const CString& GetItemPrefix() const { return m_itemPrefix; }

 private:
  CString m_displayName;
  CString m_modulePath;
  CString m_itemPrefix;
  PlugInModule m_module;
  std::shared_ptr<COracleHostCallback> m_callback;
  OracleInitializeEntry m_initialize = nullptr;
  OracleVoidEntry m_uninitialize = nullptr;
  OracleIsConfiguredEntry m_isConfigured = nullptr;
  OracleBinaryEntry m_loadBinary = nullptr;
  OracleBinaryEntry m_saveBinary = nullptr;
  OracleXmlEntry m_loadXml = nullptr;
  OracleXmlEntry m_saveXml = nullptr;
  OracleConfigureEntry m_configure = nullptr;
  OracleStartEntry m_start = nullptr;
  OracleVoidEntry m_stop = nullptr;
  PlugInRunState m_state;
};

}  // namespace nx::plugins
