// The Oracle connector's host-callback object: tag browsing, item attach with the details
// of configured and computed tags, help and logging under the connector's display name.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"

namespace nx::plugins {

class PlugInServer;

class COracleHostCallback final : public IOracleHostCallback {
 public:
  COracleHostCallback(PlugInServer& server, const WCHAR* displayName, const WCHAR* helpPath)
      : m_server(server), m_displayName(displayName), m_helpPath(helpPath) {}

  BOOL BrowseItem(HWND parent, CString* itemId) override;
  BOOL GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) override;
  // Logs event 1922 when the project finds nothing for the ID; an item that is attached
  // but rejected stays attached and gives true with `rejected` set.
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate, BOOL* rejected,
               CString* description) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL IsComputedTagItem(CItem* item) override;
  BOOL GetComplexTagElements(CItem* item, CStringArray* names) override;
  void ShowHelp(HWND window, UINT command, DWORD data) override;
  void LogEvent(int type, const WCHAR* text) override;

 private:
  PlugInServer& m_server;
  const CString m_displayName;
  const CString m_helpPath;
};

// The connector's event text: its first "%s" replaced by the display name, everything else
// kept as it stands.
CString ConnectorEventText(const WCHAR* text, const WCHAR* displayName);

}  // namespace nx::plugins
