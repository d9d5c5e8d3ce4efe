// The data logger's configuration object as the host connects it. It owns the configuration
// the user edits (a table of editable log groups), reads and writes the configuration file
// through the configuration archive, keeps a ".dlp" copy of the file loaded last in the
// plug-in folder's "Project Backups" from which the session can be restored, and keeps the
// event messages of the runtime and the configurator for the event view.
//
// The configuration file is the only channel to the runtime: a change applied here is written
// to the file, and the runtime reloads the file when its last-write time changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "common/tables/table.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/event_store.h"

namespace nx::tablogger {

class CMainWnd;

// The table of the session's log groups.
class CLogGroupTable final : public CTable {
 public:
  CLogGroupTable() : CTable(kRecordLogGroup, true, 64) {}
  CTableObj* CreateRecord() override { return new CLogGroupObj(); }
  CLogGroupObj* At(int index) const { return static_cast<CLogGroupObj*>(GetAt(index)); }
};

// The table of triggers of the session's own: kept empty.
class CTriggerTable final : public CTable {
 public:
  CTriggerTable() : CTable(kRecordTrigger, true, 64) {}
  CTableObj* CreateRecord() override { return new CTriggerObj(); }
};

class CTabloggerApplet final : public ITabloggerObject {
 public:
  // `plugInFolder`: where "Project Backups" goes; empty takes the folder of the plug-in
  // module (of the program when the plug-in is linked into it).
  explicit CTabloggerApplet(std::u16string plugInFolder = {});
  ~CTabloggerApplet();
  CTabloggerApplet(const CTabloggerApplet&) = delete;
  CTabloggerApplet& operator=(const CTabloggerApplet&) = delete;

  int HasContent(int* modified) override;
  // Opens the configuration window owned by `*host`, disabling the host window while it is
  // open; 1 when it opened. Without a ProgID the default server's is taken and its class id
  // resolved into `*serverClsid`.
  int OpenWindow(HWND* host, const WCHAR* progId, const CLSID* serverClsid) override;
  // Opens the event store, keeps both paths and loads the configuration.
  int Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int) override;
  // Closes the configuration window on the thread that owns it, then ends the session and
  // closes the event store. From another thread the close is sent to the window's thread and
  // waited for at most kWindowCloseLimitMs; when that thread serves nothing meanwhile, the
  // close stays posted to it and the session is left as it is for the window.
  void Stop() override;
  static constexpr UINT kWindowCloseLimitMs = 10000;
  const WCHAR* GetTitle() override { return m_title.Get(); }
  // Load and OnConfigFileChange with reload replace the session's groups: an open window is
  // closed first as Stop closes it; when it cannot be (its thread serves nothing), nothing
  // changes and Load answers 0.
  int Load(const WCHAR* configPath) override;
  int Save(const WCHAR* configPath) override;
  // reload 1: take up the file at its new path (the session is written there and loaded
  // again); 0: write the session to the path kept so far.
  void OnConfigFileChange(const WCHAR* configPath, int reload) override;
  // Keeps the messages of the runtime and of the configurator; others are ignored.
  void AddEvent(const WCHAR* source, const WCHAR* text, int level) override;

  bool SaveConfiguration();
  bool IsModified();
  void SetModified(bool modified);
  // Puts the file of the last load back (keeping its times, so that the runtime does not
  // reload it) and loads it again.
  void Restore();
  // Adds a copy of `record`, refused (null, with a message box) when its name is taken; or,
  // without a record, a new group named "Untitled", "Untitled0", "Untitled1", ...
  CLogGroupObj* AddConfigLogGroup(const CConfigLogGroup* record);
  // Takes the group out of the table; it is deleted when the session ends.
  void RemoveConfigLogGroup(CLogGroupObj* group);

  // The configuration window while it is open, else null.
  CMainWnd* GetMainWindow() const;
  HWND HostWindow() const { return m_hostWindow; }
  const CString& ServerProgId() const { return m_progId; }
  const CLSID& ServerClassId() const { return m_serverClsid; }

  CLogGroupTable& LogGroups() { return m_logGroups; }
  CEventStore& Events() { return m_events; }
  const CString& ConfigPath() const { return m_configPath; }
  // "<plug-in folder>/Project Backups/<configuration file name>.dlp".
  std::u16string BackupPath() const;
  // Where the last configuration file that could not be loaded was moved; empty when none.
  const std::u16string& SetAsidePath() const { return m_setAsidePath; }

 private:
  bool LoadConfiguration();
  bool SaveTo();
  // False when the window is still open.
  bool CloseMainWindow();
  // Deletes the backup and the removed groups.
  void CloseSession();
  std::u16string BackupFolder() const;
  // Moves an existing file the archive cannot read out of the way, so that no later save
  // writes over it.
  void SetAsideUnreadable();

  LazyPlugInText m_title{kTextConfiguratorTitle};
  std::u16string m_plugInFolder;
  CString m_configPath;
  CString m_schemaPath;
  bool m_sessionModified = false;
  CEventStore m_events;
  CLogGroupTable m_logGroups;
  std::vector<CLogGroupObj*> m_removed;
  CTriggerTable m_triggers;
  CString m_documentTitle;
  CString m_documentComments;
  std::u16string m_setAsidePath;
  HWND m_hostWindow = nullptr;
  CString m_progId;
  CLSID m_serverClsid{};
  std::unique_ptr<CMainWnd> m_mainWindow;
  // The window as it was opened: its object is used on its own thread only.
  HWND m_mainWindowHandle = nullptr;
};

}  // namespace nx::tablogger
